"""Moves the pointer into a game window and onto (x, y) of the screen, and
returns once the game has presented a frame after the pointer got there: the
game is then past its start and draws its cursor where the pointer is. With
--press the left button then goes down and stays down (the caller releases it).
    pointer_drawn.py [--press] WINDOW X Y LIMIT      (needs DISPLAY; exit 1 at the time limit)
For the shell tests; the scenarios have Game.move and Game.frames."""

import os
import sys

import xlib


def main(argv):
    press = argv[:1] == ["--press"]
    if press:
        argv = argv[1:]
    window, x, y, limit = int(argv[0], 0), int(argv[1]), int(argv[2]), float(argv[3])
    display = xlib.Display(os.environ["DISPLAY"])
    try:
        if not display.watch_frames(window):
            print("the X server cannot count frames (no Damage extension)", file=sys.stderr)
            return 1
        # Steps beside the point, so the cursor moves whatever place the
        # pointer had: a game that idles in its menu draws only what changed.
        display.move_pointer(x - 6, y)
        for place in ((x - 3, y), (x, y)):
            # Frames drawn so far are let go before the move: a game idling in
            # its menu draws the one frame the move asks for, perhaps at once.
            display.sync()
            display.drain_frames()
            display.move_pointer(*place)
            display.sync()
            if not display.wait_frames(1, limit):
                print("no frame drawn with the pointer at %r within %g s" % (place, limit), file=sys.stderr)
                return 1
        if press:
            display.button(True)
            display.sync()
        return 0
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
