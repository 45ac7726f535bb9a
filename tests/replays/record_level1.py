"""Records tests/replays/level1.replay again by playing the shipped game.

    python3 tests/replays/record_level1.py --game-dir build/game --binary build/game/quorvex \
        --out tests/replays/level1.replay

It starts the game under its own X server with --record, as a player would
(paced, real pointer motion and clicks): New game, the ball launched and kept
in play by moving the paddle under it, the menu opened and closed with Escape,
one ball let through, a capsule caught when one falls, every brick of the
first level broken; then Escape and "Exit". It then verifies the recording and
writes its `replay ok` line beside it (level1.expected).

The game's own clock paces the run, so no two recordings are alike; record
again only when the game legitimately plays differently (its rules or its
files changed), and commit both files.
"""

import argparse
import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import xlib  # noqa: E402
from harness import Failure, Session, check, log, parse_args  # noqa: E402
from scenarios import button_centre  # noqa: E402

_x11 = xlib._x11


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_x11.XGetImage.restype = ctypes.POINTER(_XImage)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF

# A channel bright enough to be the ball's white or grey shading; the bricks
# are blue, the paddle is below where the ball is looked for.
BRIGHT = bytes(1 if v >= 170 else 0 for v in range(256))
BLUE = bytes(1 if v >= 150 else 0 for v in range(256))
DARK = bytes(1 if v < 110 else 0 for v in range(256))
PLAY_TOP, BALL_LOWEST = 48, 528  # screen rows: under the HUD bar, above the paddle's picture
BRICK_ROWS = (60, 260)  # where the first level's bricks stand


class Screen:
    """The 800x600 game window at the screen's origin, read with XGetImage:
    far quicker than a screenshot through a file."""

    def __init__(self, display, width, height):
        self.x = display
        self.width, self.height = width, height

    def grab(self):
        image = _x11.XGetImage(self.x.dpy, self.x.root, 0, 0, self.width, self.height, ALL_PLANES, ZPIXMAP)
        check(bool(image), "XGetImage failed")
        try:
            info = image.contents
            check(info.bits_per_pixel == 32, "a screen of %d bits per pixel" % info.bits_per_pixel)
            stride = info.bytes_per_line
            data = ctypes.string_at(info.data, stride * self.height)
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)
        return data, stride

    def mask(self, data, stride, y, tables):
        """Per pixel of row y: 1 where each of blue, green, red passes its table."""
        row = data[y * stride: y * stride + self.width * 4]
        bits = -1
        for channel, table in enumerate(tables):
            bits &= int.from_bytes(row[channel::4].translate(table), "little")
        return bits.to_bytes(self.width, "little") if bits else None

    def bright_points(self, data, stride):
        points = []
        for y in range(PLAY_TOP, BALL_LOWEST, 2):
            row = self.mask(data, stride, y, (BRIGHT, BRIGHT, BRIGHT))
            if row:
                x = row.find(1)
                while x != -1:
                    points.append((x, y))
                    x = row.find(1, x + 1)
        return points

    def bricks_shown(self, data, stride):
        """Pixels of blue bricks (blue high, red low) over the bricks' rows, every fourth row."""
        count = 0
        for y in range(BRICK_ROWS[0], BRICK_ROWS[1], 4):
            row = self.mask(data, stride, y, (BLUE, bytes(256 * [1]), DARK))
            if row:
                count += row.count(1)
        return count


def clusters(points, cell=12):
    """Groups of points whose cells touch: (count, centre x, centre y)."""
    cells = {}
    for x, y in points:
        cells.setdefault((x // cell, y // cell), []).append((x, y))
    seen = set()
    found = []
    for start in cells:
        if start in seen:
            continue
        stack = [start]
        seen.add(start)
        members = []
        while stack:
            cx, cy = stack.pop()
            members.extend(cells[(cx, cy)])
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (cx + dx, cy + dy)
                    if n in cells and n not in seen:
                        seen.add(n)
                        stack.append(n)
        xs = [p[0] for p in members]
        ys = [p[1] for p in members]
        found.append((len(members), sum(xs) / len(xs), sum(ys) / len(ys), max(xs) - min(xs), max(ys) - min(ys)))
    return found


def tap_escape(s):
    """Escape down and up as a hand does; the game toggles the menu at most
    once in 20 frames, which the callers' pauses leave room for."""
    s.x.key("Escape", True)
    s.x.sync()
    time.sleep(0.1)
    s.x.key("Escape", False)
    s.x.sync()


def click(s, x, y):
    """A left click at (x, y): the paced menu draws only when something
    changes, so this goes by the clock rather than by frames."""
    s.x.move_pointer(x, y)
    s.x.sync()
    time.sleep(0.3)
    s.x.button(True)
    s.x.sync()
    time.sleep(0.15)
    s.x.button(False)
    s.x.sync()
    time.sleep(0.3)


class Player:
    """Keeps the ball in play from what the screen shows: the ball is the
    bright round group nearest where it was heading; a capsule is a group
    that falls straight down look after look."""

    def __init__(self, s, screen):
        self.s, self.screen = s, screen
        self.ball = None  # (x, y) in pixels, last seen
        self.velocity = (0.0, 0.0)  # pixels per look
        self.seen_at = time.monotonic()
        self.aim = 0  # which offset the next bounce takes
        self.rising = False
        self.falling = []  # [x, y, looks] of groups falling straight down

    def move_paddle(self, x):
        """The paddle's centre to screen column x: the pointer's column
        maps to the paddle's by (column - middle) / (middle * 1.17)."""
        middle = self.s.width / 2
        column = middle + (x - middle) * 1.17
        self.s.x.move_pointer(max(0, min(self.s.width - 1, int(round(column)))), 560)

    def look(self):
        data, stride = self.screen.grab()
        found = [c for c in clusters(self.screen.bright_points(data, stride))
                 if c[0] >= 8 and c[3] < 40 and c[4] < 40]
        return data, stride, found

    def pick_ball(self, found):
        if not found:
            return None, []
        if self.ball is None:
            best = max(found, key=lambda c: c[0])
        else:
            px = self.ball[0] + self.velocity[0]
            py = self.ball[1] + self.velocity[1]
            best = min(found, key=lambda c: (c[1] - px) ** 2 + (c[2] - py) ** 2)
            if (best[1] - px) ** 2 + (best[2] - py) ** 2 > 120 ** 2:
                best = max(found, key=lambda c: c[0])
        return (best[1], best[2]), [c for c in found if c is not best]

    def follow_falling(self, others):
        kept = []
        for c in others:
            match = [f for f in self.falling if abs(f[0] - c[1]) < 4 and 0 <= c[2] - f[1] < 30]
            looks = match[0][2] + 1 if match else 1
            kept.append([c[1], c[2], looks])
        self.falling = kept
        capsules = [f for f in kept if f[2] >= 6]
        return max(capsules, key=lambda f: f[1]) if capsules else None

    def steer(self, let_through=False):
        """One look and one paddle move. The bricks' pixel count."""
        data, stride, found = self.look()
        ball, others = self.pick_ball(found)
        capsule = self.follow_falling(others)
        now = time.monotonic()
        if ball:
            if self.ball:
                self.velocity = (ball[0] - self.ball[0], ball[1] - self.ball[1])
            self.ball = ball
            self.seen_at = now
        if self.ball is None:
            return self.screen.bricks_shown(data, stride)
        bx, by = self.ball
        vx, vy = self.velocity
        rising = vy < -0.5
        if rising and not self.rising:
            self.aim += 1
        self.rising = rising
        # Where the paddle meets the ball sets the course it leaves on: a
        # different offset each bounce sends it across the field.
        offsets = (14, -10, 22, -20, 4, -26, 28, -4, 18, -16)
        offset = offsets[self.aim % len(offsets)]
        ball_far = rising or by < 300
        if let_through:
            target = bx + (300 if bx < self.s.width / 2 else -300)
        elif capsule and capsule[1] > 400 and ball_far:
            target = capsule[0]
        else:
            # Where the ball will cross the paddle's line, its bounces off
            # the side walls included.
            x = bx
            if vy > 0.5 and by < BALL_LOWEST:
                x = bx + (BALL_LOWEST - by) / vy * vx
                low, high = 12, self.s.width - 12
                while x < low or x > high:
                    x = 2 * low - x if x < low else 2 * high - x
            target = x + offset
        self.move_paddle(target)
        return self.screen.bricks_shown(data, stride)

    def resting(self):
        """No ball seen for a second: it rests on the paddle, waiting for a click."""
        return time.monotonic() - self.seen_at > 1.0


def record(args):
    session_args = parse_args(["record_level1", "--game-dir", args.game_dir, "--binary", args.binary,
                               "--shots", args.shots])
    out = os.path.abspath(args.out)
    with Session(session_args, "record_level1") as s:
        check((s.width, s.height) == (800, 600), "the shipped game is 800x600, this folder's Video.ini says %dx%d"
              % (s.width, s.height))
        replay = os.path.join(s.tmp, "level1.replay")
        game = s.start(paced=True, arguments=["--record", replay])
        game.wait_window(frames=0)
        screen = Screen(s.x, s.width, s.height)
        player = Player(s, screen)
        time.sleep(1.0)
        click(s, *button_centre(s, "New game"))
        s.x.move_pointer(s.width // 2, 560)
        game.run_for(0.5, frames=10)
        s.shot("resting")
        click(s, s.width // 2, 560)
        start = time.monotonic()
        menu_done = lost = False
        empty_looks = 0
        looks = 0
        while True:
            elapsed = time.monotonic() - start
            check(elapsed < args.limit, "the level was not finished in %d s" % args.limit)
            check(game.running(), "the game ended while playing")
            if not menu_done and elapsed > 8:
                tap_escape(s)
                time.sleep(1.0)
                s.shot("menu")
                tap_escape(s)
                time.sleep(0.5)
                menu_done = True
                continue
            let_through = not lost and elapsed > 20
            bricks = player.steer(let_through=let_through)
            if let_through and player.resting():
                lost = True
                log("let the ball through at %.1f s" % elapsed)
            if player.resting():
                s.shot("resting-again")
                click(s, s.width // 2, 560)
                player.ball = None
                player.seen_at = time.monotonic()
            looks += 1
            if looks % 500 == 0:
                log("%.0f s: %d brick pixels, ball %s" % (elapsed, bricks, player.ball))
            empty_looks = empty_looks + 1 if bricks == 0 else 0
            if empty_looks >= 5:
                break
            time.sleep(0.005)
        log("the level is finished after %.1f s" % (time.monotonic() - start))
        game.run_for(1.5, frames=30)
        s.shot("finished")
        tap_escape(s)
        time.sleep(1.0)
        s.shot("menu-at-end")
        click(s, *button_centre(s, "Exit"))
        check(game.wait_exit(30) == 0, "the recorded game did not end with code 0")
        with open(replay) as f:
            text = f.read()
        done = subprocess.run([os.path.join(s.folder, s.program), "--verify-replay", replay], cwd=s.folder,
                              capture_output=True, text=True, timeout=120)
        check(done.returncode == 0, "the recording does not verify: %s%s" % (done.stdout, done.stderr))
        line = done.stdout.splitlines()[0]
        with open(out, "w") as f:
            f.write(text)
        with open(os.path.splitext(out)[0] + ".expected", "w") as f:
            f.write(line + "\n")
        log("%s: %s" % (out, line))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", required=True, help="the assembled shipped game folder (build/game)")
    parser.add_argument("--binary", required=True, help="the game to play (build/game/quorvex)")
    parser.add_argument("--out", required=True, help="the replay to write; its .expected line goes beside it")
    parser.add_argument("--shots", default="/tmp/quorvex-record-shots", help="where the screenshots go")
    parser.add_argument("--limit", type=int, default=900, help="seconds to finish the level in")
    args = parser.parse_args(argv)
    try:
        record(args)
    except Failure as failure:
        print("record_level1: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
