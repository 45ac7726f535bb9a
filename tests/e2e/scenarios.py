"""The acceptance scenarios: the built game played from outside.

    python3 scenarios.py NAME --game-dir DIR --binary EXE --shots DIR
    python3 scenarios.py --list     the scenario names, one a line

Each scenario runs in its own X server and its own copy of the game folder
and keeps its screenshots and the game's output in SHOTS/NAME/.
"""

import argparse
import glob
import errno
import os
import shutil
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
    level_text,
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


def menu_share(session, image, picture, pointer, extra_skip=()):
    """Share of the screen, clear of the buttons, the cursor and the footer, that shows the menu picture."""
    skip = [button_box(image, n, -4) for n in BUTTONS] + [cursor_box(session, pointer)] + list(extra_skip)
    # The version footer under the lower buttons is the menu's own text.
    skip.append(image.ndc_rect(-0.3, -1, 0.3, -0.9))
    return picture.match(image, skip)


def check_menu_shown(session, image, picture, pointer, what, extra_skip=()):
    share = menu_share(session, image, picture, pointer, extra_skip)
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
    star that happens to be as light is left out: it stands apart from the
    text, or is a speck of a few pixels where a letter has many."""
    lines = []
    for colour in (caption_gold, caption_white):
        found = [(x, y) for x, y, r, g, b in image.pixels(image.ndc_rect(*area)) if colour(r, g, b)]
        if len(found) < 30:
            lines.append(None)
            continue
        top, bottom = run_around([y for _, y in found], 4)
        columns = {}
        for x, y in found:
            if top <= y <= bottom:
                columns[x] = columns.get(x, 0) + 1
        inked = []
        cluster = []
        for x in sorted(columns) + [None]:
            if cluster and (x is None or x - cluster[-1] > 1):
                if sum(columns[c] for c in cluster) >= 6:
                    inked.extend(cluster)
                cluster = []
            if x is not None:
                cluster.append(x)
        if not inked:
            lines.append(None)
            continue
        left, right = run_around(inked, 2 * LARGE_ADVANCE[image.width])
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
    game.run_for(3.0, frames=30)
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
        game.run_for(1.0, frames=30)
        later = s.shot("next-level-later")
        field = next_level.ndc_rect(-1, -0.78, 1, 0.4)
        # The level's caption fades there meanwhile.
        moved = changed_pixels(next_level, later, field, skip=[caption_box(next_level, PLAY_CAPTION, "Level 2")])
        check(not moved, "the ball left the paddle without a press on the next level (%d pixels changed)" % len(moved))
        heard = game.tones_since(level_mark)
        check(not heard[LEVEL_DONE_A] and not heard[LEVEL_DONE_B], "a level-complete sound played again")
        game.run_for(1.0, frames=30)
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
        # The frames Escape must wait for pass while the ball rests: on a busy
        # machine they are game time enough for the ball to reach a brick.
        s.x.drain_frames()
        game.frames(22)
        mark = game.sound_mark()
        game.press()
        game.run_for(0.2, frames=5)
        shots = {}
        game.escape(before=lambda: shots.setdefault("flying", s.shot("flying")), wait=False)
        flying = shots["flying"]
        menu_a = s.shot("menu")
        check_menu_shown(s, menu_a, picture, start, "after Escape")
        game.run_for(1.0, frames=30)
        menu_b = s.shot("menu-a-second-later")
        check(menu_a.data == menu_b.data, "the menu screen changed within a second with no input")
        elsewhere = s.ndc_to_screen(0.6, 0.35)
        game.move(*elsewhere)
        moved = s.shot("menu-pointer-moved")
        check_cursor_drawn(s, moved, picture, elsewhere, "the menu after moving the pointer")
        game.run_for(0.5, frames=10)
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
        game.run_for(0.4, frames=10)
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
        # The player's own copies, named as older games named their temporaries.
        s.write("Scores.ini.backup", "5000 500")
        s.write("Scores.ini.AbC123", "keep")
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
        for name, kept in (("Scores.ini.backup", b"5000 500"), ("Scores.ini.AbC123", b"keep")):
            check(os.path.exists(s.path(name)) and s.read(name) == kept, "\"Exit\" removed or changed %s" % name)
        left = [n for n in os.listdir(s.folder) if "quorvex-tmp" in n]
        check(not left, "temporaries left behind: %r" % left)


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


def break_brick_mid_level(s, game):
    """New game on a level of two bricks, launch: waits until the one above the
    paddle breaks; the other, in a far corner, keeps the level going."""
    game.press(*button_centre(s, "New game"))
    game.move(s.width // 2, s.height // 2)
    mark = game.sound_mark()
    game.press()
    deadline = time.monotonic() + 15
    while not game.tones_since(mark)[BRICK_DESTROYED]:
        check(time.monotonic() < deadline, "within 15 s of the launch the brick did not break")
        time.sleep(0.1)


MID_LEVEL = [(0.0, -0.3, 1, 0), (-0.9, 0.8, 1, 0)]
# One brick broken: 5 points, or 15 with a capsule caught.
MID_LEVEL_SAVED = (b"105 4", b"115 4")


def end_session(s, game):
    """Logoff or shutdown under Wine: wineboot sends every window
    WM_QUERYENDSESSION and WM_ENDSESSION, as Windows does before it ends the
    programs; the game must have saved when its answer is given. Wine leaves
    the game running afterwards: it is closed then, and must add nothing more."""
    env = dict(s.env(), WINEPREFIX=s.args.wine_prefix, WINEDEBUG="-all")
    subprocess.run([s.args.wine, "wineboot", "--end-session"], env=env, timeout=60, check=True)
    check(s.read("Scores.ini") in MID_LEVEL_SAVED,
          "after the end of the session Scores.ini holds %r, expected the run in it" % s.read("Scores.ini"))
    if game.running():
        game.close_window()


def close_window_keeps(args):
    """Closing the window (or SIGTERM, SIGINT, SIGHUP, or on Windows the end of
    the session) in the middle of a level ends with code 0 and keeps the run
    in Scores.ini."""
    with Session(args, "close_window_keeps", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([MID_LEVEL])
        endings = ("close", "end_session") if args.wine else ("close", "sigterm", "sigint", "sighup")
        for ending in endings:
            s.write("Scores.ini", "100 3")
            game = s.start()
            game.wait_window()
            break_brick_mid_level(s, game)
            if ending == "close":
                game.close_window()
            elif ending == "end_session":
                end_session(s, game)
            else:
                game.proc.send_signal(getattr(signal, ending.upper()))
            code = game.wait_exit()
            check(code == 0, "ending by %s gave exit code %d" % (ending, code))
            check(s.read("Scores.ini") in MID_LEVEL_SAVED,
                  "ending by %s left Scores.ini at %r, expected the run in it" % (ending, s.read("Scores.ini")))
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
            # Bounds that tell ending from waiting for good, not a speed: a
            # busy machine may take seconds to let the game take the signal.
            code = game.wait_exit(limit=30)
            check(code == 0, "%s with the box open ended the game with code %d" % (name, code))
            deadline = time.monotonic() + 30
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
        game.run_for(0.5, frames=10)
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
            if lost < 4:
                shot = s.wait_shot("lost-%d" % lost, lambda image: not glyphs_alike(hud_lives(image), lives))
                now = hud_lives(shot)
                check(not glyphs_alike(now, lives), "ball %d lost: the lives shown did not change" % lost)
                lives = now
            else:
                over = [first.ndc_rect(*GAME_OVER_CAPTION)]
                shot = s.wait_shot("lost-%d" % lost,
                                   lambda image: menu_share(s, image, picture, sides[lost % 2], over) >= 0.9)
                caption = [shot.ndc_rect(*GAME_OVER_CAPTION)]
                check_menu_shown(s, shot, picture, sides[lost % 2], "after the fourth lost ball", caption)
                check_caption(shot, GAME_OVER_CAPTION, "Game over", "0 points, 0 bricks", "the game over")
        # How long the caption stays is the game's clock, which the unit tests
        # try; here it must go by itself while the menu waits.
        menu = s.wait_shot("game-over-caption-gone",
                           lambda image: caption_lines(image, GAME_OVER_CAPTION) == [None, None], limit=20)
        check_no_caption(menu, GAME_OVER_CAPTION, "20 s after the game over")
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


def text_ink(image, box, lift=30):
    """The pixels of the box lighter, by `lift` levels, than its median: the letters on their background."""
    levels = sorted((r + g + b) / 3 for _, _, r, g, b in image.pixels(box))
    background = levels[len(levels) // 2]
    return {(x, y) for x, y, r, g, b in image.pixels(box) if (r + g + b) / 3 > background + lift}


def ink_without_match(ink, other):
    """The pixels of `ink` with no pixel of `other` on them or beside them in their row."""
    return [(x, y) for x, y in ink if not any((x + dx, y) in other for dx in (-1, 0, 1))]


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
            # The cursor there covers the end of the label: the texts are
            # compared with the pointer clear of them all.
            game.move(*s.ndc_to_screen(0, 0))
            shots[build + "-away"] = s.shot("menu-pointer-away")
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
    # The two font engines put the edges of the letters a pixel apart here
    # and there, so the text rows are compared by their ink: the pixels
    # clearly lighter than the row's background, each of which must have ink
    # beside it or on it in the other picture. Measured, at most 6 pixels of
    # a row have none; "Scores" drawn as "Scorez" leaves 20.
    for box in texts:
        a, b = text_ink(shots["linux-away"], box), text_ink(shots["windows-away"], box)
        lone = (len(ink_without_match(a, b)), len(ink_without_match(b, a)))
        log("  text row %r: %d and %d ink pixels of %d without a match" % (box, lone[0], lone[1], len(a)))
        check(a and max(lone) <= 12, "the text row %r differs between the builds (%d and %d of %d ink pixels without a match)"
              % (box, lone[0], lone[1], len(a)))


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
        opened = s.wait_shot("scores-panel", lambda image: image.mean(panel)[0] > menu.mean(panel)[0] + 25, limit=10)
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
        pointer = s.pointer()
        again = s.wait_shot("menu-again", lambda image: menu_share(s, image, picture, pointer) >= 0.9, limit=10)
        check_menu_shown(s, again, picture, pointer, "after the second Escape")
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
        s.x.drain_frames()
        s.x.move_pointer(5, 5)
        game.frames(3)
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
    """Without a display: one line on standard error and a non-zero exit of
    the game's own, with no window to wait for (the limit is for a game that
    would wait for good; a cold Wine takes seconds to start at all)."""
    with Session(args, "no_display") as s:
        start = time.monotonic()
        game = s.start(unset=("DISPLAY", "WAYLAND_DISPLAY"))
        try:
            code = game.proc.wait(30.0)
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
    instead of drawing; hidden mid-play it lost the focus, so shown again it
    draws its menu, and Escape plays on with the paddle where it was."""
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
        check_menu_shown(s, s.shot("shown-again"), MenuPicture(s), s.pointer(), "shown again")
        if not s.wm:
            # Unmapped, the window lost the keyboard, and with no window
            # manager nothing gives it back.
            s.xdotool("windowfocus", window.id)
        game.escape()
        check_paddle_at(s, s.shot("escape-after-shown"), s.width // 2, "after Escape")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


# The Windows build's own: its command line, its folders and its installer.

def wine_env(s):
    env = s.env()
    env.update(WINEPREFIX=s.args.wine_prefix, WINEDEBUG="-all")
    return env


def wine_wait(s):
    """Waits until every program in the prefix has ended (an installer's or an
    uninstaller's child included)."""
    wineserver = os.path.join(os.path.dirname(os.path.realpath(s.args.wine)), "wineserver")
    subprocess.run([wineserver, "-w"], env=wine_env(s), timeout=120)


def player_folder(args):
    """%LOCALAPPDATA%\\Quorvex of the prefix's user, emptied."""
    users = [u for u in glob.glob(os.path.join(args.wine_prefix, "drive_c", "users", "*", "AppData", "Local"))
             if os.sep + "Public" + os.sep not in u]
    check(len(users) == 1, "expected one user's AppData\\Local in the Wine prefix, found %r" % users)
    folder = os.path.join(users[0], "Quorvex")
    shutil.rmtree(folder, ignore_errors=True)
    return folder


def write_player_file(folder, rel, data):
    path = os.path.join(folder, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(data)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def player_level(folder):
    """A one-brick first level of the player's own, under the shipped name in their folder."""
    write_player_file(folder, "Levels/Level_01.lvl", level_text([(0.0, -0.3, 1, 0)]))


def windows_help(args):
    """--help and --version print the Windows folders and the replay options
    where the output is redirected; a wrong option goes to standard error;
    with no output to print to, the help shows in a box."""
    with Session(args, "windows_help") as s:
        def run(*words):
            return subprocess.run([args.wine, s.program] + list(words), cwd=s.folder, env=wine_env(s),
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)

        shown = run("--help")
        check(shown.returncode == 0, "--help ended with code %d" % shown.returncode)
        for words in ("%LOCALAPPDATA%\\Quorvex", "Program Files", "README.txt", "Levels\\Level_01.lvl",
                      "--record FILE", "--replay FILE", "--verify-replay FILE"):
            check(words in shown.stdout, "--help does not say %r:\n%s" % (words, shown.stdout))
        for words in ("XDG_DATA_HOME", ".local/share", "quorvex(6)"):
            check(words not in shown.stdout, "--help says the Linux %r:\n%s" % (words, shown.stdout))
        version = run("--version")
        check(version.returncode == 0 and version.stdout.startswith("Quorvex 1.") and "MIT License" in version.stdout,
              "--version: code %d, %r" % (version.returncode, version.stdout))
        wrong = run("--bogus")
        check(wrong.returncode == 2 and wrong.stdout == "" and "unknown option '--bogus'" in wrong.stderr,
              "--bogus: code %d, out %r, err %r" % (wrong.returncode, wrong.stdout, wrong.stderr))

        # Started as Explorer or a shortcut starts it (start.exe passes no
        # standard handles on to a window program): nowhere to print.
        out = os.path.join(s.shots, "boxed-stdout.txt")
        with open(out, "w") as f:
            proc = subprocess.Popen([args.wine, "start", "/wait", s.program, "--help"], cwd=s.folder,
                                    env=wine_env(s), stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 30
            while not s.windows("Quorvex"):
                check(proc.poll() is None, "with nowhere to print, --help ended (code %s) without a box"
                      % proc.returncode)
                check(time.monotonic() < deadline, "no box titled Quorvex within 30 s")
                time.sleep(0.05)
            box = s.windows("Quorvex")[0]
            # Once the box has drawn its text, which fills it down to the
            # button, Enter presses OK.
            while True:
                image = s.shot("help-box", whole=True)
                region = (box.x, box.y, box.x + box.width, box.y + box.height)
                if sum(1 for _x, _y, r, g, b in image.pixels(region) if r + g + b < 200) > 500:
                    break
                check(time.monotonic() < deadline, "the box drew no text within 30 s")
                time.sleep(0.1)
            s.xdotool("windowfocus", box.id)
            s.xdotool("key", "Return")
            check(proc.wait(20) == 0, "after its box --help ended with code %s" % proc.returncode)
            check(read_file(out) == b"", "the boxed help was printed too: %r" % read_file(out))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()


def windows_readonly_folder(args):
    """A game folder that cannot be written (a read-only mount of the
    unpacked ZIP): Video.ini and Scores.ini are copied into
    %LOCALAPPDATA%\\Quorvex, the player's first level there is played
    instead of the shipped one, "Exit" saves the totals there, and the
    game folder is left as it was."""
    profile = player_folder(args)
    with Session(args, "windows_readonly_folder", video=(800, 600)) as s:
        s.write("Scores.ini", "100 3")
        s.use_tones()
        shutil.copy2(args.openal_recorder, s.path("OpenAL32.dll"))
        player_level(profile)
        shipped = {rel: s.read(rel) for rel in ("Video.ini", "Scores.ini", "Levels/Level_01.lvl")}
        subprocess.run(["mount", "--bind", s.folder, s.folder], check=True, timeout=20)
        try:
            subprocess.run(["mount", "-o", "remount,bind,ro", s.folder], check=True, timeout=20)
            check(subprocess.run(["touch", s.path("probe")], stderr=subprocess.DEVNULL).returncode != 0,
                  "the read-only mount of the game folder can be written")
            game = s.start()
            game.wait_window()
            check(read_file(os.path.join(profile, "Video.ini")) == shipped["Video.ini"],
                  "Video.ini was not copied into the player's folder")
            points = break_brick_for_totals(s, game)
            game.escape()
            game.press(*button_centre(s, "Exit"), ends_game=True)
            code = game.wait_exit()
            check(code == 0, "\"Exit\" ended the game with code %d:\n%s" % (code, game.stderr()))
            want = ("%d %d" % (100 + points, 4)).encode()
            saved = read_file(os.path.join(profile, "Scores.ini"))
            check(saved == want, "the player's Scores.ini holds %r, expected %r" % (saved, want))
            for rel, data in shipped.items():
                check(s.read(rel) == data, "the game folder's %s changed" % rel)
            check(not os.path.exists(os.path.join(profile, "Setting.ini")),
                  "Setting.ini was copied into the player's folder")
        finally:
            subprocess.run(["umount", "-l", s.folder], timeout=20)


def windows_installer(args):
    """The installer's /S puts the game into Program Files with a Start-menu
    shortcut and an "Apps & features" entry; the installed game plays and
    saves its totals in the player's profile, and its recorded run verifies
    in an unpacked ZIP of the same files; the uninstaller's /S removes
    the program, the shortcut and the entry and keeps the player's folder."""
    check(args.installer, "no --installer given")
    profile = player_folder(args)
    drive = os.path.join(args.wine_prefix, "drive_c")
    installed = os.path.join(drive, "Program Files", "Quorvex")
    shortcut = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Quorvex.lnk")
    key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvex"
    with Session(args, "windows_installer", video=(800, 600)) as s:
        def wine(*words):
            result = subprocess.run([args.wine] + list(words), env=wine_env(s), stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=120)
            wine_wait(s)
            return result

        shutil.rmtree(installed, ignore_errors=True)
        check(wine(args.installer, "/S").returncode == 0, "the installer's /S failed")
        for rel in ("quorvex.exe", "uninstall.exe", "Setting.ini", "Video.ini", "Scores.ini", "README.txt",
                    "Levels/Level_01.lvl"):
            check(os.path.isfile(os.path.join(installed, rel)), "%s is not installed" % rel)
        check(os.path.isfile(shortcut), "no Start-menu shortcut at %s" % shortcut)
        entry = wine("reg", "query", key).stdout
        for name, value in (("DisplayName", "Quorvex"), ("DisplayVersion", "1.0"), ("Publisher", "Quorvex developers"),
                            ("DisplayIcon", "C:\\Program Files\\Quorvex\\quorvex.exe,0"),
                            ("UninstallString", "\"C:\\Program Files\\Quorvex\\uninstall.exe\"")):
            check(any(line.split() and line.split()[0] == name and line.rstrip().endswith(value)
                      for line in entry.splitlines()),
                  "the uninstall entry has no %s %r:\n%s" % (name, value, entry))

        # The installed game, started in its folder as the shortcut does.
        s.folder = installed
        s.use_tones()
        player_level(profile)
        replay = os.path.join(s.tmp, "installed.replay")
        game = s.start(arguments=["--record", replay])
        game.wait_window()
        s.shot("installed-menu")
        points = break_brick_for_totals(s, game)
        game.escape()
        game.press(*button_centre(s, "Exit"), ends_game=True)
        code = game.wait_exit()
        check(code == 0, "\"Exit\" ended the installed game with code %d:\n%s" % (code, game.stderr()))
        want = ("%d %d" % (points, 1)).encode()
        saved = read_file(os.path.join(profile, "Scores.ini"))
        check(saved == want, "the player's Scores.ini holds %r, expected %r" % (saved, want))
        check(read_file(os.path.join(installed, "Scores.ini")) == read_file(os.path.join(args.game_dir, "Scores.ini")),
              "the installed Scores.ini changed")
        os.remove(os.path.join(installed, "OpenAL32.dll"))  # the test's recorder, not the program's

        # Its run, played on files of two folders, verifies in an unpacked
        # ZIP that holds the same files in one.
        s.folder = os.path.join(s.tmp, "game")
        s.use_tones()
        for rel in ("Video.ini", "Levels/Level_01.lvl"):
            shutil.copyfile(os.path.join(profile, rel), s.path(rel))
        code, said = verify_replay(s, replay)
        check(code == 0 and said.startswith("replay ok: "), "the installed game's run does not verify in the "
              "unpacked folder: %d, %r" % (code, said))
        s.folder = installed

        uninstaller = os.path.join(installed, "uninstall.exe")
        check(wine(uninstaller, "/S").returncode == 0, "the uninstaller's /S failed")
        check(not os.path.exists(installed), "the program's folder is still there: %r"
              % (os.listdir(installed) if os.path.isdir(installed) else installed))
        check(not os.path.exists(shortcut), "the Start-menu shortcut is still there")
        check(wine("reg", "query", key).returncode != 0, "the uninstall entry is still there")
        check(read_file(os.path.join(profile, "Scores.ini")) == want, "the uninstaller touched the player's totals")


def folder_state(s):
    """Every file of the game folder with its bytes, links as their targets;
    but the recording OpenAL32.dll, which the harness puts beside the Windows game."""
    state = {}
    for root, _, files in os.walk(s.folder):
        for name in files:
            full = os.path.join(root, name)
            rel = os.path.relpath(full, s.folder)
            if rel != "OpenAL32.dll":
                state[rel] = os.readlink(full) if os.path.islink(full) else open(full, "rb").read()
    return state


def level_file(args):
    """--level FILE from outside the game folder: FILE is the first level of
    "New game", the list's second level follows it, and the folder is left as
    it was; a FILE that cannot be opened is said in a box and the folder's own
    first level is played."""
    brick = (0.0, -0.3, 1, 0)
    own = [(-0.5, 0.5, 1, 0), (0.5, 0.5, 1, 0)]
    with Session(args, "level_file", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([own, [(0.0, 0.6, 1, 0)]])
        elsewhere = os.path.join(s.tmp, "my levels")
        os.makedirs(elsewhere)
        mine = os.path.join(elsewhere, "Mine.lvl")
        with open(mine, "w") as f:
            f.write(level_text([brick]))
        before = folder_state(s)
        game = s.start(arguments=["--level", mine])
        game.wait_window()
        resting, _ = play_one_brick(s, game, brick)
        for x, y, _, _ in own:
            check(grey_share(resting, brick_box(resting, x, y)) > 0.95,
                  "the folder's own first level is drawn at (%g, %g)" % (x, y))
        check(not game.messages(), "messages: %r" % game.messages())
        game.press()
        next_level = s.shot("next-level")
        check_caption(next_level, PLAY_CAPTION, "Level 2", None, "the level after the file's")
        check(grey_share(next_level, brick_box(next_level, 0.0, 0.6)) < 0.3,
              "the list's second level is not drawn after the file's")
        game.kill()
        after = folder_state(s)
        # The finished level's points are saved, as after any level; nothing
        # else of the folder changes.
        totals = [int(t) for t in after.get("Scores.ini", b"").split()[:2]]
        check(len(totals) == 2 and totals[0] > 0 and totals[1] == 1,
              "the finished level's run is not in Scores.ini: %r" % after.get("Scores.ini"))
        saved = ("Scores.ini", "Scores.ini.lock")
        changed = sorted(name for name in set(before) | set(after)
                         if name not in saved and before.get(name) != after.get(name))
        check(not changed, "the game folder changed: %s" % ", ".join(changed))

    # A session of its own: a Wine game killed leaves its server's desktop
    # in no state for another game's box.
    with Session(args, "level_file_missing", video=(800, 600)) as s:
        s.use_levels([own, [(0.0, 0.6, 1, 0)]])
        missing = os.path.join(s.tmp, "my levels", "Missing.lvl")
        game = s.start(arguments=["--level", missing])
        # Windows names the file in full, as the game took it before entering its folder.
        named = "Z:" + missing.replace("/", "\\") if args.wine else missing
        text = "The level file %s cannot be played: it cannot be opened." % named
        box = s.wait_box("Error")
        deadline = time.monotonic() + 5
        while not any(m.startswith("Error: " + text) for m in game.messages()):
            check(time.monotonic() < deadline, "standard error lacks %r: %r" % (text, game.messages()))
            time.sleep(0.05)
        s.press_ok(box, "box-error")
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        own_level = s.shot("own-level")
        for x, y, _, _ in own:
            check(grey_share(own_level, brick_box(own_level, x, y)) < 0.3,
                  "after the box the folder's first level is not drawn at (%g, %g)" % (x, y))


def tap_key(s, game, keysym):
    """One press of a key, held over a few frames."""
    s.x.drain_frames()
    s.x.key(keysym, True)
    try:
        game.frames(3)
    finally:
        s.x.key(keysym, False)
    game.frames(3)


def hold_key_until_still(s, game, keysym, what):
    """Holds the key until the paddle stands still with it still down; returns that shot."""
    return hold_until_still(s, game, lambda down: s.x.key(keysym, down), what)


def check_paddle_like_pointer(s, game, keys_shot, pointer_x, what):
    """The paddle the keys left stands where the pointer at pointer_x puts it:
    moving the pointer there hands the paddle to the mouse without a jump."""
    band = paddle_band(s)
    game.move(pointer_x, s.height // 2)
    mouse_shot = s.shot(what.replace(" ", "-") + "-pointer")
    expected = min(max(paddle_pixel_x(s, pointer_x), 60), s.width - 60)
    shift = paddle_shift(keys_shot, mouse_shot, band, expected)
    check(abs(shift) <= 2, "%s: the keys left the paddle %d pixels from where the pointer at %d puts it"
          % (what, -shift, pointer_x))


def keyboard_steers(args):
    """The arrow keys move the paddle across and stop at the ends of the
    mouse's travel; the mouse takes over at its first motion; Space launches
    the ball and the brick above breaks."""
    # Straight above the paddle at the left end of its travel.
    brick = (-0.85, -0.3, 1, 0)
    with Session(args, "keyboard_steers", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[brick], [(0.0, 0.6, 1, 0)]])
        game = s.start()
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        middle = (s.width // 2, s.height // 2)
        game.move(*middle)
        start = s.shot("middle")
        check_paddle_at(s, start, middle[0], "before any key")
        band = paddle_band(s)
        s.x.drain_frames()
        s.x.key("Right", True)
        try:
            game.frames(6)
            moving = s.shot("right-moving")
        finally:
            s.x.key("Right", False)
        game.frames(3)
        shift = paddle_shift(start, moving, band, paddle_pixel_x(s, middle[0]))
        check(shift > 0, "holding Right did not move the paddle right (%d pixels)" % shift)
        check(s.pointer() == middle, "the keys moved the pointer to %r" % (s.pointer(),))
        right = hold_key_until_still(s, game, "Right", "right-end")
        check_paddle_like_pointer(s, game, right, s.width, "right end")
        left = hold_key_until_still(s, game, "Left", "left-end")
        check_paddle_like_pointer(s, game, left, 0, "left end")
        # A and D steer as the arrows do, and from where the mouse put it.
        game.move(*middle)
        centred = s.shot("middle-again")
        check_paddle_at(s, centred, middle[0], "the pointer back in the middle")
        s.x.drain_frames()
        s.x.key("a", True)
        try:
            game.frames(6)
        finally:
            s.x.key("a", False)
        game.frames(3)
        shift = paddle_shift(centred, s.shot("a-held"), band, paddle_pixel_x(s, middle[0]))
        check(shift < 0, "holding A did not move the paddle left (%d pixels)" % shift)
        hold_key_until_still(s, game, "Left", "left-end-again")
        mark = game.sound_mark()
        tap_key(s, game, "space")
        deadline = time.monotonic() + 15
        while True:
            heard = game.tones_since(mark)
            if heard[BRICK_DESTROYED] and (heard[LEVEL_DONE_A] or heard[LEVEL_DONE_B]):
                break
            check(time.monotonic() < deadline, "within 15 s of Space the brick did not break with its sounds")
            time.sleep(0.3)
        # The sounds come with the step that breaks the brick; its frame may
        # be presented a little later.
        broken = s.wait_shot("broken", lambda image: caption_lines(image, PLAY_CAPTION)[1] is not None)
        check_caption(broken, PLAY_CAPTION, "Level 1 complete", "Click to go on", "after Space")
        tap_key(s, game, "space")
        next_level = s.wait_shot("next-level", lambda image: caption_lines(image, PLAY_CAPTION)[1] is None)
        check_caption(next_level, PLAY_CAPTION, "Level 2", None, "Space on a finished level")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def caption_width(image, area, what):
    head, _ = caption_lines(image, area)
    check(head is not None, "%s: no caption" % what)
    return head[1] - head[0] + 1


def break_brick_silently(s, game, brick, what):
    """Launches with a click and waits until the brick is gone; nothing may be heard."""
    game.move(s.width // 2, s.height // 2)
    mark = game.sound_mark()
    game.press()
    box = brick_box(s.shot(what + "-launched"), brick[0], brick[1])
    deadline = time.monotonic() + 15
    while True:
        shot = s.shot(what + "-flying")
        if grey_share(shot, box) > 0.95 and caption_lines(shot, PLAY_CAPTION)[0]:
            break
        check(time.monotonic() < deadline, "%s: the brick did not break within 15 s" % what)
        time.sleep(0.3)
    game.frames(20)  # past the sounds' start, were any made
    check(not game.heard_anything(mark), "%s: sound was heard with the sound off" % what)


def mute_key(args):
    """M turns all sound off, says so, and Options.ini keeps it for the next
    start; a second M brings the sound back."""
    brick = (0.0, -0.3, 1, 0)
    with Session(args, "mute_key", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[brick], [brick]])
        game = s.start()
        game.wait_window()
        tap_key(s, game, "m")
        menu_off = s.shot("menu-sound-off")
        check_caption(menu_off, GAME_OVER_CAPTION, "Sound off", None, "M over the menu")
        off_width = caption_width(menu_off, GAME_OVER_CAPTION, "M over the menu")
        check(s.read("Options.ini") == b"Sound off\n", "Options.ini holds %r after M" % s.read("Options.ini"))
        game.press(*button_centre(s, "New game"))
        break_brick_silently(s, game, brick, "muted")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")

        game = s.start()
        game.wait_window()
        check_no_caption(s.shot("restarted"), GAME_OVER_CAPTION, "the next start")
        game.press(*button_centre(s, "New game"))
        break_brick_silently(s, game, brick, "muted-after-restart")
        tap_key(s, game, "m")
        play_on = s.shot("play-sound-on")
        check_caption(play_on, PLAY_CAPTION, "Sound on", None, "M in play")
        on_width = caption_width(play_on, PLAY_CAPTION, "M in play")
        want = LARGE_ADVANCE[s.width]
        check(abs(off_width - on_width - want) <= 3, "\"Sound off\" is %d pixels wide and \"Sound on\" %d: "
              "they do not differ by one letter" % (off_width, on_width))
        check(s.read("Options.ini") == b"Sound on\n", "Options.ini holds %r after the second M" % s.read("Options.ini"))
        deadline = time.monotonic() + 5
        while True:
            done = s.shot("level-done")
            head, _ = caption_lines(done, PLAY_CAPTION)
            if head and head[1] - head[0] + 1 > on_width + 2 * want:
                break
            check(time.monotonic() < deadline, "the \"Sound on\" caption did not give way within 5 s")
            time.sleep(0.2)
        # The headline alone: a star beside the small second line can stretch its measure.
        width = len("Level 1 complete") * want
        check(width - 2 * want <= head[1] - head[0] + 1 <= width,
              "after the sound caption the headline is %d pixels wide, not \"Level 1 complete\"" % (head[1] - head[0] + 1))
        game.press()
        mark = game.sound_mark()
        game.press()
        heard = game.wait_tones([BRICK_HIT, BRICK_DESTROYED], mark, limit=15)
        check(heard[BRICK_HIT] and heard[BRICK_DESTROYED], "with the sound on again the brick broke unheard")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


# SDL's button numbers of the virtual pad.
PAD_A, PAD_START, PAD_LEFT, PAD_RIGHT = 0, 6, 13, 14


class VirtualPad:
    """The pad the virtual-pad library plugs into the game, moved through its FIFO."""

    def __init__(self, s):
        check(s.args.virtual_pad, "the gamepad scenario needs --virtual-pad")
        self.path = os.path.join(s.tmp, "pad")
        os.mkfifo(self.path)
        self.env = {"LD_PRELOAD": os.path.abspath(s.args.virtual_pad), "QUORVEX_VIRTUAL_PAD": self.path}
        self.fifo = None

    def send(self, line):
        deadline = time.monotonic() + 10
        while self.fifo is None:
            # The game opens its end as soon as its pad is plugged in.
            try:
                self.fifo = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as error:
                check(error.errno == errno.ENXIO, "the pad's FIFO: %s" % error)
                check(time.monotonic() < deadline, "the game plugged in no virtual pad within 10 s")
                time.sleep(0.05)
        os.write(self.fifo, (line + "\n").encode())

    def button(self, index):
        return lambda down: self.send("button %d %d" % (index, 1 if down else 0))

    def stick(self, x):
        return lambda down: self.send("axis 0 %d" % (x if down else 0))

    def tap(self, game, index):
        game.session.x.drain_frames()
        self.button(index)(True)
        game.frames(3)
        self.button(index)(False)
        game.frames(3)


def hold_until_still(s, game, press, what, limit=10):
    """Holds a control (press(True), press(False)) until the paddle stands
    still in three shots running; returns the last of them."""
    band = paddle_band(s)
    s.x.drain_frames()
    press(True)
    try:
        previous, still = s.shot(what + "-held"), 0
        deadline = time.monotonic() + limit
        while still < 3:
            check(time.monotonic() < deadline, "%s: the paddle did not come to a stop within %g s" % (what, limit))
            game.frames(5)
            now = s.shot(what + "-held")
            still = still + 1 if not changed_pixels(previous, now, band) else 0
            previous = now
        return previous
    finally:
        press(False)
        game.frames(3)


def gamepad(args):
    """A gamepad (SDL's virtual one): A over "New game" starts, the D-pad
    and the stick steer to the ends of the mouse's travel, A launches and
    the brick breaks, Start opens and closes the menu."""
    brick = (-0.85, -0.3, 1, 0)
    with Session(args, "gamepad", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[brick], [(0.0, 0.6, 1, 0)]])
        pad = VirtualPad(s)
        game = s.start(env=pad.env)
        game.wait_window()
        picture = MenuPicture(s)
        game.move(*button_centre(s, "New game"))
        pad.tap(game, PAD_A)
        check(hud_lives(s.shot("started")), "A over \"New game\" did not start a game")
        game.move(s.width // 2, s.height // 2)
        right = hold_until_still(s, game, pad.button(PAD_RIGHT), "d-pad-right")
        check_paddle_like_pointer(s, game, right, s.width, "d-pad right end")
        left = hold_until_still(s, game, pad.stick(-30000), "stick-left")
        check_paddle_like_pointer(s, game, left, 0, "stick left end")
        hold_until_still(s, game, pad.stick(30000), "stick-right")
        hold_until_still(s, game, pad.button(PAD_LEFT), "d-pad-left")
        mark = game.sound_mark()
        pad.tap(game, PAD_A)
        heard = game.wait_tones([BRICK_DESTROYED], mark, limit=15)
        check(heard[BRICK_DESTROYED], "within 15 s of A the brick did not break")
        game.frames(25)  # past the 20 frames between two toggles
        pad.tap(game, PAD_START)
        check(picture.match(s.shot("start-menu"), skip=[cursor_box(s, s.pointer())]) >= 0.9,
              "Start did not open the menu")
        game.frames(25)
        pad.tap(game, PAD_START)
        shot = s.shot("start-resumed")
        check(hud_lives(shot) and hud_bricks(shot), "Start again did not close the menu")


def paused_ball(args):
    """The game stopped for six seconds (SIGSTOP, SIGCONT: a suspended machine,
    a debugger) while the ball falls onto the paddle standing under it: the
    pause plays as one short step, the ball bounces and no life is lost."""
    with Session(args, "paused_ball", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[(-0.5, 0.6, 1, 0), (0.5, 0.6, 1, 0)]])
        game = s.start()
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        lives = hud_lives(s.shot("new-game"))
        mark = game.sound_mark()
        game.press()  # straight up from the paddle's centre to the top wall and back
        heard = game.wait_tones([BOUNCE], mark, limit=10, settle=0)
        check(heard[BOUNCE], "no bounce off the top wall")
        # The ball now falls for about three seconds onto the paddle.
        game.proc.send_signal(signal.SIGSTOP)
        try:
            deadline = time.monotonic() + 5
            while game.state() != "T":
                check(time.monotonic() < deadline, "the game did not stop on SIGSTOP")
                time.sleep(0.001)
            time.sleep(6.0)  # the length of the pause is what is tested
        finally:
            game.proc.send_signal(signal.SIGCONT)
        mark = game.sound_mark()
        heard = game.wait_tones([BOUNCE], mark, limit=10, settle=0.5)
        check(heard[BOUNCE], "no bounce off the paddle after the pause")
        check(not (heard[BALL_LOST_A] or heard[BALL_LOST_B]), "the ball was lost after the pause")
        shot = s.shot("after-pause")
        check(glyphs_alike(hud_lives(shot), lives), "the lives shown changed after the pause")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def startup_long_name(args):
    """A picture's name over 255 characters in Setting.ini: that slot fails
    with the reader's box naming it, and every later picture keeps its slot
    (the menu background is the last)."""
    with Session(args, "startup_long_name", video=(800, 600)) as s:
        manifest = s.manifest()
        name = "Textures/" + "n" * 291
        manifest.textures[2] = name
        s.write("Setting.ini", manifest.text())
        game = s.start()
        expect_box(s, game, "Error", "Failed to open DIB file %s." % name,
                   "Failed to open DIB file %s. The name is longer than 255 characters." % name)
        game.wait_window()
        away = s.ndc_to_screen(0.7, 0.3)
        game.move(*away)
        check_menu_shown(s, s.shot("menu"), MenuPicture(s), away, "with a long picture name")
        check(len(game.messages()) == 1, "more than one box: %r" % game.messages())
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def startup_huge_count(args):
    """A picture count of 2147483648 runs the pictures on through every later
    name: one box names the count, the faults that follow are only counted."""
    with Session(args, "startup_huge_count", video=(800, 600)) as s:
        lines = s.read("Setting.ini").decode().split("\n")
        lines[0] = "2147483648"
        s.write("Setting.ini", "\n".join(lines))
        game = s.start()
        first = "Setting.ini lists 2147483648 pictures; the game has room for 63."
        expect_box(s, game, "Error", first)
        game.wait_window()
        check(game.messages() == ["Error: " + first], "more than one box: %r" % game.messages())
        check("more faults in Setting.ini." in game.stderr(), "the box does not count the other faults")
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def long_path(args):
    """The game folder at a path over 260 characters: the game plays there
    and no file is said to be missing. Windows too: the program declares that
    it takes long paths, and enters its own folder by its full name (Wine
    starts it elsewhere, as it cannot start it there)."""
    with Session(args, "long_path", video=(800, 600)) as s:
        deep = os.path.join(s.tmp, "a" * 120, "b" * 120, "game")
        os.makedirs(os.path.dirname(deep))
        os.rename(s.folder, deep)
        s.folder = deep
        game = s.start()
        game.wait_window()
        away = s.ndc_to_screen(0.7, 0.3)
        game.move(*away)
        check_menu_shown(s, s.shot("menu"), MenuPicture(s), away, "in a deep folder")
        check(game.messages() == [], "messages: %r" % game.messages())
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def focus_lost(args):
    """Another window takes the focus while the ball flies: the menu opens at
    once, nothing moves while the pointer is away (no life is lost), the
    focus coming back leaves the menu up, and Escape plays on."""
    with Session(args, "focus_lost", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([MID_LEVEL])
        game = s.start()
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        lives = hud_lives(s.shot("resting"))
        game.press()
        other = subprocess.Popen(["xmessage", "-name", "notification", "-geometry", "+0+0", "A notification"],
                                 env=s.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 10
            while not s.windows("notification"):
                check(time.monotonic() < deadline, "the other window did not show")
                time.sleep(0.05)
            if not s.wm or args.wine:
                s.xdotool("windowfocus", s.windows("notification")[0].id)
            # The game learns of the focus change when it reads its messages,
            # which on a busy machine can be a few frames later: until then
            # the pointer is still its own.
            picture = MenuPicture(s)
            pointer = s.pointer()
            s.wait_shot("menu-opened", lambda image: menu_share(s, image, picture, pointer) >= 0.9)
            # Where the paddle would lose the ball, had the game played on.
            s.x.drain_frames()
            s.move_pointer(5, s.height - 5)
            game.frames(120)
            check_menu_shown(s, s.shot("focus-lost"), picture, s.pointer(), "with the focus elsewhere")
            s.xdotool("windowactivate" if s.wm else "windowfocus", game.window.id)
            if args.wine:
                # Wine gives its window the keys back at a click (here on no button).
                game.press(*s.ndc_to_screen(0.0, 0.2))
            game.frames(30)
            check_menu_shown(s, s.shot("focus-back"), picture, s.pointer(), "with the focus back")
            game.escape()
            back = s.shot("playing-again")
            check(glyphs_alike(hud_lives(back), lives), "a life was lost while the game had no focus")
            check_paddle_at(s, back, s.width // 2, "after Escape")
        finally:
            other.kill()
            other.wait()
        game.stop()
        check(game.wait_exit() == 0, "the game did not end with code 0 when stopped")


def kill_after_level(args):
    """A finished level's points are on disk when its sound plays: a SIGKILL
    then (a crash, a power cut) keeps them."""
    with Session(args, "kill_after_level", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([[(0.0, -0.3, 1, 0)], [(0.0, 0.6, 1, 0)]])
        s.write("Scores.ini", "100 3")
        game = s.start()
        game.wait_window()
        game.press(*button_centre(s, "New game"))
        game.move(s.width // 2, s.height // 2)
        mark = game.sound_mark()
        game.press()
        deadline = time.monotonic() + 15
        while True:
            heard = game.tones_since(mark)
            if heard[LEVEL_DONE_A] or heard[LEVEL_DONE_B]:
                break
            check(time.monotonic() < deadline, "the level was not finished within 15 s of the launch")
            time.sleep(0.05)
        game.kill()
        check(s.read("Scores.ini") in MID_LEVEL_SAVED,
              "after the kill Scores.ini holds %r, expected the finished level in it" % s.read("Scores.ini"))


def full_disk_exit(args):
    """The game folder on a full disk (a small tmpfs): "Exit" says there is
    no space left and the game stays in its menu; with room made, "Exit"
    again saves the run and ends the game."""
    with Session(args, "full_disk_exit", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([MID_LEVEL])
        s.write("Scores.ini", "100 3")
        disk = os.path.join(s.tmp, "disk")
        os.makedirs(disk)
        size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(s.folder) for f in fs)
        check(subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % (size + (1 << 20)), "tmpfs", disk]).returncode == 0,
              "cannot mount a tmpfs (the scenario needs root)")
        try:
            shutil.copytree(s.folder, os.path.join(disk, "game"), symlinks=True)
            s.folder = os.path.join(disk, "game")
            game = s.start()
            game.wait_window()
            # Fill what is left (once the game has started: Wine's run puts
            # a file beside it): the next block written fails.
            with open(s.path("filler"), "wb") as f:
                try:
                    while True:
                        f.write(b"\0" * 65536)
                        f.flush()
                except OSError:
                    pass
            break_brick_mid_level(s, game)
            game.escape()
            # The box opens while the button is down, and no frame is drawn under it.
            game.press(*button_centre(s, "Exit"), ends_game=True)
            box = s.wait_box("Error")
            s.press_ok(box)
            check(game.running(), "the game ended although its run could not be saved")
            check(any("no space left" in m for m in game.messages()), "messages: %r" % game.messages())
            game.frames(5)
            check_menu_shown(s, s.shot("menu-after-failed-exit"), MenuPicture(s), s.pointer(), "after the failed save")
            check(s.read("Scores.ini") == b"100 3", "the failed save changed Scores.ini to %r" % s.read("Scores.ini"))
            os.remove(s.path("filler"))
            game.press(*button_centre(s, "Exit"), ends_game=True)
            check(game.wait_exit() == 0, "the second \"Exit\" did not end the game with code 0")
            check(s.read("Scores.ini") in MID_LEVEL_SAVED, "Scores.ini holds %r after room was made" % s.read("Scores.ini"))
        finally:
            if s.game:
                s.game.kill()
            subprocess.run(["umount", "-l", disk])


def scores_not_totals(args):
    """A Scores.ini that holds no totals is named at start-up, the game plays
    on, and "Exit" leaves the file as it was."""
    with Session(args, "scores_not_totals", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([MID_LEVEL])
        for contents in ("1,500 20", "score=100 bricks=5"):
            s.write("Scores.ini", contents)
            game = s.start()
            box = s.wait_box("Error")
            s.press_ok(box)
            check(any("does not hold two totals" in m and contents in m for m in game.messages()),
                  "messages: %r" % game.messages())
            game.wait_window()
            break_brick_mid_level(s, game)
            game.escape()
            game.press(*button_centre(s, "Exit"), ends_game=True)
            check(game.wait_exit() == 0, "\"Exit\" did not end the game with code 0")
            check(s.read("Scores.ini") == contents.encode(), "Scores.ini changed to %r" % s.read("Scores.ini"))


def stderr_closed_pipe(args):
    """Standard error on a pipe nobody reads any more (a closed log, "| head"):
    the lines the game writes there fail, and the game plays and saves on."""
    with Session(args, "stderr_closed_pipe", video=(800, 600)) as s:
        s.use_tones()
        s.use_levels([MID_LEVEL])
        # A missing Scores.ini makes the game write to standard error at once.
        s.remove("Scores.ini")
        game = s.start(stderr_pipe_closed=True)
        box = s.wait_box("Error")
        s.press_ok(box)
        game.wait_window()
        break_brick_mid_level(s, game)
        game.escape()
        game.press(*button_centre(s, "Exit"), ends_game=True)
        check(game.wait_exit() == 0, "the game did not end with code 0")
        check(s.read("Scores.ini") in (b"5 1", b"15 1"), "Scores.ini holds %r" % s.read("Scores.ini"))


def focus_click(args):
    """A press that reaches the game together with a change of focus still
    acts: with the game stopped the focus leaves its window and comes back,
    and the left button goes down on "Exit"; once running again it ends."""
    with Session(args, "focus_click", video=(800, 600)) as s:
        s.write("Scores.ini", "100 3")
        game = s.start()
        game.wait_window()
        game.move(*button_centre(s, "Exit"))

        def focus_away_and_press(display):
            display.focus(display.root)
            display.sync()
            display.focus(game.window.id)
            display.button(True)

        try:
            game.between_frames(focus_away_and_press)
            code = game.wait_exit(limit=30)
        finally:
            s.x.button(False)
        check(code == 0, "\"Exit\" ended the game with code %d" % code)
        check(s.read("Scores.ini") == b"100 3", "Scores.ini holds %r, expected \"100 3\"" % s.read("Scores.ini"))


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


REPLAY_BRICK = (0.0, -0.3, 1, 0)


def record_run(s):
    """Records a short real run with --record: New game, a launch, the one
    brick broken, Escape, "Exit". The replay's path and its lines."""
    s.use_tones()
    s.use_levels([[REPLAY_BRICK], [(0.0, 0.6, 1, 0)]])
    replay = os.path.join(s.tmp, "run.replay")
    game = s.start(arguments=["--record", replay])
    game.wait_window()
    play_one_brick(s, game, REPLAY_BRICK)
    game.escape()
    game.press(*button_centre(s, "Exit"), ends_game=True)
    check(game.wait_exit() == 0, "the recorded game did not end with code 0")
    with open(replay) as f:
        return replay, f.read().split("\n")


def verify_replay(s, replay, cwd=None):
    """Runs --verify-replay on `replay` in the session's game folder (started
    in `cwd` when given), with no display: its exit code and what it printed."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    command = [os.path.join(s.folder, s.program)]
    if s.args.wine:
        command = [s.args.wine, command[0]]
        env.update(WINEPREFIX=s.args.wine_prefix, WINEDEBUG="-all")
    done = subprocess.run(command + ["--verify-replay", replay], cwd=cwd or s.folder,
                          env=env, capture_output=True, text=True, timeout=60)
    log("--verify-replay %s: %d, %s%s" % (os.path.basename(replay), done.returncode, done.stdout, done.stderr))
    return done.returncode, done.stdout + done.stderr


def replay_verifies(args):
    """A real run recorded with --record (New game, a launch, a brick broken,
    Escape, "Exit") verifies with --verify-replay without a display, and
    leaves the game folder's totals alone; a frame changed, two frames swapped
    and a cut line are caught, the first two naming the frame."""
    with Session(args, "replay_verifies", video=(800, 600)) as s:
        replay, lines = record_run(s)
        check(lines[0] == "quorvex-replay 1" and lines[-2].startswith("end "),
              "the replay does not start with its version and end with its end line: %r ... %r" % (lines[:1], lines[-3:]))
        frames = [i for i, line in enumerate(lines) if line.startswith("f ")]
        presses = [i for i in frames if " bd" in lines[i]]
        check(len(presses) >= 3, "the replay holds %d presses, expected New game, the launch and Exit" % len(presses))
        check(any(" kd27" in lines[i] for i in frames), "the replay holds no Escape")
        totals = s.read("Scores.ini")

        code, said = verify_replay(s, replay)
        check(code == 0 and said.startswith("replay ok: %d frames, state " % len(frames)),
              "the recorded run does not verify: %d, %r" % (code, said))
        check(s.read("Scores.ini") == totals, "verifying changed Scores.ini")

        def variant(name, change):
            changed = list(lines)
            change(changed)
            path = os.path.join(s.tmp, name)
            with open(path, "w") as f:
                f.write("\n".join(changed))
            return verify_replay(s, path)

        # The launch: the frame of the second press. Its press dropped, the
        # ball stays on the paddle; swapped with the frame of the Escape, the
        # menu opens in its place and the press falls in the menu later.
        # Either way the brick never breaks, which nothing later makes up for
        # (a change the run forgets, as a ball's path that ends with the
        # level anyway, the long frames of a busy machine can hide before a
        # checkpoint), and the first checkpoint after the launch says so.
        launch = presses[1]
        escape = next(i for i in frames if "kd27" in lines[i].split(" ")[4:])

        def caught_at(line):
            number = frames.index(line) + 1
            checkpoint = (number + 59) // 60 * 60
            if checkpoint > len(frames):
                return "replay differs at its end, frame %d: " % len(frames)
            return "replay differs at frame %d: " % checkpoint

        def dropped(changed):
            words = changed[launch].split(" ")
            words.remove("bd")
            changed[launch] = " ".join(words)

        def swapped(changed):
            changed[escape], changed[launch] = changed[launch], changed[escape]

        for name, change in (("changed.replay", dropped), ("reordered.replay", swapped)):
            code, said = variant(name, change)
            check(code == 1 and said.startswith(caught_at(launch)),
                  "%s: %d, %r, expected %r" % (name, code, said, caught_at(launch)))
        code, said = variant("cut.replay", lambda changed: changed.__setitem__(-1, "f 1"))
        check(code == 2 and "cut short" in said, "a cut last line: %d, %r" % (code, said))


def replay_shown(args):
    """--replay shows a recorded run in the window from the file alone: with
    the real pointer parked in a corner the brick breaks again, and the
    recorded "Exit" ends the game with code 0, the player's Scores.ini left as
    it was. Shown once more, Escape stops it at once and opens the menu, and
    the game goes on for the player."""
    with Session(args, "replay_shown", video=(800, 600)) as s:
        replay, lines = record_run(s)
        totals = s.read("Scores.ini")
        game = s.start(arguments=["--replay", replay])
        game.wait_window()
        s.move_pointer(5, 5)

        def brick_gone(image):
            gone = grey_share(image, brick_box(image, REPLAY_BRICK[0], REPLAY_BRICK[1])) > 0.95
            return gone and caption_lines(image, PLAY_CAPTION)[0] is not None

        broken = s.wait_shot("replayed-broken", brick_gone, limit=30)
        check_caption(broken, PLAY_CAPTION, "Level 1 complete", "Click to go on", "the replayed finished level")
        check(game.wait_exit(30) == 0, "the replayed run did not end with its own \"Exit\"")
        check(s.read("Scores.ini") == totals, "showing the replay changed Scores.ini")
        # Shown to its end, the run is checked as --verify-replay checks it.
        end = next(line for line in lines if line.startswith("end ")).split()
        with open(game.stdout_path) as f:
            said = f.read()
        check(said == "replay ok: %s frames, state %s\n" % (end[1], end[2]), "the shown replay says %r" % said)

        game = s.start(arguments=["--replay", replay])
        game.wait_window()
        game.frames(5)
        game.escape()
        game.run_for(1.0, frames=30)
        check(game.proc.poll() is None, "the game ended after Escape stopped the replay")
        check_menu_shown(s, s.shot("stopped"), MenuPicture(s), s.pointer(), "after Escape stopped the replay")
        game.stop()
        game.wait_exit()
        with open(game.stdout_path) as f:
            said = f.read()
        check(said.startswith("replay stopped by Escape after ") and "replay ok" not in said,
              "the stopped replay says %r" % said)


# A level of several kinds of brick, clear of the caption's band; the one
# straight above the paddle breaks first.
CROSS_LEVEL = [(0.0, -0.3, 1, 0), (-0.6, 0.6, 2, 1), (-0.2, 0.6, 1, 2), (0.2, 0.6, 2, 0), (0.6, 0.6, 1, 1),
               (-0.4, 0.4, 1, 1), (0.4, 0.4, 2, 2)]
# Frames of no time and no input that stop a shown run where it was cut: the
# game's clock makes everything move, the ball, the bricks' wobble, the sparks,
# and a replay's own clock stands still in them. Many more than a busy
# machine draws while the harness takes two screenshots.
STILL_FRAMES = 10000


def record_lost_ball(s):
    """Records a real run: New game, a launch, the brick above the paddle
    broken, the paddle moved away so the ball is lost, its sparks and capsule
    left to fall, then Escape and "Exit". The recording cut before its
    Escape, and the same followed by frames of no time (the game stands
    still there), as two paths."""
    s.use_tones()
    s.use_levels([CROSS_LEVEL, [(0.0, 0.6, 1, 0)]])
    whole = os.path.join(s.tmp, "whole.replay")
    game = s.start(arguments=["--record", whole])
    game.wait_window()
    game.press(*button_centre(s, "New game"))
    game.move(s.width // 2, s.height // 2)
    mark = game.sound_mark()
    game.press()

    def wait_tone(slots, what):
        deadline = time.monotonic() + 20
        while not any(game.tones_since(mark)[slot] for slot in slots):
            check(time.monotonic() < deadline, "within 20 s of the launch %s" % what)
            time.sleep(0.1)

    wait_tone([BRICK_DESTROYED], "no brick broke")
    game.move(5, s.height // 2)
    wait_tone([BALL_LOST_A, BALL_LOST_B], "the ball was not lost")
    game.run_for(3.0, frames=30)
    game.escape()
    game.press(*button_centre(s, "Exit"), ends_game=True)
    check(game.wait_exit() == 0, "the recorded game did not end with code 0")
    with open(whole) as f:
        lines = f.read().split("\n")
    escapes = [i for i, line in enumerate(lines) if line.startswith("f ") and "kd27" in line.split(" ")[4:]]
    check(escapes, "the recorded run holds no Escape")
    escape = escapes[0]
    cut = os.path.join(s.tmp, "lost.replay")
    with open(cut, "w") as f:
        f.write("\n".join(lines[:escape]) + "\n")
    last = [line for line in lines[:escape] if line.startswith("f ")][-1].split(" ")
    still = os.path.join(s.tmp, "still.replay")
    with open(still, "w") as f:
        f.write("\n".join(lines[:escape]) + "\n" + ("f 0 %s %s\n" % (last[2], last[3])) * STILL_FRAMES)
    return cut, still


def hud_text_boxes(image):
    """The HUD's three texts with room for six digits each."""
    base = int(round((1 - HUD_Y) / 2 * image.height))
    boxes = []
    for x, label in ((SCORE_X, SCORE_LABEL), (LIVES_X, LIVES_LABEL), (BRICKS_X, BRICKS_LABEL)):
        left = int(round((x + 1) / 2 * image.width))
        boxes.append((left - 2, base + SMALL_ROWS[0] - 2, left + (len(label) + 6) * SMALL_ADVANCE, base + SMALL_ROWS[1] + 2))
    return boxes


def replay_same_as_linux(args):
    """A run recorded by playing the Linux game verifies in the Windows game
    to the same state, and one recorded by playing the Windows game verifies
    in the Linux game to the same state. Shown with --replay in both, a run
    stopped where it was cut (the ball resting on the paddle, the game's
    clock standing still) shows the same playfield pixel for pixel, except
    where the font engines draw the HUD's texts."""
    builds = (("linux", args.linux_binary, None), ("windows", args.binary, args.wine))
    sessions = {}
    for build, binary, wine in builds:
        one = argparse.Namespace(**vars(args))
        one.binary, one.wine = binary, wine
        sessions[build] = one

    with Session(sessions["linux"], "replay_same_as_linux-record", video=(800, 600)) as s:
        cut, still = record_lost_ball(s)
        linux_run, _ = record_run(s)
        with open(cut) as f:
            cut_text = f.read()
        with open(still) as f:
            still_text = f.read()
        with open(linux_run) as f:
            linux_text = f.read()
    with Session(sessions["windows"], "replay_same_as_linux-windows-record", video=(800, 600)) as s:
        windows_run, _ = record_run(s)
        with open(windows_run) as f:
            windows_text = f.read()

    said = {}
    shots = {}
    for build, _, wine in builds:
        with Session(sessions[build], "replay_same_as_linux-" + build, video=(800, 600)) as s:
            s.use_tones()
            for name, text in (("cut", cut_text), ("still", still_text), ("linux", linux_text),
                               ("windows", windows_text)):
                with open(os.path.join(s.tmp, name + ".replay"), "w") as f:
                    f.write(text)

            def verify(name):
                # The Windows game enters its own folder: started elsewhere, it
                # finds a replay named from there.
                if wine:
                    return verify_replay(s, name + ".replay", cwd=s.tmp)
                return verify_replay(s, os.path.join(s.tmp, name + ".replay"))

            s.use_levels([[REPLAY_BRICK], [(0.0, 0.6, 1, 0)]])
            for name in ("linux", "windows"):
                said[build, name] = verify(name)
            s.use_levels([CROSS_LEVEL, [(0.0, 0.6, 1, 0)]])
            for name in ("cut", "still"):
                said[build, name] = verify(name)

            # Shown: in the frames of no time the playfield stands still, the
            # ball resting on the paddle under the starfield; in play the ball
            # turns from frame to frame, and the menu hides the starfield.
            game = s.start(audio="none", arguments=["--replay", os.path.join(s.tmp, "still.replay")])
            game.wait_window()
            # Not before the played frames are over: a moment of play may
            # stand as still between two screenshots.
            game.frames(cut_text.count("\nf "), limit=120)
            sky = (0, s.height * 2 // 5, s.width, s.height * 3 // 5)
            xs = [0.05 * i - 0.95 for i in range(39)]
            previous = None
            deadline = time.monotonic() + 60
            while True:
                image = s.shot("replayed")
                if (previous is not None and image.data == previous.data and grey_share(image, sky) > 0.95
                        and any(ball_drawn(image, x, RESTING_BALL_Y) for x in xs)):
                    break
                check(time.monotonic() < deadline, "the %s game's replay did not come to a stop with the ball "
                      "resting on the paddle within 60 s" % build)
                previous = image
                game.frames(10, limit=30)
            shots[build] = image
            check(game.proc.poll() is None, "the %s game ended with the replay" % build)
            game.stop()
            check(game.wait_exit() == 0, "the %s game did not end with code 0 when stopped" % build)

    for name in ("cut", "still", "linux", "windows"):
        (lcode, ltext), (wcode, wtext) = said["linux", name], said["windows", name]
        first = ltext.split("\n")[0]
        check(lcode == 0 and first.startswith("replay ok: "), "the Linux game does not verify the %s run: %d, %r"
              % (name, lcode, ltext))
        check(wcode == 0 and wtext.split("\n")[0] == first,
              "the Windows game verifies the %s run as %d, %r; the Linux game as %r" % (name, wcode, wtext, first))
        log("%s run: %s on both" % (name, first))

    linux, windows = shots["linux"], shots["windows"]
    skip = hud_text_boxes(linux)
    differing = changed_pixels(linux, windows, threshold=0, skip=skip)
    check(not differing, "%d pixels of the replayed playfield differ outside the HUD's texts, within %r"
          % (len(differing), bounds(differing) if differing else None))
    in_texts = sum(len(changed_pixels(linux, windows, box, threshold=0)) for box in skip)
    log("the replayed playfield: identical outside the HUD's texts; in them %d pixels differ" % in_texts)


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
        windows_help,
        windows_readonly_folder,
        windows_installer,
        level_file,
        keyboard_steers,
        mute_key,
        gamepad,
        paused_ball,
        startup_long_name,
        startup_huge_count,
        long_path,
        focus_lost,
        kill_after_level,
        full_disk_exit,
        scores_not_totals,
        stderr_closed_pipe,
        focus_click,
        idle_menu_sleeps,
        replay_verifies,
        replay_shown,
        replay_same_as_linux,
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
