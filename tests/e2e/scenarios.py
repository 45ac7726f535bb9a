"""The acceptance scenarios: the built game played from outside.

    python3 scenarios.py NAME --game-dir DIR --binary EXE --shots DIR
    python3 scenarios.py --list     the scenario names, one a line

Each scenario runs in its own X server and its own copy of the game folder
and keeps its screenshots and the game's output in SHOTS/NAME/.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (  # noqa: E402
    WM_FRAME_POSITION,
    BALL_LOST_A,
    BALL_LOST_B,
    BONUS_CAUGHT,
    BOUNCE,
    BRICK_DESTROYED,
    BRICK_HIT,
    LEVEL_DONE_A,
    LEVEL_DONE_B,
    Failure,
    Session,
    Throttle,
    bounds,
    changed_pixels,
    check,
    green_text,
    log,
    parse_args,
    read_bmp,
    read_level,
    red_text,
    text_cells,
)

BUTTON_SIZE = (0.35, 0.15)
# name: centre x, centre y, label offset x, label offset y
BUTTONS = {
    "New game": (-0.7125, -0.35, -0.135, -0.0125),
    "Credits": (-0.235, -0.8, -0.1125, -0.0135),
    "Scores": (0.275, -0.8, -0.105, -0.0125),
    "Exit": (0.7125, -0.35, -0.075, -0.0125),
}
HUD_Y = 0.9125
SCORE_X, LIVES_X, BRICKS_X = -0.925, -0.3, 0.4
SCORE_LABEL, LIVES_LABEL, BRICKS_LABEL = "Scores : ", "Count lives : ", "Bricks left : "
# The small font at 800 pixels: 17 pixels high, 14 wide, monospaced. Its
# rows from the baseline: a whole line, and the digits alone (the panel's
# lines stand closer than the font is high).
SMALL_ADVANCE, SMALL_ROWS, DIGIT_ROWS = 14, (-17, 6), (-12, 2)
# The large font's character width by screen width: the button labels.
LARGE_ADVANCE = {320: 6, 640: 12, 800: 14, 1024: 18, 1280: 21}
CURSOR_HALF = 0.05
RESTING_BALL_Y, BALL_SIZE = -0.825, 0.085
BRICK_W, BRICK_H = 0.18, 0.08
# Where the captions draw: in the middle of the playfield, and over the menu
# between the two rows of buttons.
PLAY_CAPTION = (-1, -0.2, 1, 0.2)
GAME_OVER_CAPTION = (-1, -0.72, 1, -0.5)


def button_box(image, name, inset=0):
    x, y, _, _ = BUTTONS[name]
    w, h = BUTTON_SIZE
    return image.ndc_rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, inset)


def button_centre(session, name):
    x, y, _, _ = BUTTONS[name]
    return session.ndc_to_screen(x, y)


def cursor_box(session, pointer, margin=4):
    px, py = pointer
    hx = int(CURSOR_HALF / 2 * session.width) + margin
    hy = int(CURSOR_HALF / 2 * session.height) + margin
    return px - hx, py - hy, px + hx + 1, py + hy + 1


def inside(x, y, boxes):
    return any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in boxes)


class MenuPicture:
    """The menu background as the screen should show it: the picture stretched
    over the whole window. Each screen pixel is compared with the mean of the
    picture's pixels under it, so the filtering of the texture is allowed for."""

    def __init__(self, session):
        manifest = session.manifest()
        check(len(manifest.textures) >= 9, "Setting.ini lists fewer than nine pictures")
        self.bmp = read_bmp(session.path(manifest.textures[8]))
        self.sx = self.bmp.width / session.width
        self.sy = self.bmp.height / session.height

    def expected(self, x, y):
        x0 = int(x * self.sx)
        y0 = int(y * self.sy)
        x1 = max(x0 + 1, int((x + 1) * self.sx))
        y1 = max(y0 + 1, int((y + 1) * self.sy))
        return self.bmp.mean((x0, y0, x1, y1))

    def match(self, image, skip=(), step=16, tolerance=40, box=None):
        """Share of the sampled pixels (outside `skip`) that show the picture."""
        x0, y0, x1, y1 = box or (0, 0, image.width, image.height)
        good = total = 0
        for y in range(y0 + step // 2, y1, step):
            for x in range(x0 + step // 2, x1, step):
                if inside(x, y, skip):
                    continue
                total += 1
                want = self.expected(x, y)
                got = image.pixel(x, y)
                if all(abs(g - w) <= tolerance for g, w in zip(got, want)):
                    good += 1
        check(total > 0, "no pixel left to compare with the menu picture")
        return good / total

    def blended(self, x, y, alpha):
        """The picture under a white layer of `alpha`."""
        return tuple(c * (1 - alpha) + 255 * alpha for c in self.expected(x, y))


def button_fill_match(image, picture, name, alpha, skip=()):
    """Share of the button's fill pixels (clear of label and outline) showing white at `alpha` over the picture."""
    x0, y0, x1, y1 = button_box(image, name)
    rows = list(range(y0 + 4, y0 + 8)) + list(range(y1 - 8, y1 - 4))
    good = total = 0
    for y in rows:
        for x in range(x0 + 6, x1 - 6, 3):
            if inside(x, y, skip):
                continue
            total += 1
            want = picture.blended(x, y, alpha)
            if all(abs(g - w) <= 30 for g, w in zip(image.pixel(x, y), want)):
                good += 1
    return good / max(total, 1)


def button_fill_brightness(image, name, skip=()):
    x0, y0, x1, y1 = button_box(image, name)
    rows = list(range(y0 + 4, y0 + 8)) + list(range(y1 - 8, y1 - 4))
    values = [sum(image.pixel(x, y)) / 3 for y in rows for x in range(x0 + 6, x1 - 6, 2) if not inside(x, y, skip)]
    return sum(values) / len(values)


def outline_match(image, picture, name, alpha):
    """Share of the pixels along the button's edges showing white at `alpha` over the picture."""
    x0, y0, x1, y1 = button_box(image, name)
    points = [(x, y) for x in range(x0 + 4, x1 - 4, 4) for y in (y0, y1)]
    points += [(x, y) for y in range(y0 + 4, y1 - 4, 4) for x in (x0, x1)]
    good = 0
    for x, y in points:
        want = picture.blended(x, y, alpha)
        if all(abs(g - w) <= 40 for g, w in zip(image.pixel(x, y), want)):
            good += 1
    return good / len(points)


def label_extent(image, picture, name, alpha):
    """Left and right pixel of the label text of a button (pixels clearly
    brighter than the fill), or None."""
    x, y, ox, oy = BUTTONS[name]
    px, base = image.ndc(x + ox, y + oy)
    found = []
    x0, y0, x1, y1 = button_box(image, name, inset=4)
    for yy in range(max(base - 18, y0), min(base + 6, y1)):
        for xx in range(x0, x1):
            fill = picture.blended(xx, yy, alpha)
            got = image.pixel(xx, yy)
            if all(g - f > 35 for g, f in zip(got, fill)):
                found.append(xx)
    if len(found) < 30:
        return None
    return min(found), max(found), px


def check_menu_shown(session, image, picture, pointer, what, extra_skip=()):
    skip = [button_box(image, n, -4) for n in BUTTONS] + [cursor_box(session, pointer)] + list(extra_skip)
    # The version footer under the lower buttons is the menu's own text.
    skip.append(image.ndc_rect(-0.3, -1, 0.3, -0.9))
    share = picture.match(image, skip)
    check(share >= 0.9, "%s: only %.0f%% of the screen shows the menu picture" % (what, 100 * share))


def check_cursor_drawn(session, image, picture, pointer, what):
    box = cursor_box(session, pointer, margin=-4)
    differing = 0
    total = 0
    for x, y, r, g, b in image.pixels(box):
        if (x + y) % 2:
            continue
        total += 1
        want = picture.expected(x, y)
        if max(abs(r - want[0]), abs(g - want[1]), abs(b - want[2])) > 50:
            differing += 1
    check(
        differing > total * 0.3,
        "%s: no cursor sprite at the pointer %r (%d of %d pixels differ from the menu picture)"
        % (what, pointer, differing, total),
    )


def hud_number(image, label_x, label, keep):
    """The glyph masks of the number after `label` in the HUD text drawn at label_x."""
    cells = text_cells(image, label_x, HUD_Y, len(label) + 6, SMALL_ADVANCE, SMALL_ROWS, keep)
    check(cells[0], "no HUD text %r on the screen" % label.strip())
    digits = []
    for cell in cells[len(label) :]:
        if not cell:
            break
        digits.append(cell)
    return tuple(digits)


def white_text(r, g, b):
    # Stars under the HUD bar are as bright, but take more of the bar's red.
    return min(r, g, b) > 110 and r - b < 24


def glyphs_alike(a, b, slack=8):
    """Two numbers drawn in the same font, allowing for the stray star pixel
    under white text."""
    return len(a) == len(b) and all(len(x ^ y) <= slack for x, y in zip(a, b))


def hud_score(image):
    return hud_number(image, SCORE_X, SCORE_LABEL, red_text)


def hud_bricks(image):
    return hud_number(image, BRICKS_X, BRICKS_LABEL, green_text)


def hud_lives(image):
    return hud_number(image, LIVES_X, LIVES_LABEL, white_text)


def brick_box(image, x, y, inset=3):
    return image.ndc_rect(x - BRICK_W / 2, y - BRICK_H / 2, x + BRICK_W / 2, y + BRICK_H / 2, inset)


def grey_share(image, box):
    """Share of pixels that are grey or black, as the starfield is."""
    total = grey = 0
    for _, _, r, g, b in image.pixels(box):
        total += 1
        if max(r, g, b) - min(r, g, b) < 24:
            grey += 1
    return grey / max(total, 1)


def ball_drawn(image, x, y):
    """Whether the ball sprite covers (x, y): much of its square is lit, where the starfield is mostly black."""
    box = image.ndc_rect(x - BALL_SIZE / 2, y - BALL_SIZE / 2, x + BALL_SIZE / 2, y + BALL_SIZE / 2)
    bright = total = 0
    for _, _, r, g, b in image.pixels(box):
        total += 1
        if max(r, g, b) > 60:
            bright += 1
    return bright > 0.3 * total


def paddle_band(session):
    # Below the resting ball: only the paddle (and the starfield) is drawn there.
    _, top = session.ndc_to_screen(0, -0.875)
    _, bottom = session.ndc_to_screen(0, -0.98)
    return 0, top, session.width, bottom


def paddle_shift(a, b, band, expected_x, limit=320):
    """How many pixels the paddle moved from picture a to picture b: the
    shift that best lays a's paddle (at pixel column expected_x) onto b."""
    x0, y0, x1, y1 = band
    half = 60
    left, right = max(expected_x - half, 0), min(expected_x + half, a.width)
    best = None
    for shift in range(-limit, limit + 1):
        if left + shift < 0 or right + shift > b.width:
            continue
        cost = 0
        for y in range(y0, y1, 2):
            ra = (y * a.width) * 3
            for x in range(left, right, 2):
                i = ra + x * 3
                j = ra + (x + shift) * 3
                cost += abs(a.data[i] - b.data[j]) + abs(a.data[i + 1] - b.data[j + 1]) + abs(a.data[i + 2] - b.data[j + 2])
            if best is not None and cost >= best[0]:
                break
        if best is None or cost < best[0]:
            best = (cost, shift)
    return best[1]


def paddle_pixel_x(session, pointer_x):
    paddle = (pointer_x - session.width / 2) / (session.width / 2 * 1.17)
    return int((paddle + 1) / 2 * session.width)


def level_boxes(image, bricks, margin=4):
    return [brick_box(image, x, y, inset=-margin) for x, y, _, _ in bricks]


def caption_gold(r, g, b):
    return r > 200 and 150 < g < 235 and b < 150 and r - b > 90


def caption_white(r, g, b):
    return min(r, g, b) > 200


def run_around(values, gap):
    """The stretch of sorted distinct values around their median with no hole wider than `gap`."""
    values = sorted(set(values))
    middle = len(values) // 2
    low = high = middle
    while low > 0 and values[low] - values[low - 1] <= gap:
        low -= 1
    while high < len(values) - 1 and values[high + 1] - values[high] <= gap:
        high += 1
    return values[low], values[high]


def caption_lines(image, area):
    """The caption's gold headline and white second line in the area, each as
    (left, right, top, bottom) pixels of its text, or None when not there. A
    star that happens to be as light stands apart from the text and is left out."""
    lines = []
    for colour in (caption_gold, caption_white):
        found = [(x, y) for x, y, r, g, b in image.pixels(image.ndc_rect(*area)) if colour(r, g, b)]
        if len(found) < 30:
            lines.append(None)
            continue
        left, right = run_around([x for x, _ in found], 2 * LARGE_ADVANCE[image.width])
        top, bottom = run_around([y for x, y in found if left <= x <= right], 4)
        lines.append((left, right, top, bottom))
    return lines


def check_caption(image, area, headline, subline, what):
    """A caption of these texts shows centred in the area: a gold headline in the
    large font, the second line (None: none) in white under it."""
    head, sub = caption_lines(image, area)
    advance = LARGE_ADVANCE[image.width]
    check(head is not None, "%s: no caption %r" % (what, headline))
    left, right, top, bottom = head
    width = len(headline) * advance
    check(width - 2 * advance <= right - left + 1 <= width,
          "%s: the caption %r is %d pixels wide, expected about %d" % (what, headline, right - left + 1, width))
    check(abs(left - (image.width - 1 - right)) <= 3,
          "%s: the caption %r spans pixels %d..%d, not centred" % (what, headline, left, right))
    if subline is None:
        check(sub is None, "%s: a second caption line under %r" % (what, headline))
        return
    check(sub is not None, "%s: no line %r under the caption" % (what, subline))
    sub_left, sub_right, sub_top, _ = sub
    width = len(subline) * SMALL_ADVANCE
    check(width - 2 * SMALL_ADVANCE <= sub_right - sub_left + 1 <= width,
          "%s: the line %r is %d pixels wide, expected about %d" % (what, subline, sub_right - sub_left + 1, width))
    check(abs(sub_left - (image.width - 1 - sub_right)) <= 3, "%s: the line %r is not centred" % (what, subline))
    check(sub_top > bottom - 4, "%s: the line %r is not under the caption" % (what, subline))


def caption_box(image, area, headline):
    """The pixels a one-line caption covers, shadow included: centred, as wide as its text."""
    half = (len(headline) * LARGE_ADVANCE[image.width]) // 2 + 4
    x0, y0, x1, y1 = image.ndc_rect(*area)
    middle = image.width // 2
    return middle - half, y0, middle + half, y1


def check_no_caption(image, area, what):
    check(caption_lines(image, area) == [None, None], "%s: a caption is still shown" % what)


def startup(args, name="startup", video=None):
    """The default folder: the menu covers the screen, four labelled buttons,
    the cursor sprite follows the pointer, a hovered button turns brighter."""
    with Session(args, name, video) as s:
        game = s.start()
        window = game.wait_window()
        check((window.width, window.height) == (s.width, s.height),
              "the game window is %r, expected %dx%d" % (window, s.width, s.height))
        if s.wm:
            # Placed by the manager in its frame (which has no title bar: the
            # window asks for none).
            fx, fy = WM_FRAME_POSITION
            check(fx <= window.x < fx + 20 and fy <= window.y < fy + 60,
                  "the game window is %r, expected inside the manager's frame at %r" % (window, (fx, fy)))
        else:
            check((window.x, window.y) == (0, 0), "the game window is %r, expected at (0, 0)" % window)
        picture = MenuPicture(s)
        away = first_pointer = s.ndc_to_screen(0.4, 0.1)
        game.move(*away)
        menu = s.shot("menu")
        check_menu_shown(s, menu, picture, away, "start-up")
        check_cursor_drawn(s, menu, picture, away, "start-up")
        for name in BUTTONS:
            share = button_fill_match(menu, picture, name, 0.225)
            check(share >= 0.8, "%r button: its fill does not show (%.0f%% match)" % (name, 100 * share))
            share = outline_match(menu, picture, name, 0.45)
            check(share >= 0.7, "%r button: its outline does not show (%.0f%% match)" % (name, 100 * share))
            extent = label_extent(menu, picture, name, 0.225)
            check(extent is not None, "%r button has no label" % name)
            left, right, start = extent
            width = len(name) * LARGE_ADVANCE[s.width]
            check(
                start - 2 <= left <= start + 4 and width - 20 <= right - left <= width + 2,
                "%r button: label spans pixels %d..%d, expected about %d..%d" % (name, left, right, start, start + width),
            )
        for name in BUTTONS:
            x, y, _, _ = BUTTONS[name]
            slug = name.replace(" ", "-").lower()
            # Two places on the button: each shot shows the hovered button
            # without the cursor where the other shot has it.
            right = s.ndc_to_screen(x + 0.1, y)
            left = s.ndc_to_screen(x - 0.1, y)
            game.move(*right)
            hover = s.shot("hover-" + slug)
            game.move(*left)
            hover_left = s.shot("hover-%s-left" % slug)
            for pointer, shown, other_shot in ((right, hover, hover_left), (left, hover_left, hover)):
                differing = changed_pixels(shown, other_shot, cursor_box(s, pointer, margin=-4), threshold=40)
                check(len(differing) > 200, "hovering %r: no cursor sprite at the pointer %r" % (name, pointer))
            if away == first_pointer:
                gone = picture.match(hover, box=cursor_box(s, away, margin=-4), step=4) >= 0.9
            else:
                # Where the button hovered before looks as it did on the first screen.
                gone = len(changed_pixels(menu, hover, cursor_box(s, away, margin=-4))) < 20
            check(gone, "the cursor sprite is still drawn at %r after the pointer left" % (away,))
            skip = [cursor_box(s, right)]
            for other in BUTTONS:
                before = button_fill_brightness(menu, other, skip)
                after = button_fill_brightness(hover, other, skip)
                if other == name:
                    check(after > before + 15, "%r: hovering does not brighten it (%.0f -> %.0f)" % (name, before, after))
                    share = button_fill_match(hover, picture, name, 0.45, skip)
                    check(share >= 0.8, "%r hovered: fill is not white at 0.45 (%.0f%% match)" % (name, 100 * share))
                else:
                    check(abs(after - before) < 4, "%r brightened while %r was hovered" % (other, name))
            away = left
        game.stop()
        code = game.wait_exit()
        check(code == 0, "the game ended with code %d when stopped" % code)
        check(game.messages() == [], "message boxes at start-up: %r" % game.messages())


def startup_1024(args):
    """The same at another size: the window, the layout and the labels follow Video.ini."""
    startup(args, "startup_1024", (1024, 768))


def play_one_brick(s, game, brick):
    """New game, pointer in the middle, launch: waits until the brick breaks
    and the sparks have died out. Returns the screenshot taken with the ball
    resting and the capture mark of the launch."""
    game.press(*button_centre(s, "New game"))
    game.move(s.width // 2, s.height // 2)
    resting = s.shot("resting")
    box = brick_box(resting, brick[0], brick[1])
    check(grey_share(resting, box) < 0.3, "the brick at %r is not drawn" % (brick[:2],))
    mark = game.sound_mark()
    game.press()
    deadline = time.monotonic() + 15
    while True:
        heard = game.tones_since(mark)
        if heard[BRICK_DESTROYED] and (heard[LEVEL_DONE_A] or heard[LEVEL_DONE_B]):
            break
        check(time.monotonic() < deadline,
              "within 15 s of the launch the brick did not break with its sounds (heard: %s)"
              % {k: len(v) for k, v in heard.items()})
        time.sleep(0.3)
    # The explosion and the sparks die out; a capsule falls to the paddle.
    time.sleep(3.0)
    return resting, mark


def brick_breaks(args):
    """A one-brick level straight above the paddle: the brick breaks, the
    score reads 5 (15 with a caught capsule), the level-complete sound plays,
    and the next press loads the next level with the ball resting."""
    brick = (0.0, -0.3, 1, 0)
    with Session(args, "brick_breaks", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[brick], [(0.0, 0.6, 1, 0)]])
        game = s.start()
        game.wait_window()
        resting, mark = play_one_brick(s, game, brick)
        score_zero = hud_score(resting)
        check(len(score_zero) == 1, "before the launch the score shows %d digits, expected one (0)" % len(score_zero))
        broken = s.shot("broken")
        check_caption(broken, PLAY_CAPTION, "Level 1 complete", "Click to go on", "the finished level")
        top_of_brick = broken.ndc_rect(-BRICK_W / 2 + 0.01, -0.31, BRICK_W / 2 - 0.01, -0.265)
        share = grey_share(broken, top_of_brick)
        check(share > 0.95, "the broken brick's place does not show the background (%.0f%% starfield)" % (100 * share))
        heard = game.tones_since(mark)
        check(heard[BRICK_HIT], "no brick-hit sound with the breaking brick")
        check(not (heard[LEVEL_DONE_A] and heard[LEVEL_DONE_B]), "both level-complete sounds played")
        score = hud_score(broken)
        check(hud_bricks(broken) == score_zero, "the HUD does not read \"Bricks left : 0\"")
        check(len(score) in (1, 2), "the score shows %d digits, expected 5 or 15" % len(score))
        caught = len(score) == 2
        check(caught == bool(heard[BONUS_CAUGHT]),
              "score of %d digits but the bonus sound was %s" % (len(score), "heard" if heard[BONUS_CAUGHT] else "not heard"))
        # The next level shows as many bricks as the score should read, so the
        # HUD's bricks-left number must draw the very same glyphs as the score.
        expected = 15 if caught else 5
        s.write("Levels/Level_02.lvl", "%d\n" % expected + "".join(
            "%g %g 1 0\n" % (-0.8 + 0.2 * (i % 9), 0.7 - 0.1 * (i // 9)) for i in range(expected)))
        log("score %d; loading a next level of %d bricks" % (expected, expected))
        level_mark = game.sound_mark()
        game.press()
        next_level = s.shot("next-level")
        check_caption(next_level, PLAY_CAPTION, "Level 2", None, "the next level")
        check(hud_bricks(next_level) == score,
              "the score does not read %d (its digits differ from \"Bricks left : %d\")" % (expected, expected))
        check(hud_score(next_level) == score, "the score changed when the next level was loaded")
        check(ball_drawn(next_level, 0.0, RESTING_BALL_Y), "no ball resting on the paddle on the next level")
        time.sleep(1.0)
        later = s.shot("next-level-later")
        field = next_level.ndc_rect(-1, -0.78, 1, 0.4)
        # The level's caption fades there meanwhile.
        moved = changed_pixels(next_level, later, field, skip=[caption_box(next_level, PLAY_CAPTION, "Level 2")])
        check(not moved, "the ball left the paddle without a press on the next level (%d pixels changed)" % len(moved))
        heard = game.tones_since(level_mark)
        check(not heard[LEVEL_DONE_A] and not heard[LEVEL_DONE_B], "a level-complete sound played again")
        time.sleep(1.0)
        check_no_caption(s.shot("next-level-caption-gone"), PLAY_CAPTION, "2 s into the next level")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def escape_pause(args):
    """Escape during play shows the menu and freezes the ball; Escape again
    resumes where it stood, and the paddle follows the restored cursor."""
    with Session(args, "escape_pause", video=(800, 600)) as s:
        game = s.start()
        game.wait_window()
        picture = MenuPicture(s)
        bricks = read_level(s.path("Levels/Level_01.lvl"))
        lowest = min(y - BRICK_H / 2 for _, y, _, _ in bricks)
        # The timeline below keeps the ball in flight for about 1.5 s before it
        # can reach a brick; sparks of a hit would blur the comparisons.
        check((lowest - (RESTING_BALL_Y + 0.03)) / 0.5 > 1.6,
              "the first level's lowest brick is too close to the paddle for this scenario")
        game.press(*button_centre(s, "New game"))
        start = (s.width * 3 // 8, s.height // 2)
        game.move(*start)
        s.shot("resting")
        mark = game.sound_mark()
        game.press()
        time.sleep(0.2)
        shots = {}
        game.escape(before=lambda: shots.setdefault("flying", s.shot("flying")))
        flying = shots["flying"]
        menu_a = s.shot("menu")
        check_menu_shown(s, menu_a, picture, start, "after Escape")
        time.sleep(1.0)
        menu_b = s.shot("menu-a-second-later")
        check(menu_a.data == menu_b.data, "the menu screen changed within a second with no input")
        elsewhere = s.ndc_to_screen(0.6, 0.35)
        game.move(*elsewhere)
        moved = s.shot("menu-pointer-moved")
        check_cursor_drawn(s, moved, picture, elsewhere, "the menu after moving the pointer")
        time.sleep(0.5)
        game.escape(settle=False)
        resumed = s.shot("resumed")
        pointer = s.pointer()
        check(abs(pointer[0] - start[0]) <= 1 and abs(pointer[1] - start[1]) <= 1,
              "closing the menu put the pointer at %r, expected it back at %r" % (pointer, start))
        # The level's caption fades in the middle, clear of the ball's way up.
        skip = level_boxes(flying, bricks) + [flying.ndc_rect(-1, 0.85, 1, 1),
                                              caption_box(flying, PLAY_CAPTION, "Level 1")]
        band = paddle_band(s)
        skip.append(band)
        changed = changed_pixels(flying, resumed, skip=skip)
        if changed:
            x0, y0, x1, y1 = bounds(changed)
            # A ball going on under the menu would have flown 300 pixels;
            # this allows for the frames between the shots and the toggles.
            check(x1 - x0 < 70 and y1 - y0 < 130,
                  "the ball moved while the menu was shown (changes over %dx%d pixels at %r)"
                  % (x1 - x0, y1 - y0, (x0, y0)))
        shift = paddle_shift(flying, resumed, band, paddle_pixel_x(s, start[0]))
        check(abs(shift) <= 2, "after closing the menu the paddle is %d pixels from where it was" % shift)
        time.sleep(0.4)
        later = s.shot("resumed-later")
        changed = changed_pixels(resumed, later, skip=skip)
        check(changed, "the ball does not move after the menu was closed")
        x0, y0, x1, y1 = bounds(changed)
        check(y1 - y0 > 40, "the ball hardly moved after the menu was closed (%d pixels)" % (y1 - y0))
        target = (s.width * 5 // 8, s.height // 2)
        game.move(*target)
        followed = s.shot("paddle-follows")
        shift = paddle_shift(later, followed, band, paddle_pixel_x(s, start[0]))
        want = paddle_pixel_x(s, target[0]) - paddle_pixel_x(s, start[0])
        check(abs(shift - want) <= 3, "the paddle moved %d pixels with the pointer, expected %d" % (shift, want))
        deadline = time.monotonic() + 8
        while not game.heard_anything(mark):
            check(time.monotonic() < deadline, "no sound within 8 s of the launch (the ball should hit a brick)")
            time.sleep(0.3)
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


# Rows of panel text: the scores panel fills the first three, the credits panel all of them.
SCORES_PANEL_ROWS = {"both": [0.35, 0.25, 0.2], "only credits": [0.1, 0.05, -0.05, -0.1, -0.15]}


def panel_text(r, g, b):
    return r > 200 and g < 50 and b < 50


def panel_row_has_text(image, y):
    x0, y0 = image.ndc(-0.5, y)
    return any(panel_text(r, g, b) for _, _, r, g, b in image.pixels((x0 + 2, y0 - 14, x0 + image.width // 2 - 4, y0 + 4)))


def panel_numbers(image):
    score = text_cells(image, 0.25, 0.25, 8, SMALL_ADVANCE, DIGIT_ROWS, panel_text)
    bricks = text_cells(image, 0.25, 0.2, 8, SMALL_ADVANCE, DIGIT_ROWS, panel_text)

    def number(cells):
        digits = []
        for cell in cells:
            if not cell:
                break
            digits.append(cell)
        return digits

    return number(score), number(bricks)


def panels(args):
    """"Scores" shows the panel with the totals of Scores.ini, "Credits"
    replaces it, a press on the panel closes it; "Exit" keeps the totals."""
    with Session(args, "panels", video=(800, 600)) as s:
        # Digits chosen so the two totals share glyphs: 9081 and 18.
        s.write("Scores.ini", "9081 18")
        game = s.start()
        game.wait_window()
        picture = MenuPicture(s)
        away = s.ndc_to_screen(0.7, 0.3)
        game.move(*away)
        menu = s.shot("menu")
        panel = menu.ndc_rect(-0.5, -0.5, 0.5, 0.5, inset=3)
        plain = menu.mean(panel)

        def check_panel(image, what):
            mean = image.mean(panel)
            check(mean[0] > plain[0] + 25 and mean[1] <= plain[1] and mean[2] <= plain[2],
                  "%s: no red panel in the middle (mean colour %r, menu %r)" % (what, mean, plain))

        game.press(*button_centre(s, "Scores"))
        scores = s.shot("scores-panel")
        check_panel(scores, "after \"Scores\"")
        for y in SCORES_PANEL_ROWS["both"]:
            check(panel_row_has_text(scores, y), "scores panel: no text in the row at y %g" % y)
        for y in SCORES_PANEL_ROWS["only credits"]:
            check(not panel_row_has_text(scores, y), "scores panel: text in the row at y %g" % y)
        total, bricks = panel_numbers(scores)
        check(len(total) == 4 and len(bricks) == 2,
              "the scores panel shows numbers of %d and %d digits, expected 9081 and 18" % (len(total), len(bricks)))
        check(total[3] == bricks[0] and total[2] == bricks[1],
              "the scores panel's numbers do not share the digits of 9081 and 18")
        check(len(set(total)) == 4, "the scores panel's first number repeats a digit, expected 9081")
        game.press(*button_centre(s, "Credits"))
        credits = s.shot("credits-panel")
        check_panel(credits, "after \"Credits\"")
        for y in SCORES_PANEL_ROWS["both"] + SCORES_PANEL_ROWS["only credits"]:
            check(panel_row_has_text(credits, y), "credits panel: no text in the row at y %g" % y)
        check(panel_numbers(credits) == ([], []), "the totals still show on the credits panel")
        on_panel = s.ndc_to_screen(0.3, -0.35)
        game.press(*on_panel)
        closed = s.shot("panel-closed")
        check_menu_shown(s, closed, picture, on_panel, "after a press on the panel")
        check(not panel_row_has_text(closed, 0.25), "the panel's text is still drawn after it was closed")
        game.press(*button_centre(s, "Exit"), ends_game=True)
        code = game.wait_exit()
        check(code == 0, "\"Exit\" ended the game with code %d" % code)
        check(s.read("Scores.ini") == b"9081 18", "\"Exit\" wrote %r, expected the unchanged totals" % s.read("Scores.ini"))


def break_brick_for_totals(s, game):
    """Plays a one-brick level; returns the points it gave (5, or 15 with a caught capsule)."""
    brick = (0.0, -0.3, 1, 0)
    play_one_brick(s, game, brick)
    score = hud_score(s.shot("broken"))
    check(len(score) in (1, 2), "the score shows %d digits, expected 5 or 15" % len(score))
    return 15 if len(score) == 2 else 5


def exit_saves(args):
    """"Exit" writes the totals of the run as "%d %d" and ends with code 0."""
    with Session(args, "exit_saves", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[(0.0, -0.3, 1, 0)]])
        s.write("Scores.ini", "100\n3\n")
        game = s.start()
        game.wait_window()
        points = break_brick_for_totals(s, game)
        game.escape()
        check_menu_shown(s, s.shot("menu"), MenuPicture(s), s.pointer(), "after Escape")
        game.press(*button_centre(s, "Exit"), ends_game=True)
        code = game.wait_exit()
        check(code == 0, "\"Exit\" ended the game with code %d" % code)
        want = ("%d %d" % (100 + points, 4)).encode()
        check(s.read("Scores.ini") == want, "Scores.ini holds %r after \"Exit\", expected %r" % (s.read("Scores.ini"), want))


def two_games_exit(args):
    """Two games in one folder, each on its own screen, each breaking a brick,
    leave through "Exit" at the same moment: Scores.ini holds both runs."""
    with Session(args, "two_games_exit", video=(800, 600)) as a, Session(args, "two_games_exit_b", video=(800, 600)) as b:
        a.use_tones()
        a.use_levels([[(0.0, -0.3, 1, 0)]])
        a.write("Scores.ini", "100 3")
        b.folder = a.folder  # the second game plays in the first one's folder
        games = [(a, a.start()), (b, b.start())]
        points = 0
        for s, game in games:
            game.wait_window()
            points += break_brick_for_totals(s, game)
            game.escape()
            game.move(*button_centre(s, "Exit"))
        for s, game in games:
            s.x.drain_frames()
        for s, game in games:
            s.xdotool("mousedown", 1)
        time.sleep(0.3)
        for s, game in games:
            s.xdotool("mouseup", 1)
        for s, game in games:
            code = game.wait_exit()
            check(code == 0, "\"Exit\" ended a game with code %d" % code)
        want = ("%d %d" % (100 + points, 5)).encode()
        check(a.read("Scores.ini") == want, "Scores.ini holds %r, expected both runs: %r" % (a.read("Scores.ini"), want))


def close_window_keeps(args):
    """Closing the window (or SIGTERM) ends with code 0 and leaves Scores.ini alone."""
    with Session(args, "close_window_keeps", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[(0.0, -0.3, 1, 0)]])
        s.write("Scores.ini", "100 3")
        stamp = os.stat(s.path("Scores.ini")).st_mtime_ns
        for ending in ("close",) if args.wine else ("close", "sigterm"):
            game = s.start()
            game.wait_window()
            break_brick_for_totals(s, game)
            if ending == "close":
                game.close_window()
            else:
                game.proc.terminate()
            code = game.wait_exit()
            check(code == 0, "ending by %s gave exit code %d" % (ending, code))
            check(s.read("Scores.ini") == b"100 3" and os.stat(s.path("Scores.ini")).st_mtime_ns == stamp,
                  "ending by %s changed Scores.ini to %r" % (ending, s.read("Scores.ini")))
            check(game.messages() == [], "unexpected messages: %r" % game.messages())


def expect_box(s, game, title, text, detail=None):
    """`detail`: what standard error says in place of the box's text, when it says more."""
    box = s.wait_box(title)
    deadline = time.monotonic() + 5
    line = "%s: %s" % (title, detail or text)
    while line not in game.messages():
        check(time.monotonic() < deadline, "standard error lacks %r: %r" % (line, game.messages()))
        time.sleep(0.05)
    s.press_ok(box, "box-" + title.replace(" ", "-").lower())
    return box


def startup_failure(args, name, change, title, text, goes_on):
    with Session(args, name) as s:
        change(s)
        before = s.read("Scores.ini") if os.path.exists(s.path("Scores.ini")) else None
        game = s.start()
        box = expect_box(s, game, title, text)
        if not goes_on:
            code = game.wait_exit()
            check(code == 0, "the game ended with code %d after %r" % (code, text))
            check(game.messages() == ["%s: %s" % (title, text)], "messages: %r, expected only %r" % (game.messages(), text))
            after = s.read("Scores.ini") if os.path.exists(s.path("Scores.ini")) else None
            check(after == before, "Scores.ini changed to %r" % after)
            return s, game, box
        game.wait_window()
        return s, game, box


def startup_video_missing(args):
    startup_failure(args, "startup_video_missing", lambda s: s.remove("Video.ini"),
                    "Error", "Video.ini not found", goes_on=False)


def startup_video_size(args):
    """An unaccepted size ends the game before any window exists."""
    with Session(args, "startup_video_size") as s:
        s.write("Video.ini", "32 1366 720 0")
        game = s.start()
        box = s.wait_box("Error")
        check([w for w in s.x.windows() if w.name == "Quorvex"] == [],
              "a game window exists while the video-size message is shown")
        expect_box(s, game, "Error", "Video mode is not correct!")
        deadline = time.monotonic() + 15
        while game.running():
            check([w for w in s.x.windows() if w.name == "Quorvex"] == [], "a game window appeared after the video-size message")
            check(time.monotonic() < deadline, "the game did not end after the video-size message")
            time.sleep(0.02)
        check(game.proc.returncode == 0, "exit code %d" % game.proc.returncode)
        check(game.messages() == ["Error: Video mode is not correct!"], "messages: %r" % game.messages())
        del box


def startup_setting_missing(args):
    startup_failure(args, "startup_setting_missing", lambda s: s.remove("Setting.ini"),
                    "Error", "File Setting.ini not found", goes_on=False)


def startup_level_missing(args):
    startup_failure(args, "startup_level_missing", lambda s: s.remove("Levels/Level_01.lvl"),
                    "File not found", "Levels/Level_01.lvl", goes_on=False)


def startup_video_fifo(args):
    """A FIFO in place of Video.ini: refused at once like a missing file, where
    reading it would wait for a writer for good."""
    startup_failure(args, "startup_video_fifo", lambda s: (s.remove("Video.ini"), os.mkfifo(s.path("Video.ini"))),
                    "Error", "Video.ini not found", goes_on=False)


def startup_level_fifo_sigterm(args):
    """A FIFO as the first level gives its "File not found" box; SIGTERM or
    SIGINT (Ctrl+C) while the box waits for OK ends the game at once, writing nothing."""
    with Session(args, "startup_level_fifo_sigterm") as s:
        s.remove("Levels/Level_01.lvl")
        os.mkfifo(s.path("Levels/Level_01.lvl"))
        before = s.read("Scores.ini")
        for number, name in ((signal.SIGTERM, "SIGTERM"), (signal.SIGINT, "SIGINT")):
            game = s.start()
            box = s.wait_box("File not found")
            s.shot("box-open-" + name.lower())
            game.proc.send_signal(number)
            code = game.wait_exit(limit=3)
            check(code == 0, "%s with the box open ended the game with code %d" % (name, code))
            deadline = time.monotonic() + 3
            while s.windows("File not found"):
                check(time.monotonic() < deadline, "the box stays on screen after %s ended the game" % name)
                time.sleep(0.05)
            check(game.messages() == ["File not found: Levels/Level_01.lvl"], "messages: %r" % game.messages())
            check(s.read("Scores.ini") == before, "Scores.ini changed to %r" % s.read("Scores.ini"))
            del box


def later_level_unreadable(args):
    """Level 1 played, the next level missing or a FIFO: its box, OK, the game
    ends, and the run's totals are in Scores.ini although "Exit" was never pressed."""
    with Session(args, "later_level_unreadable", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[(0.0, -0.3, 1, 0)], [(0.0, 0.6, 1, 0)]])
        total, bricks = 100, 3
        for kind in ("missing", "fifo"):
            s.write("Scores.ini", "%d %d" % (total, bricks))
            if os.path.lexists(s.path("Levels/Level_02.lvl")):
                s.remove("Levels/Level_02.lvl")
            if kind == "fifo":
                os.mkfifo(s.path("Levels/Level_02.lvl"))
            game = s.start()
            game.wait_window()
            points = break_brick_for_totals(s, game)
            # The box opens while the button is down, and no frame is drawn under it.
            game.press(ends_game=True)
            expect_box(s, game, "File not found", "Levels/Level_02.lvl")
            code = game.wait_exit()
            check(code == 0, "%s level: the game ended with code %d" % (kind, code))
            total, bricks = total + points, bricks + 1
            want = ("%d %d" % (total, bricks)).encode()
            check(s.read("Scores.ini") == want,
                  "%s level: Scores.ini holds %r, expected %r" % (kind, s.read("Scores.ini"), want))


def startup_scores_missing(args):
    """No Scores.ini: the message, totals 0, and "Exit" creates the file."""
    with Session(args, "startup_scores_missing", video=(800, 600)) as s:
        s.remove("Scores.ini")
        game = s.start()
        expect_box(s, game, "Error", "Not file Scores.ini")
        game.wait_window()
        picture = MenuPicture(s)
        away = s.ndc_to_screen(0.7, 0.3)
        game.move(*away)
        check_menu_shown(s, s.shot("menu"), picture, away, "after the Scores.ini message")
        game.press(*button_centre(s, "Scores"))
        total, bricks = panel_numbers(s.shot("scores-panel"))
        check(len(total) == 1 and total == bricks, "the scores panel does not show 0 and 0")
        game.press(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "\"Exit\" did not end the game with code 0")
        check(s.read("Scores.ini") == b"0 0", "\"Exit\" wrote %r, expected \"0 0\"" % s.read("Scores.ini"))
        check(game.messages() == ["Error: Not file Scores.ini"], "messages: %r" % game.messages())


def startup_texture_missing(args):
    """A missing picture: the reader's message, then the game goes on with the
    other pictures in their slots."""
    with Session(args, "startup_texture_missing", video=(800, 600)) as s:
        missing = s.manifest().textures[2]
        s.remove(missing)
        game = s.start()
        expect_box(s, game, "Error", "Failed to open DIB file %s." % missing,
                   "Failed to open DIB file %s. No such file or directory." % missing)
        game.wait_window()
        picture = MenuPicture(s)
        away = s.ndc_to_screen(0.7, 0.3)
        game.move(*away)
        check_menu_shown(s, s.shot("menu"), picture, away, "with %s missing" % missing)
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        play = s.shot("playing")
        check(hud_lives(play) and hud_score(play), "no HUD after \"New game\"")
        game.escape()
        check_menu_shown(s, s.shot("menu"), picture, s.pointer(), "after Escape")
        game.press(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "\"Exit\" did not end the game with code 0")


def startup_no_audio(args):
    """No audio device: the game runs silently, plays, and exits normally."""
    with Session(args, "startup_no_audio", video=(800, 600)) as s:
        game = s.start(audio="none")
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        before = s.shot("resting")
        game.press()
        time.sleep(0.5)
        after = s.shot("flying")
        check(changed_pixels(before, after, before.ndc_rect(-0.2, -0.8, 0.2, 0.1)), "the ball did not fly")
        deadline = time.monotonic() + 10
        while hud_score(s.shot("playing")) == hud_score(before):
            check(time.monotonic() < deadline and game.running(), "no brick broken within 10 s of the launch")
            time.sleep(0.5)
        game.escape()
        check_menu_shown(s, s.shot("menu"), MenuPicture(s), s.pointer(), "after Escape")
        game.press(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "\"Exit\" did not end the game with code 0")
        check(not game.device_opened(), "a sound device was opened after all")
        check(game.messages() == [], "messages: %r" % game.messages())


def game_over(args):
    """The pointer kept away from the falling ball: the fourth lost ball shows
    the menu; "New game" then shows score 0 and lives 3; each lost ball sounds."""
    with Session(args, "game_over", video=(800, 600)) as s:
        s.use_tones()
        # Three breakable bricks out of the ball's way: the HUD's "Bricks
        # left : 3" is the reference for "Count lives : 3". The ball goes
        # straight up from one end of the paddle's travel to the top wall and
        # back, while the paddle waits at the other end.
        s.use_levels([[(-0.5, 0.6, 1, 0), (0.0, 0.6, 1, 0), (0.5, 0.6, 1, 0)]])
        game = s.start()
        game.wait_window()
        picture = MenuPicture(s)
        game.press(*button_centre(s, "New game"))
        sides = [(0, s.height // 2), (s.width - 1, s.height // 2)]
        game.move(*sides[0])
        first = s.shot("new-game")
        lives = hud_lives(first)
        score = hud_score(first)
        bricks = hud_bricks(first)
        check(len(bricks) == 1 and glyphs_alike(lives, bricks), "the HUD does not read \"Count lives : 3\"")
        for lost in range(1, 5):
            mark = game.sound_mark()
            game.press()
            game.move(*sides[lost % 2])
            heard = game.wait_tones([BOUNCE], mark, limit=10, settle=0)
            check(heard[BOUNCE], "ball %d: no bounce off the top wall" % lost)
            deadline = time.monotonic() + 15
            while not (heard[BALL_LOST_A] or heard[BALL_LOST_B]):
                check(time.monotonic() < deadline, "ball %d: no lost-ball sound within 15 s of the bounce" % lost)
                time.sleep(0.2)
                heard = game.tones_since(mark)
            time.sleep(0.3)
            shot = s.shot("lost-%d" % lost)
            if lost < 4:
                now = hud_lives(shot)
                check(not glyphs_alike(now, lives), "ball %d lost: the lives shown did not change" % lost)
                lives = now
            else:
                caption = [shot.ndc_rect(*GAME_OVER_CAPTION)]
                check_menu_shown(s, shot, picture, sides[lost % 2], "after the fourth lost ball", caption)
                check_caption(shot, GAME_OVER_CAPTION, "Game over", "0 points, 0 bricks", "the game over")
        time.sleep(3.0)
        menu = s.shot("game-over-caption-gone")
        check_no_caption(menu, GAME_OVER_CAPTION, "3 s after the game over")
        check_menu_shown(s, menu, picture, sides[0], "after the game-over caption")
        game.press(*button_centre(s, "New game"))
        game.move(*sides[0])
        again = s.shot("new-game-again")
        check_caption(again, PLAY_CAPTION, "Level 1", None, "\"New game\" after the game over")
        check(hud_score(again) == score, "after game over \"New game\" shows a score other than 0")
        check(glyphs_alike(hud_lives(again), hud_lives(first)), "after game over \"New game\" shows lives other than 3")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def text_boxes(image):
    """The rows of the menu's texts: the four labels and the footer line."""
    boxes = []
    for name, (x, y, _, oy) in BUTTONS.items():
        w, _ = BUTTON_SIZE
        boxes.append(image.ndc_rect(x - w / 2, y + oy - 8 / 300, x + w / 2, y + oy + 22 / 300))
    boxes.append(image.ndc_rect(-0.3, -1, 0.3, -0.96 + 22 / 300))
    return boxes


def same_as_linux(args):
    """The Windows game shows the menu of the Linux game pixel for pixel (the
    picture, the buttons, a hovered one, the cursor sprite), except where the
    two font engines draw the texts."""
    shots = {}
    pointer = None
    for build, binary, wine in (("linux", args.linux_binary, None), ("windows", args.binary, args.wine)):
        one = argparse.Namespace(**vars(args))
        one.binary, one.wine = binary, wine
        with Session(one, "same_as_linux-" + build, video=(800, 600)) as s:
            game = s.start(audio="none")
            game.wait_window()
            x, y = BUTTONS["Scores"][:2]
            pointer = s.ndc_to_screen(x + 0.1, y)
            game.move(*pointer)
            shots[build] = s.shot("menu")
            game.stop()
            check(game.wait_exit() == 0, "the %s game did not end with code 0 when stopped" % build)
    linux, windows = shots["linux"], shots["windows"]
    texts = text_boxes(linux)
    differing = changed_pixels(linux, windows, threshold=0, skip=texts)
    check(not differing, "%d pixels outside the texts differ, within %r"
          % (len(differing), bounds(differing) if differing else None))
    in_texts = sum(len(changed_pixels(linux, windows, box, threshold=0)) for box in texts)
    area = sum((x1 - x0) * (y1 - y0) for x0, y0, x1, y1 in texts)
    log("outside the texts: identical; in the text rows %d of %d pixels differ" % (in_texts, area))


def paced_menu(args):
    """Paced, as a player runs it: the menu presents no frame while nothing it
    shows changes, yet answers the pointer and Escape at once; play presents
    frame after frame."""
    with Session(args, "paced_menu", video=(800, 600)) as s:
        game = s.start(paced=True)
        # Its first frames may come before the frames are counted, and then
        # the idle menu draws no more: the pointer's motion below brings one.
        game.wait_window(frames=0)
        picture = MenuPicture(s)
        on_scores = button_centre(s, "Scores")
        s.x.drain_frames()
        s.move_pointer(*on_scores)
        game.frames(1)
        time.sleep(0.3)
        s.x.drain_frames()
        time.sleep(1.0)
        idle = s.x.drain_frames()
        check(idle == 0, "the menu presented %d frames in a second with nothing changing" % idle)
        menu = s.shot("menu-pointer-on-scores")
        check_cursor_drawn(s, menu, picture, on_scores, "the paced menu")
        # A quick click on "Scores" from the idle menu opens the panel.
        panel = menu.ndc_rect(-0.5, -0.5, 0.5, 0.5, inset=3)
        s.x.drain_frames()
        s.xdotool("mousedown", 1)
        try:
            game.frames(1)
            time.sleep(0.1)
        finally:
            s.xdotool("mouseup", 1)
        time.sleep(0.2)
        opened = s.shot("scores-panel")
        check(opened.mean(panel)[0] > menu.mean(panel)[0] + 25, "a click on \"Scores\" in the paced menu opened no panel")

        def escape():
            # Held for the frame that toggles and a few paced frames after it,
            # well under the 20 that allow the next toggle.
            s.x.drain_frames()
            s.x.key("Escape", True)
            try:
                game.frames(1)
                time.sleep(0.1)
            finally:
                s.x.key("Escape", False)

        escape()
        game.frames(30)
        share = picture.match(s.shot("playing"), [])
        check(share < 0.5, "after Escape %.0f%% of the screen still shows the menu picture" % (100 * share))
        game.frames(25)  # the Escape timer allows the next toggle
        escape()
        time.sleep(0.2)
        check_menu_shown(s, s.shot("menu-again"), picture, s.pointer(), "after the second Escape")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def paddle_centre(session, image):
    """Pixel column of the paddle's centre: the middle of the coloured pixels
    in the paddle's band (the starfield there is grey). None when none show."""
    x0, y0, x1, y1 = paddle_band(session)
    columns = [x for x, _, r, g, b in image.pixels((x0, y0, x1, y1)) if max(r, g, b) > 80 and max(r, g, b) - min(r, g, b) > 60]
    if len(columns) < 40:
        return None
    return (min(columns) + max(columns) + 1) / 2


def check_paddle_at(session, image, pointer_x, what):
    centre = paddle_centre(session, image)
    check(centre is not None, "%s: no paddle on the screen" % what)
    # The mapping's own x, in the window's pixels.
    want = (1 + (pointer_x - session.width / 2) / (session.width / 2 * 1.17)) / 2 * session.width
    check(abs(centre - want) <= 2, "%s: the paddle's centre is at x %.1f, expected %.1f for the pointer at %d"
          % (what, centre, want, pointer_x))


def check_hovered(s, picture, name, what):
    """Only the named button shows brighter than on the first menu screen."""
    shot = s.shot("hover-" + name.replace(" ", "-").lower())
    for other in BUTTONS:
        share = button_fill_match(shot, picture, other, 0.45 if other == name else 0.225, [cursor_box(s, s.pointer())])
        check(share >= 0.8, "%s: the %r button does not show %s" % (what, other, "hovered" if other == name else "plain"))


def window_moved(args):
    """The window away from the screen's corner: the paddle sits under the
    pointer as the mapping puts it in the window's own pixels, the menu
    hovers and clicks the button under the pointer, and while playing the
    pointer cannot leave the window (Escape lets it go)."""
    with Session(args, "window_moved", video=(800, 600), screen=(1280, 1024)) as s:
        s.write("Scores.ini", "9081 18")
        game = s.start()
        window = game.wait_window()
        s.xdotool("windowmove", window.id, 313, 157)
        deadline = time.monotonic() + 10
        while game.find_window() and s.origin == (window.x, window.y) != (313, 157):
            check(time.monotonic() < deadline, "the window did not move to (313, 157)")
            time.sleep(0.05)
        check(s.origin != (0, 0), "the game window stayed at (0, 0)")
        log("window at %r" % (s.origin,))
        picture = MenuPicture(s)
        for name in ("Credits", "Scores", "New game", "Exit"):
            game.move(*button_centre(s, name))
            check_hovered(s, picture, name, "pointer on %r" % name)
        game.press(*button_centre(s, "Credits"))
        credits = s.shot("credits-panel")
        check(panel_row_has_text(credits, 0.1), "a press on \"Credits\" did not open the credits panel")
        check(panel_numbers(credits) == ([], []), "a press on \"Credits\" opened the scores panel")
        game.press(*s.ndc_to_screen(0.3, -0.35))
        game.press(*button_centre(s, "New game"))
        for x in (s.width // 2, s.width // 4, s.width * 7 // 8):
            game.move(x, s.height // 2)
            check_paddle_at(s, s.shot("paddle-%d" % x), x, "pointer at x %d of the window" % x)
        # Pushed far out on each side, the pointer stays in the window and
        # the paddle at the end of its travel.
        for corner, edge in (((0, 0), 0), ((s.screen[0] - 1, s.screen[1] - 1), s.width - 1)):
            s.x.drain_frames()
            s.x.move_pointer(*corner)
            game.frames(3)
            px, py = s.pointer()
            check(0 <= px < s.width and 0 <= py < s.height,
                  "while playing the pointer left the window: at %r of it after a push to the screen's %r" % ((px, py), corner))
            check(px == edge, "pushed to the screen's %r, the pointer stopped at %r of the window" % (corner, (px, py)))
            check_paddle_at(s, s.shot("pushed-%d" % edge), px, "pointer pushed out to %r" % (corner,))
        game.escape()
        s.x.move_pointer(5, 5)
        time.sleep(0.2)
        check(s.screen_pointer() == (5, 5),
              "in the menu the pointer cannot leave the window (at %r of the screen)" % (s.screen_pointer(),))
        game.escape()
        game.frames(3)
        s.x.move_pointer(s.screen[0] - 1, 0)
        game.frames(3)
        px, py = s.pointer()
        check(0 <= px < s.width and 0 <= py < s.height, "after the menu closed the pointer left the window (%r)" % ((px, py),))
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def quick_clicks(args):
    """Each press and its release arrive between two frames (a touchpad tap):
    every button and the panel still act."""
    with Session(args, "quick_clicks", video=(800, 600)) as s:
        s.write("Scores.ini", "9081 18")
        game = s.start()
        game.wait_window()
        game.quick_click(*button_centre(s, "Scores"))
        scores = s.shot("scores-panel")
        check(panel_numbers(scores)[0], "a quick click on \"Scores\" did not open the scores panel")
        game.quick_click(*button_centre(s, "Credits"))
        credits = s.shot("credits-panel")
        check(panel_row_has_text(credits, 0.1) and panel_numbers(credits) == ([], []),
              "a quick click on \"Credits\" did not open the credits panel")
        on_panel = s.ndc_to_screen(0.3, -0.35)
        game.quick_click(*on_panel)
        closed = s.shot("panel-closed")
        check(not panel_row_has_text(closed, 0.25), "a quick click on the panel did not close it")
        game.quick_click(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        playing = s.shot("new-game")
        check(hud_lives(playing) and hud_bricks(playing), "a quick click on \"New game\" did not start a game")
        game.escape()
        game.quick_click(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "a quick click on \"Exit\" did not end the game with code 0")
        check(s.read("Scores.ini") == b"9081 18", "\"Exit\" wrote %r" % s.read("Scores.ini"))


def escape_taps(args):
    """Escape tapped (pressed and released between two frames) while the
    game draws about 30 frames a second: every tap opens or closes the menu."""
    with Session(args, "escape_taps", video=(800, 600)) as s:
        game = s.start()
        game.wait_window()
        picture = MenuPicture(s)
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)

        def tap(display):
            display.key("Escape", True)
            display.key("Escape", False)

        with Throttle(game, fps=30) as throttle:
            for n in range(4):
                # Past the 20 frames the menu waits between two toggles.
                s.x.drain_frames()
                game.frames(25, limit=60)
                throttle.between_frames(tap)
                s.x.drain_frames()
                game.frames(3, limit=20)
                shot = s.shot("tap-%d" % (n + 1))
                if n % 2 == 0:
                    check(picture.match(shot, skip=[cursor_box(s, s.pointer())]) >= 0.9,
                          "Escape tap %d did not open the menu" % (n + 1))
                else:
                    check(hud_lives(shot) and hud_bricks(shot), "Escape tap %d did not close the menu" % (n + 1))
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def no_display(args):
    """Without a display: one line on standard error and a non-zero exit at once."""
    with Session(args, "no_display") as s:
        start = time.monotonic()
        game = s.start(unset=("DISPLAY", "WAYLAND_DISPLAY"))
        try:
            code = game.proc.wait(1.0)
        except subprocess.TimeoutExpired:
            raise Failure("without a display the game still runs after %.1f s" % (time.monotonic() - start))
        check(code != 0, "without a display the game ended with code 0")
        lines = [line for line in game.stderr().splitlines() if line.strip()]
        check(len(lines) == 1 and "cannot open the display" in lines[0],
              "without a display standard error reads %r, expected one line saying it cannot open the display" % lines)


def fullscreen_too_big(args):
    """Full screen at a size the display cannot take, larger than the desktop:
    one box naming the size and Video.ini, then exit code 0 with no window shown."""
    with Session(args, "fullscreen_too_big", screen=(800, 600)) as s:
        s.write("Video.ini", "32 1280 1024 1")
        game = s.start()
        expect_box(s, game, "Error", "Could not switch the display to 1280 x 1024 (Video.ini).")
        check(game.wait_exit() == 0, "the game ended with code %s after the box" % game.proc.returncode)
        check(game.messages() == ["Error: Could not switch the display to 1280 x 1024 (Video.ini)."],
              "messages: %r" % game.messages())


def fullscreen_fits(args):
    """Full screen at a size the display cannot take but the desktop holds:
    the game goes on in a window of that size, plays, and Exit is in reach."""
    with Session(args, "fullscreen_fits", video=(800, 600), screen=(1280, 1024)) as s:
        s.write("Video.ini", "32 800 600 1")
        game = s.start()
        window = game.wait_window()
        check((window.width, window.height) == (800, 600), "the window is %r, expected 800x600" % window)
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 3, s.height // 2)
        check_paddle_at(s, s.shot("playing"), s.width // 3, "playing in the window")
        game.escape()
        game.press(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "\"Exit\" did not end the game with code 0")
        check(game.messages() == [], "messages: %r" % game.messages())


def destroy_window(args):
    """Another client destroys the game's window: the game ends as when it is
    closed, with code 0 and Scores.ini untouched."""
    with Session(args, "destroy_window", video=(800, 600)) as s:
        s.write("Scores.ini", "100 3")
        game = s.start()
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        s.x.destroy_window(game.window.id)
        code = game.wait_exit()
        check(code == 0, "after its window was destroyed the game ended with code %d:\n%s" % (code, game.stderr()))
        check(s.read("Scores.ini") == b"100 3", "Scores.ini changed to %r" % s.read("Scores.ini"))
        check("X Error" not in game.stderr(), "X errors on standard error:\n%s" % game.stderr())


def hidden_idle(args):
    """Hidden (or minimised under a window manager), the game waits for events
    instead of drawing; shown again it draws on."""
    with Session(args, "hidden_idle", video=(800, 600)) as s:
        game = s.start()
        window = game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        s.xdotool("windowminimize" if s.wm else "windowunmap", window.id)
        deadline = time.monotonic() + 10
        while s.windows("Quorvex"):
            check(time.monotonic() < deadline, "the game window did not go away")
            time.sleep(0.05)
        time.sleep(0.5)
        used = game.cpu_seconds()
        time.sleep(3.0)
        share = (game.cpu_seconds() - used) / 3.0
        log("hidden: %.1f%% of a core" % (100 * share))
        check(share < 0.05, "hidden, the game used %.0f%% of a core" % (100 * share))
        s.x.drain_frames()
        s.xdotool("windowactivate" if s.wm else "windowmap", window.id)
        game.frames(5)
        game.find_window()
        check_paddle_at(s, s.shot("shown-again"), s.width // 2, "shown again")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def main_thread_wakeups(game):
    """Times the game's main thread has gone to sleep and woken since it started."""
    with open("/proc/%d/task/%d/status" % (game.proc.pid, game.proc.pid)) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise Failure("no context switch count for the game")


def idle_menu_sleeps(args):
    """Paced, the menu with nothing to change schedules nothing: its main
    thread sleeps until an event, and the next pointer motion is drawn."""
    with Session(args, "idle_menu_sleeps", video=(800, 600)) as s:
        game = s.start(paced=True)
        game.wait_window(frames=0)
        picture = MenuPicture(s)
        s.x.drain_frames()
        s.move_pointer(s.width // 2, s.height // 2)
        game.frames(1)
        # The Escape timer runs out twenty frames after start-up; then no frame is due.
        deadline = time.monotonic() + 10
        while True:
            before = main_thread_wakeups(game)
            time.sleep(1.0)
            woke = main_thread_wakeups(game) - before
            if woke <= 5:
                break
            check(time.monotonic() < deadline, "the idle menu's main thread woke %d times in a second" % woke)
        log("idle menu: the main thread woke %d times in a second" % woke)
        on_scores = button_centre(s, "Scores")
        s.x.drain_frames()
        s.move_pointer(*on_scores)
        game.frames(1)
        time.sleep(0.2)
        check_cursor_drawn(s, s.shot("pointer-on-scores"), picture, on_scores, "the menu after its sleep")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


SCENARIOS = {
    f.__name__: f
    for f in (
        startup,
        startup_1024,
        brick_breaks,
        escape_pause,
        panels,
        exit_saves,
        close_window_keeps,
        startup_video_missing,
        startup_video_size,
        startup_setting_missing,
        startup_level_missing,
        startup_scores_missing,
        startup_texture_missing,
        startup_no_audio,
        game_over,
        two_games_exit,
        startup_video_fifo,
        startup_level_fifo_sigterm,
        later_level_unreadable,
        window_moved,
        quick_clicks,
        escape_taps,
        no_display,
        fullscreen_too_big,
        fullscreen_fits,
        destroy_window,
        hidden_idle,
        paced_menu,
        same_as_linux,
        idle_menu_sleeps,
    )
}


def main(argv):
    if argv == ["--list"]:
        print("\n".join(SCENARIOS))
        return 0
    # A runner that stops the scenario still gets the game and the X server ended.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    args = parse_args(argv)
    scenario = SCENARIOS.get(args.scenario)
    if scenario is None:
        print("unknown scenario %r; known: %s" % (args.scenario, " ".join(SCENARIOS)), file=sys.stderr)
        return 2
    try:
        scenario(args)
    except Failure as failure:
        print("FAIL %s: %s" % (args.scenario, failure), file=sys.stderr)
        print("screenshots and game output: %s" % os.path.join(args.shots, args.scenario), file=sys.stderr)
        return 1
    print("PASS %s" % args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
