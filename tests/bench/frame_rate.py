"""Frame rate of the whole game on one scene, the desktop build beside the
Windows build under Wine, each in its own Xvfb with Mesa's llvmpipe:

    python3 tests/bench/frame_rate.py --game-dir build-windows/game \\
        --linux-binary build/quorvex --windows-binary build-windows/quorvex.exe \\
        --wine /usr/lib/wine/wine64 --wine-prefix build-windows/wine-prefix

Frames are counted as the buffer swaps that damage the game's window, over
--seconds on each scene, --repetitions times per build, alternating the
builds; the medians are printed as a Markdown table. Both builds get the same
rasteriser threads, --threads (default llvmpipe's own, one a core). A
benchmark, not a test.
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness import Session  # noqa: E402

SCENES = {
    "menu at start-up, 800 x 600": lambda s, game: None,
    "first level, ball resting, 800 x 600": lambda s, game: (
        game.press(*s.ndc_to_screen(-0.7125, -0.35)),
        game.move(s.width // 2, s.height // 2),
    ),
}


def frames_per_second(args, build, scene, prepare):
    one = argparse.Namespace(**vars(args))
    one.binary = args.windows_binary if build == "windows" else args.linux_binary
    one.wine = args.wine if build == "windows" else None
    one.shots = os.path.join(args.shots, build)
    one.keep = False
    one.openal_recorder = None
    # A bare X server: the window covers the screen at (0, 0) for both builds.
    one.wm = False
    # The harness would give the game two rasteriser threads.
    os.environ["LP_NUM_THREADS"] = str(args.threads or os.cpu_count())
    with Session(one, "frame-rate", video=(800, 600)) as s:
        game = s.start(audio="none")
        game.wait_window()
        prepare(s, game)
        time.sleep(1)
        s.x.drain_frames()
        start = time.monotonic()
        time.sleep(args.seconds)
        count = s.x.drain_frames()
        rate = count / (time.monotonic() - start)
        game.stop()
        game.wait_exit()
        return rate


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--linux-binary", required=True)
    parser.add_argument("--windows-binary", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--wine-prefix", required=True)
    parser.add_argument("--shots", default="/tmp/quorvex-frame-rate")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--threads", type=int, help="rasteriser threads (LP_NUM_THREADS) of both builds")
    args = parser.parse_args(argv)
    args.wine_prefix = os.path.abspath(args.wine_prefix)
    print("| scene | rasteriser threads | Linux build | Windows build under Wine | Windows / Linux | load average |")
    print("|---|---:|---:|---:|---:|---|")
    for scene, prepare in SCENES.items():
        rates = {"linux": [], "windows": []}
        loads = [os.getloadavg()[0]]
        for _ in range(args.repetitions):
            for build in rates:
                rates[build].append(frames_per_second(args, build, scene, prepare))
        linux, windows = statistics.median(rates["linux"]), statistics.median(rates["windows"])
        loads.append(os.getloadavg()[0])
        print("| %s | %d | %.0f fps | %.0f fps | %.2f | %.1f to %.1f |" % (
            scene, args.threads or os.cpu_count(), linux, windows, windows / linux, min(loads), max(loads)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
