"""Moves the pointer into the game's window and onto (x, y), and presses the
left button once the game has presented a frame after the pointer got there:
the game is then past its start and draws the pointer where it is.
    press_when_drawn.py WINDOW X Y LIMIT      (needs DISPLAY; exit 1 at the time limit)
The button stays down; the caller releases it."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import xlib  # noqa: E402


def main(argv):
    window, x, y, limit = int(argv[0], 0), int(argv[1]), int(argv[2]), float(argv[3])
    display = xlib.Display(os.environ["DISPLAY"])
    try:
        if not display.watch_frames(window):
            print("the X server cannot count frames (no Damage extension)", file=sys.stderr)
            return 1
        # Two places, so the cursor moves whatever place the pointer had:
        # a game that idles in its menu draws only what changed.
        for place in ((x // 2, y // 2), (x, y)):
            display.drain_frames()
            display.move_pointer(*place)
            if not display.wait_frames(1, limit):
                return 1
        display.button(True)
        display.sync()
        return 0
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
