"""Verifies a committed replay with the built game, and copies of it with one
frame changed or two frames swapped.

    python3 check_replay.py --binary GAME --game-dir DIR --replay FILE --expected FILE

The replay must verify in DIR (the shipped game files) with exactly the line
of the expected file and exit code 0. A copy whose frame in full flight takes
a longer clock step, and a copy whose launch frame is swapped with the frame
before it, must both exit with code 1 and name the first checkpoint after the
edit.
"""

import argparse
import os
import subprocess
import sys
import tempfile

CHECKPOINT_FRAMES = 60


def verify(args, path):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([os.path.abspath(args.binary), "--verify-replay", os.path.abspath(path)],
                          cwd=args.game_dir, env=env, capture_output=True, text=True, timeout=600)
    return done.returncode, done.stdout, done.stderr


def frame_lines(lines):
    """The indices of the frame lines, in order."""
    return [i for i, line in enumerate(lines) if line.startswith("f ")]


def launch_frame(lines, frames):
    """The frame of the second press (the first is "New game"): the launch."""
    presses = [i for i in frames if " bd" in lines[i]]
    if len(presses) < 2:
        raise SystemExit("the replay holds %d presses, expected New game and the launch" % len(presses))
    return presses[1]


def first_checkpoint_from(number):
    return (number + CHECKPOINT_FRAMES - 1) // CHECKPOINT_FRAMES * CHECKPOINT_FRAMES


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--expected", required=True)
    args = parser.parse_args(argv)
    failures = []

    with open(args.expected) as f:
        expected = f.read()
    code, out, err = verify(args, args.replay)
    print("%s: %d, %s%s" % (os.path.basename(args.replay), code, out, err), end="")
    if code != 0 or out != expected or err:
        failures.append("the replay does not verify with %r: code %d, %r %r" % (expected, code, out, err))

    with open(args.replay) as f:
        lines = f.read().split("\n")
    frames = frame_lines(lines)
    launch = launch_frame(lines, frames)

    def longer_step(changed):
        # Half a second into the flight the ball is in the air: a longer
        # step carries it further.
        index = frames[frames.index(launch) + 30]
        words = changed[index].split(" ")
        words[1] = str(int(words[1]) + 7)
        changed[index] = " ".join(words)
        return frames.index(index) + 1

    def launch_swapped(changed):
        before = frames[frames.index(launch) - 1]
        changed[before], changed[launch] = changed[launch], changed[before]
        return frames.index(before) + 1

    with tempfile.TemporaryDirectory(prefix="quorvex-replay-check-") as folder:
        for name, edit in (("changed", longer_step), ("reordered", launch_swapped)):
            changed = list(lines)
            number = edit(changed)
            path = os.path.join(folder, name + ".replay")
            with open(path, "w") as f:
                f.write("\n".join(changed))
            code, out, err = verify(args, path)
            print("%s (frame %d edited): %d, %s%s" % (name, number, code, out, err), end="")
            named = "replay differs at frame %d: " % first_checkpoint_from(number)
            if code != 1 or not (out + err).startswith(named):
                failures.append("%s frame %d: code %d, %r, expected code 1 and %r" % (name, number, code, out + err, named))

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
