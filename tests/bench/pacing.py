"""How the paced game behaves as a player runs it, each run in its own Xvfb
with Mesa's llvmpipe (a display whose swap never waits, so the frame pacer
alone holds the game to 60 frames a second):

    python3 tests/bench/pacing.py rate --game-dir build/game --binary build/quorvex
    python3 tests/bench/pacing.py idle --game-dir build-windows/game \\
        --binary build/quorvex --windows-binary build-windows/quorvex.exe \\
        --wine /usr/lib/wine/wine64 --wine-prefix build-windows/wine-prefix

rate: frames a second on the first level (ball resting) and processor time
of the game, in the cases that once fooled the pacer: every core busy, a
start under load followed by an idle machine, two rasteriser threads.
idle: processor time of the idle menu, pointer still; for the Windows build
under Wine, the game's and wineserver's together.
latency: from a pointer motion (XTest) to the first presented frame whose
paddle has moved, paced and unpaced, the first level with the ball resting.

Every figure is a median over --repetitions runs, the cases interleaved, each
printed with the load average of the machine while it was taken. The added
load is one busy process per core, started and ended by this script.
A benchmark, not a test: nothing here passes or fails.
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import xlib  # noqa: E402
from harness import Session  # noqa: E402

SETTLE = 2.0


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def cpu_seconds(pid):
    """Processor time of every thread of a process, as the scheduler counts it."""
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
    except OSError:
        pass
    return total / 1e9


def wineserver_of(prefix):
    """The pid of the wineserver serving `prefix` (one of ours), or None."""
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % name) as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % name, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=%s" % prefix).encode() in env:
            return int(name)
    return None


class Load:
    """One busy process per core, for as long as it is held."""

    def __init__(self):
        self.procs = []

    def start(self):
        count = os.cpu_count() or 1
        self.procs = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]

    def stop(self):
        for proc in self.procs:
            proc.kill()
            proc.wait()
        self.procs = []


def session_args(args, windows, threads):
    one = argparse.Namespace(**vars(args))
    one.binary = args.windows_binary if windows else args.binary
    one.wine = args.wine if windows else None
    one.shots = os.path.join(args.shots, "windows" if windows else "linux")
    one.keep = False
    one.openal_recorder = None
    one.wm = False
    # The harness gives the game two rasteriser threads unless told otherwise;
    # llvmpipe's default is one a core.
    os.environ["LP_NUM_THREADS"] = str(threads or os.cpu_count())
    return one


def measure(s, game, seconds, pids):
    s.x.drain_frames()
    loads = [load_average()]
    before = sum(cpu_seconds(pid) for pid in pids())
    start = time.monotonic()
    time.sleep(seconds)
    frames = s.x.drain_frames()
    used = sum(cpu_seconds(pid) for pid in pids()) - before
    elapsed = time.monotonic() - start
    loads.append(load_average())
    return frames / elapsed, 100 * used / elapsed, max(loads)


def play_rate(args, case):
    threads, load_at_start, load_throughout = case[1:]
    load = Load()
    with Session(session_args(args, False, threads), "pacing-rate", video=(800, 600)) as s:
        if load_at_start or load_throughout:
            load.start()
        try:
            game = s.start(audio="none", paced=True)
            game.wait_window(frames=0)  # the idle menu presents only what changes
            s.move_pointer(*s.ndc_to_screen(-0.7125, -0.35))  # "New game"
            game.frames(1)
            s.xdotool("click", 1)
            game.frames(5)  # in play
            game.move(s.width // 2, s.height // 2)
            if load_at_start:
                time.sleep(args.seconds)  # playing, under load
                load.stop()
            time.sleep(SETTLE)
            result = measure(s, game, args.seconds, lambda: [game.proc.pid])
        finally:
            load.stop()
        game.stop()
        game.wait_exit()
        return result


def idle_cpu(args, windows):
    with Session(session_args(args, windows, None), "pacing-idle", video=(800, 600)) as s:
        game = s.start(audio="none", paced=True)
        game.wait_window(frames=1)  # the idle menu presents only what changes
        time.sleep(SETTLE)
        server = wineserver_of(args.wine_prefix) if windows else None

        def pids():
            return [game.proc.pid] + ([server] if server else [])

        result = measure(s, game, args.seconds, pids)
        if server:
            print("wineserver pid %d" % server, file=sys.stderr)
        game.stop()
        game.wait_exit()
        return result


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte))]


xlib._x11.XGetImage.restype = ctypes.POINTER(_XImage)
xlib._x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib._x11.XDefaultRootWindow.restype = ctypes.c_ulong
xlib._x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib._x11.XFree.argtypes = [ctypes.c_void_p]


def paddle_columns(x, width, row):
    """The coloured columns of one screen row (the paddle's; the stars there are grey)."""
    image = xlib._x11.XGetImage(x.dpy, xlib._x11.XDefaultRootWindow(x.dpy), 0, row, width, 1, 0xFFFFFFFF, 2)
    data = image.contents.data
    columns = []
    for i in range(width):
        b, g, r = data[4 * i], data[4 * i + 1], data[4 * i + 2]
        if max(r, g, b) > 80 and max(r, g, b) - min(r, g, b) > 60:
            columns.append(i)
    xlib._x11.XFree(ctypes.cast(data, ctypes.c_void_p))
    xlib._x11.XFree(ctypes.cast(image, ctypes.c_void_p))
    return (min(columns) + max(columns)) / 2 if len(columns) >= 20 else None


def motion_latency(args, paced):
    """Milliseconds from each motion to the damage of the first frame showing it."""
    with Session(session_args(args, False, None), "pacing-latency", video=(800, 600)) as s:
        game = s.start(audio="none", paced=paced)
        game.wait_window(frames=0)
        s.move_pointer(*s.ndc_to_screen(-0.7125, -0.35))  # "New game"
        game.frames(1)
        s.xdotool("click", 1)
        game.frames(5)
        row = s.ndc_to_screen(0, -0.93)[1]
        delays = []
        for i in range(args.motions):
            x = s.width // 2 + (120 if i % 2 else -120)
            game.frames(3)
            before = paddle_columns(s.x, s.width, row)
            s.x.drain_frames()
            start = time.monotonic()
            s.move_pointer(x, s.height // 2)
            while time.monotonic() - start < 1:
                if not s.x.wait_frames(1, 1):
                    break
                seen = time.monotonic()
                now = paddle_columns(s.x, s.width, row)
                if now is not None and before is not None and abs(now - before) > 20:
                    delays.append(1000 * (seen - start))
                    break
        loads = load_average()
        game.stop()
        game.wait_exit()
        return delays, loads


def median_row(results):
    return tuple(statistics.median(r[i] for r in results) for i in range(2)) + (
        min(r[2] for r in results), max(r[2] for r in results))


RATE_CASES = [
    # what, rasteriser threads (None: llvmpipe's default), load at the start only, load throughout
    ("no added load, default threads", None, False, False),
    ("every core busy", None, False, True),
    ("a start under load, then no added load", None, True, False),
    ("two rasteriser threads, no added load", 2, False, False),
]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["rate", "idle", "latency"])
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--windows-binary")
    parser.add_argument("--wine")
    parser.add_argument("--wine-prefix")
    parser.add_argument("--shots", default="/tmp/quorvex-pacing")
    parser.add_argument("--seconds", type=float, default=4)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--motions", type=int, default=20)
    args = parser.parse_args(argv)
    if args.wine_prefix:
        args.wine_prefix = os.path.abspath(args.wine_prefix)
    threads_default = os.cpu_count()
    if args.what == "rate":
        results = {case[0]: [] for case in RATE_CASES}
        for _ in range(args.repetitions):
            for case in RATE_CASES:
                results[case[0]].append(play_rate(args, case))
        print("| first level, ball resting, 800 x 600, paced | rasteriser threads | frames a second "
              "| processor time | load average |")
        print("|---|---:|---:|---:|---|")
        for case in RATE_CASES:
            rate, cpu, low, high = median_row(results[case[0]])
            print("| %s | %d | %.1f | %.0f %% | %.1f to %.1f |" % (
                case[0], case[1] or threads_default, rate, cpu, low, high))
    elif args.what == "latency":
        results = {True: [], False: []}
        loads = []
        for _ in range(args.repetitions):
            for paced in results:
                delays, load = motion_latency(args, paced)
                results[paced] += delays
                loads.append(load)
        print("| pointer motion to the first frame showing the paddle moved, 800 x 600 | rasteriser threads "
              "| median | 90th percentile | motions | load average |")
        print("|---|---:|---:|---:|---:|---|")
        for paced, delays in results.items():
            delays.sort()
            print("| %s | %d | %.1f ms | %.1f ms | %d | %.1f to %.1f |" % (
                "paced" if paced else "unpaced", threads_default, statistics.median(delays),
                delays[int(0.9 * (len(delays) - 1))], len(delays), min(loads), max(loads)))
    else:
        builds = [("Linux build", False)] + ([("Windows build under Wine, with wineserver", True)]
                                             if args.windows_binary else [])
        results = {name: [] for name, _ in builds}
        for _ in range(args.repetitions):
            for name, windows in builds:
                results[name].append(idle_cpu(args, windows))
        print("| menu at start-up, 800 x 600, paced, pointer still | rasteriser threads | frames a second "
              "| processor time | load average |")
        print("|---|---:|---:|---:|---|")
        for name, _ in builds:
            rate, cpu, low, high = median_row(results[name])
            print("| %s | %d | %.1f | %.1f %% | %.1f to %.1f |" % (name, threads_default, rate, cpu, low, high))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
