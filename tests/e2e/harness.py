"""Plays the built game from outside: a private X server, a temporary copy of
the game folder, input through xdotool and XTest, screenshots, the sound the
game played (OpenAL Soft's wave-file output), files and the exit code.

Every wait has a limit; whatever happens, the game and the X server started
here are ended when the scenario leaves its `with` block.
"""

import argparse
import array
import filecmp
import math
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import wave
import zlib

import xlib


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(message, flush=True)


class Image:
    """RGB pixels, top row first, (0, 0) the top-left corner of the screen."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    @staticmethod
    def from_ppm(raw):
        fields = []
        pos = 0
        while len(fields) < 4:
            while raw[pos : pos + 1].isspace():
                pos += 1
            if raw[pos : pos + 1] == b"#":
                pos = raw.index(b"\n", pos)
                continue
            end = pos
            while not raw[end : end + 1].isspace():
                end += 1
            fields.append(raw[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "screenshot is not an 8-bit PPM")
        width, height = int(fields[1]), int(fields[2])
        pos += 1
        return Image(width, height, raw[pos : pos + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def ndc(self, x, y):
        """The pixel that shows the point (x, y) of normalised device coordinates."""
        px = int((x + 1) / 2 * self.width)
        py = int((1 - y) / 2 * self.height)
        return min(max(px, 0), self.width - 1), min(max(py, 0), self.height - 1)

    def ndc_rect(self, left, bottom, right, top, inset=0):
        """Pixel box (x0, y0, x1, y1), ends excluded, of an NDC rectangle, shrunk by `inset` pixels."""
        x0, y0 = self.ndc(left, top)
        x1, y1 = self.ndc(right, bottom)
        return x0 + inset, y0 + inset, x1 - inset, y1 - inset

    def pixels(self, box):
        x0, y0, x1, y1 = box
        for y in range(max(y0, 0), min(y1, self.height)):
            row = (y * self.width) * 3
            for x in range(max(x0, 0), min(x1, self.width)):
                i = row + x * 3
                yield x, y, self.data[i], self.data[i + 1], self.data[i + 2]

    def mean(self, box):
        total = [0, 0, 0]
        count = 0
        for _, _, r, g, b in self.pixels(box):
            total[0] += r
            total[1] += g
            total[2] += b
            count += 1
        check(count > 0, "empty box %r" % (box,))
        return tuple(c / count for c in total)

    def crop(self, x, y, width, height):
        rows = [self.data[((y + r) * self.width + x) * 3 : ((y + r) * self.width + x + width) * 3] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def save_png(self, path):
        raw = b"".join(
            b"\x00" + self.data[y * self.width * 3 : (y + 1) * self.width * 3] for y in range(self.height)
        )

        def chunk(kind, body):
            return (
                struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
            )

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def changed_pixels(a, b, box=None, threshold=24, skip=()):
    """Pixels of `box` whose colour differs by more than `threshold` in some channel."""
    x0, y0, x1, y1 = box or (0, 0, a.width, a.height)
    found = []
    for y in range(y0, y1):
        start = (y * a.width + x0) * 3
        end = (y * a.width + x1) * 3
        if a.data[start:end] == b.data[start:end]:
            continue
        for x in range(x0, x1):
            i = (y * a.width + x) * 3
            if (
                abs(a.data[i] - b.data[i]) > threshold
                or abs(a.data[i + 1] - b.data[i + 1]) > threshold
                or abs(a.data[i + 2] - b.data[i + 2]) > threshold
            ):
                if not any(sx0 <= x < sx1 and sy0 <= y < sy1 for sx0, sy0, sx1, sy1 in skip):
                    found.append((x, y))
    return found


def bounds(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def read_bmp(path):
    """A 24-bit BMP as the game's generator writes them, as an Image (top row first)."""
    with open(path, "rb") as f:
        raw = f.read()
    check(raw[:2] == b"BM", "%s is not a BMP file" % path)
    offset = struct.unpack_from("<I", raw, 10)[0]
    width, height = struct.unpack_from("<ii", raw, 18)
    bits = struct.unpack_from("<H", raw, 28)[0]
    check(bits == 24, "%s has %d bits per pixel, expected 24" % (path, bits))
    stride = (width * 3 + 3) & ~3
    rows = []
    for r in range(abs(height)):
        src = r if height < 0 else abs(height) - 1 - r
        line = raw[offset + src * stride : offset + src * stride + width * 3]
        rows.append(swap_bgr(line))
    return Image(width, abs(height), b"".join(rows))


def swap_bgr(line):
    out = bytearray(line)
    out[0::3] = line[2::3]
    out[2::3] = line[0::3]
    return bytes(out)


def write_tone(path, frequency, seconds=0.3, rate=22050):
    """A sine tone with short fades, as 16-bit mono PCM."""
    count = int(seconds * rate)
    fade = int(0.01 * rate)
    samples = array.array("h")
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(int(20000 * envelope * math.sin(2 * math.pi * frequency * i / rate)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


class Capture:
    """What OpenAL Soft's wave writer has put into its file so far."""

    def __init__(self, path):
        self.path = path

    def _read(self):
        if not os.path.exists(self.path):
            return None
        with open(self.path, "rb") as f:
            raw = f.read()
        if len(raw) < 12 or raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
            return None
        pos = 12
        fmt = None
        while pos + 8 <= len(raw):
            kind = raw[pos : pos + 4]
            size = struct.unpack_from("<I", raw, pos + 4)[0]
            if kind == b"fmt ":
                tag, channels, rate = struct.unpack_from("<HHI", raw, pos + 8)
                bits = struct.unpack_from("<H", raw, pos + 22)[0]
                if tag == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes
                    tag = struct.unpack_from("<H", raw, pos + 32)[0]
                fmt = (tag, channels, rate, bits)
            elif kind == b"data":
                # The writer fills in the sizes only when the device is closed,
                # and the game never closes it: the data runs to the end of the file.
                check(fmt is not None, "wave capture without a format chunk")
                return fmt, raw[pos + 8 :]
            pos += 8 + size + (size & 1)
        return None

    def frames(self):
        """Captured sample frames so far, as a count (a mark to look after later)."""
        got = self._read()
        if got is None:
            return 0
        (tag, channels, rate, bits), data = got
        return len(data) // (channels * bits // 8)

    def mono(self, start=0):
        """Samples from frame `start` on, scaled to -1..1. The game's sources
        sit at the listener, so every channel carries the same signal: the
        first one is taken."""
        got = self._read()
        if got is None:
            return [], 44100
        (tag, channels, rate, bits), data = got
        width = channels * bits // 8
        data = data[start * width : len(data) - len(data) % width]
        if tag == 3 and bits == 32:
            values = array.array("f", data)
            scale = 1.0
        elif tag == 1 and bits == 16:
            values = array.array("h", data)
            scale = 1 / 32768
        else:
            raise Failure("unexpected capture format %r" % ((tag, channels, rate, bits),))
        return [v * scale for v in values[0::channels]], rate


class PlayLog:
    """What the recording OpenAL32.dll of the Windows runs has written: the
    game makes one buffer per sound slot in slot order, so buffer n is slot n - 1.
    Each buffer played must hold the samples of its slot's file: as many bytes
    as that file's "data" chunk."""

    def __init__(self, path, session):
        self.path = path
        self.session = session

    def plays(self):
        """(milliseconds, slot) of every sound started so far."""
        if not os.path.exists(self.path):
            return []
        with open(self.path) as f:
            words = [line.split() for line in f]
        filled = {int(w[1]): int(w[3]) for w in words if len(w) == 5 and w[0] == "data"}
        plays = []
        sounds = None
        sizes = {}  # each slot's file measured once per call
        for w in words:
            if len(w) == 3 and w[0] == "play":
                buffer = int(w[2])
                slot = buffer - 1
                if sounds is None:
                    sounds = self.session.manifest().sounds
                check(0 <= slot < len(sounds), "a source without a sound's buffer was played (buffer %d)" % buffer)
                if slot not in sizes:
                    with wave.open(self.session.path(sounds[slot])) as f:
                        sizes[slot] = f.getnframes() * f.getnchannels() * f.getsampwidth()
                size = sizes[slot]
                check(filled.get(buffer) == size,
                      "slot %d played with %s bytes of samples, its file %s has %d"
                      % (slot, filled.get(buffer), sounds[slot], size))
                plays.append((int(w[1]), slot))
        return plays

    def slots_since(self, since):
        """For each sound slot, the times (s, from the first play after mark `since`) it was started."""
        plays = self.plays()[since:]
        heard = {slot: [] for slot in range(len(SLOT_TONES))}
        for ms, slot in plays:
            heard.setdefault(slot, []).append((ms - plays[0][0]) / 1000)
        return heard


def loud_stretches(samples, rate, level=0.01, window=0.01):
    """(start, end) seconds of the windows whose RMS exceeds `level`."""
    size = max(1, int(rate * window))
    out = []
    for i in range(0, len(samples) - size + 1, size):
        chunk = samples[i : i + size]
        rms = math.sqrt(sum(v * v for v in chunk) / size)
        if rms > level:
            start, end = i / rate, (i + size) / rate
            if out and abs(out[-1][1] - start) < 1e-9:
                out[-1] = (out[-1][0], end)
            else:
                out.append((start, end))
    return out


def tone_strength(samples, rate, frequency, start, size):
    """Share of the energy of samples[start:start+size] that lies at `frequency` (Goertzel)."""
    chunk = samples[start : start + size]
    if len(chunk) < size:
        return 0.0
    energy = sum(v * v for v in chunk)
    if energy < 1e-6:
        return 0.0
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for v in chunk:
        s1, s2 = v + coefficient * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
    return power / (energy * size / 2)


TONE_WINDOW = 2048


def tones_heard(samples, rate, frequencies, size=TONE_WINDOW, share=0.1, level=0.005):
    """For each frequency, the times (s) of the windows in which it carries at least `share` of the energy."""
    heard = {f: [] for f in frequencies}
    for i in range(0, len(samples) - size + 1, size // 2):
        chunk = samples[i : i + size]
        if math.sqrt(sum(v * v for v in chunk) / size) < level:
            continue
        for f in frequencies:
            if tone_strength(samples, rate, f, i, size) >= share:
                heard[f].append(i / rate)
    return heard


class Manifest:
    """Setting.ini as three lists of names."""

    def __init__(self, path):
        tokens = open(path).read().split()
        pos = 0
        sections = []
        for _ in range(3):
            count = int(tokens[pos])
            pos += 1
            sections.append(tokens[pos : pos + max(count, 0)])
            pos += max(count, 0)
        self.textures, self.sounds, self.levels = sections

    def text(self):
        lines = []
        for names in (self.textures, self.sounds, self.levels):
            lines.append(str(len(names)))
            lines.extend(names)
        return "\n".join(lines) + "\n"


def level_text(bricks):
    return "%d\n" % len(bricks) + "".join("%g %g %d %d\n" % b for b in bricks)


def read_level(path):
    tokens = open(path).read().split()
    count = int(tokens[0])
    return [
        (float(tokens[1 + 4 * i]), float(tokens[2 + 4 * i]), int(tokens[3 + 4 * i]), int(tokens[4 + 4 * i]))
        for i in range(count)
    ]


# Sound slots and the tones that stand in for them when a scenario must tell
# which slot played: far apart, none a multiple of another.
SLOT_TONES = [440, 620, 810, 1010, 1230, 1470, 1730, 2010]
BRICK_DESTROYED, BOUNCE, BRICK_HIT, BONUS_CAUGHT, BALL_LOST_A, BALL_LOST_B, LEVEL_DONE_A, LEVEL_DONE_B = range(8)


def parse_args(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario")
    parser.add_argument("--game-dir", required=True, help="the assembled game folder")
    parser.add_argument("--binary", required=True, help="the game executable to play")
    parser.add_argument("--shots", required=True, help="where each scenario keeps its screenshots")
    parser.add_argument("--keep", action="store_true", help="keep the temporary game folder")
    parser.add_argument("--wine", help="play the Windows build (--binary is quorvex.exe) with this wine64")
    parser.add_argument("--wine-prefix", help="the Wine prefix to play it in (made by scripts/wine-prefix.sh)")
    parser.add_argument("--openal-recorder", help="the recording OpenAL32.dll of the Windows runs")
    parser.add_argument("--linux-binary", help="the desktop game, for comparing the Windows one with it")
    parser.add_argument("--installer", help="the Windows installer, for its install and uninstall under Wine")
    parser.add_argument("--virtual-pad", help="the library that plugs a virtual gamepad into the desktop game")
    parser.add_argument("--wm", action="store_true",
                        help="run under a window manager (openbox) on a larger screen, the window placed away from (0, 0)")
    return parser.parse_args(argv)


# Where the window manager puts the game's window. Left to itself openbox
# keeps the position the game asks for, (0, 0); the window asks for no
# decoration, so its frame adds none.
WM_FRAME_POSITION = (240, 212)
WM_CONFIG = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <applications>
    <application title="Quorvex" type="normal">
      <position force="yes"><x>%d</x><y>%d</y></position>
    </application>
  </applications>
</openbox_config>
""" % WM_FRAME_POSITION


class Session:
    """One scenario: its X server, its game folder, and the game runs in it."""

    def __init__(self, args, name, video=None, screen=None):
        """video: (width, height) to write into the folder's Video.ini. The
        screen takes the size of the folder's Video.ini (800x600 when it
        names none), so the game's window covers it; under a window manager
        it is larger, so the window can stand elsewhere. screen: another
        size for the screen.

        Positions the scenarios give and get (pointer, screenshots) are in
        the game window's own pixels once its window is shown."""
        self.args = args
        self.name = name
        self.wm = args.wm
        self.wm_proc = None
        self.origin = (0, 0)
        self.tmp = tempfile.mkdtemp(prefix="quorvex-e2e-%s-" % name)
        self.folder = os.path.join(self.tmp, "game")
        self.shots = os.path.join(args.shots, name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.shot_count = 0
        self.xvfb = None
        self.display = None
        self.x = None
        self.game = None
        check(os.path.isdir(args.game_dir), "no game folder at %s" % args.game_dir)
        shutil.copytree(args.game_dir, self.folder, symlinks=False)
        self.program = "quorvex.exe" if args.wine else "quorvex"
        shutil.copy2(args.binary, os.path.join(self.folder, self.program))
        if video:
            self.write("Video.ini", "32 %d %d 0" % video)
        self.width, self.height = self.video_size()
        if screen:
            self.screen = screen
        elif self.wm:
            self.screen = (self.width + 2 * WM_FRAME_POSITION[0], self.height + 2 * WM_FRAME_POSITION[1])
        else:
            self.screen = (self.width, self.height)

    def video_size(self):
        try:
            numbers = [int(t) for t in open(self.path("Video.ini")).read().split()[:3]]
            if numbers[1] in (320, 640, 800, 1024, 1280) and numbers[2] in (240, 480, 600, 768, 1024):
                return numbers[1], numbers[2]
        except (OSError, ValueError, IndexError):
            pass
        return 800, 600

    def __enter__(self):
        try:
            self.start_x()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and self.xvfb and self.xvfb.poll() is None:
            try:
                self.shot("at-failure")
            except (Failure, subprocess.SubprocessError, OSError):
                pass
        if self.game:
            self.game.kill()
        if self.args.wine:
            # Wine's server and desktop outlive the game and keep the screen
            # they started on; the next scenario has a server of its own.
            wineserver = os.path.join(os.path.dirname(os.path.realpath(self.args.wine)), "wineserver")
            env = dict(os.environ, WINEPREFIX=self.args.wine_prefix)
            subprocess.run([wineserver, "-k"], env=env, timeout=20, stderr=subprocess.DEVNULL)
            subprocess.run([wineserver, "-w"], env=env, timeout=20)
        if self.wm_proc:
            self.wm_proc.terminate()
            try:
                self.wm_proc.wait(5)
            except subprocess.TimeoutExpired:
                self.wm_proc.kill()
                self.wm_proc.wait()
        if self.x:
            self.x.close()
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
            self.xvfb_log.close()
        if self.args.keep or kind is not None:
            log("game folder kept at %s" % self.folder)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # the folder

    def path(self, rel):
        return os.path.join(self.folder, rel)

    def write(self, rel, text):
        os.makedirs(os.path.dirname(self.path(rel)) or ".", exist_ok=True)
        with open(self.path(rel), "w") as f:
            f.write(text)

    def read(self, rel):
        with open(self.path(rel), "rb") as f:
            return f.read()

    def remove(self, rel):
        os.remove(self.path(rel))

    def manifest(self):
        return Manifest(self.path("Setting.ini"))

    def use_tones(self):
        """Replaces the eight sounds by tones, so the capture tells which slot played."""
        manifest = self.manifest()
        check(len(manifest.sounds) >= 8, "Setting.ini lists %d sounds, expected 8" % len(manifest.sounds))
        for slot, name in enumerate(manifest.sounds[:8]):
            # Lengths differ too, so a recorded buffer's size also tells its slot.
            write_tone(self.path(name), SLOT_TONES[slot], seconds=0.3 + 0.02 * slot)

    def use_levels(self, levels):
        """Levels as lists of (x, y, hits, type); the first is also Levels/Level_01.lvl."""
        manifest = self.manifest()
        names = []
        for i, bricks in enumerate(levels):
            name = "Levels/Level_%02d.lvl" % (i + 1)
            self.write(name, level_text(bricks))
            names.append(name)
        manifest.levels = names
        self.write("Setting.ini", manifest.text())

    # the X server

    def start_x(self):
        reader, writer = os.pipe()
        self.xvfb_log = open(os.path.join(self.shots, "xvfb.log"), "w")
        self.xvfb = subprocess.Popen(
            [
                "Xvfb",
                "-displayfd",
                str(writer),
                "-screen",
                "0",
                "%dx%dx24" % self.screen,
                "-nolisten",
                "tcp",
                "-noreset",
                "+extension",
                "GLX",
            ],
            pass_fds=(writer,),
            stdout=self.xvfb_log,
            stderr=subprocess.STDOUT,
        )
        os.close(writer)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            check(left > 0 and self.xvfb.poll() is None, "Xvfb did not start (see %s)" % self.xvfb_log.name)
            ready, _, _ = select.select([reader], [], [], left)
            if ready:
                got = os.read(reader, 16)
                check(got, "Xvfb closed its display pipe (see %s)" % self.xvfb_log.name)
                number += got
        os.close(reader)
        self.display = ":" + number.decode().strip()
        self.x = xlib.Display(self.display)
        if self.wm:
            self.start_wm()

    def start_wm(self):
        config = os.path.join(self.tmp, "openbox-rc.xml")
        with open(config, "w") as f:
            f.write(WM_CONFIG)
        self.wm_log = open(os.path.join(self.shots, "openbox.log"), "w")
        env = dict(os.environ, DISPLAY=self.display)
        self.wm_proc = subprocess.Popen(["openbox", "--config-file", config], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.wm_log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while not self.x.has_window_manager():
            check(self.wm_proc.poll() is None, "openbox ended at start (see %s)" % self.wm_log.name)
            check(time.monotonic() < deadline, "openbox did not start within 20 s")
            time.sleep(0.05)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        return env

    def xdotool(self, *words):
        subprocess.run(["xdotool"] + [str(w) for w in words], env=self.env(), check=True, timeout=10)

    # the game

    def start(self, audio="wave", unset=(), paced=False, arguments=(), env=None, stderr_pipe_closed=False):
        """Starts the game. audio: "wave" captures its sound, "none" leaves it
        no device; unset: environment variables the game does not get; env:
        more variables for it. The
        scenarios count the frames the game presents, so it runs unpaced and
        draws every frame; paced, it runs as a player's does. arguments: its
        command line after the program. stderr_pipe_closed: standard error is
        a pipe whose reading end is already closed."""
        check(self.game is None or self.game.proc.poll() is not None, "the game is still running")
        self.game = Game(self, audio, unset, paced, arguments, env, stderr_pipe_closed)
        return self.game

    def shot(self, label, whole=False):
        """A screenshot of the game window (of the whole screen with `whole`,
        or before the window was found)."""
        raw = subprocess.run(
            ["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(), capture_output=True, check=True, timeout=20
        ).stdout
        image = Image.from_ppm(raw)
        if not whole and (image.width, image.height) != (self.width, self.height):
            x, y = self.origin
            if 0 <= x and 0 <= y and x + self.width <= image.width and y + self.height <= image.height:
                image = image.crop(x, y, self.width, self.height)
        self.shot_count += 1
        image.save_png(os.path.join(self.shots, "%02d-%s.png" % (self.shot_count, label)))
        return image

    def wait_shot(self, label, ready, limit=15, whole=False):
        """Screenshots, one after each presented frame or two, until `ready(image)`
        holds; the last one. At the time limit the last one is returned as it
        is, for the caller's check to say what it shows."""
        deadline = time.monotonic() + limit
        while True:
            image = self.shot(label, whole)
            if ready(image) or time.monotonic() > deadline:
                return image
            self.x.drain_frames()
            self.x.wait_frames(2, max(0.05, deadline - time.monotonic()))

    def screen_pointer(self):
        out = subprocess.run(
            ["xdotool", "getmouselocation", "--shell"], env=self.env(), capture_output=True, text=True, timeout=10
        ).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def pointer(self):
        """The pointer in the game window's pixels."""
        x, y = self.screen_pointer()
        return x - self.origin[0], y - self.origin[1]

    def move_pointer(self, x, y):
        """Real pointer motion to (x, y) of the game window."""
        self.x.move_pointer(x + self.origin[0], y + self.origin[1])

    def ndc_to_screen(self, x, y):
        return (
            min(max(int(round((x + 1) / 2 * self.width)), 0), self.width - 1),
            min(max(int(round((1 - y) / 2 * self.height)), 0), self.height - 1),
        )

    def windows(self, name=None):
        return [w for w in self.x.windows() if w.viewable and (name is None or w.name == name)]

    def wait_box(self, title, limit=20):
        """The message box of this title, once it is on screen."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            boxes = self.windows(title)
            if boxes:
                return boxes[0]
            check(
                self.game.proc.poll() is None,
                "the game ended (code %s) without showing a %r box (SDL's X11 box needs the core fonts of xfonts-base)"
                % (self.game.proc.returncode, title),
            )
            time.sleep(0.05)
        raise Failure("no message box titled %r within %d s; windows: %r" % (title, limit, self.x.windows()))

    def press_ok(self, box, label="box"):
        """Presses the OK button of a message box with the mouse, as a player does."""
        # The button is the one lighter rectangle in the box's lower half;
        # the box may still be drawing itself when it is first seen.
        deadline = time.monotonic() + 5
        while True:
            image = self.shot(label, whole=True)
            region = (box.x, box.y + box.height // 2, box.x + box.width, box.y + box.height)
            background = image.pixel(box.x + 3, box.y + 3)
            if self.args.wine:
                # Wine's box is light, its button a dark frame round "OK".
                button = [(x, y) for x, y, r, g, b in image.pixels(region) if r + g + b < sum(background) - 300]
                # Text above the button (a box of several lines) is dark too:
                # the button is the lowest unbroken band of such rows.
                rows = {y for _, y in button}
                top = max(rows, default=0)
                while top - 1 in rows:
                    top -= 1
                button = [(x, y) for x, y in button if y >= top]
            else:
                button = [
                    (x, y)
                    for x, y, r, g, b in image.pixels(region)
                    if r + g + b > sum(background) + 60 and max(r, g, b) - min(r, g, b) < 40
                ]
            if len(button) > 100:
                break
            check(time.monotonic() < deadline, "no OK button found in the %r box" % box.name)
            time.sleep(0.1)
        x0, y0, x1, y1 = bounds(button)
        self.x.move_pointer((x0 + x1) // 2, (y0 + y1) // 2)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        time.sleep(0.1)
        self.xdotool("mouseup", 1)
        deadline = time.monotonic() + 10
        while any(w.id == box.id for w in self.windows()):
            check(time.monotonic() < deadline, "the %r box did not close when OK was pressed" % box.name)
            time.sleep(0.05)


class Game:
    def __init__(self, session, audio, unset=(), paced=False, arguments=(), extra_env=None,
                 stderr_pipe_closed=False):
        self.session = session
        folder = session.folder
        self.capture = Capture(os.path.join(session.tmp, "out.wav"))
        self.play_log = None
        if os.path.exists(self.capture.path):
            os.remove(self.capture.path)
        conf = os.path.join(session.tmp, "alsoft.conf")
        with open(conf, "w") as f:
            if audio == "wave":
                f.write("[general]\ndrivers = wave\n[wave]\nfile = %s\n" % self.capture.path)
            else:
                # The wave back end with no file to write is a device that cannot be opened.
                f.write("[general]\ndrivers = wave\n[wave]\nfile =\n")
        env = session.env()
        env["ALSOFT_CONF"] = conf
        # Mesa's software rasteriser takes every core by default; a dozen
        # scenarios side by side then starve one another. Two threads still
        # draw a few hundred frames a second.
        env.setdefault("LP_NUM_THREADS", "2")
        env.pop("ALSOFT_DRIVERS", None)
        env.pop("QUORVEX_UNPACED", None)
        if not paced:
            env["QUORVEX_UNPACED"] = "1"
        for name in unset:
            env.pop(name, None)
        env.update(extra_env or {})
        command = ["./quorvex"]
        if session.args.wine:
            command = [session.args.wine, session.program]
            env["WINEPREFIX"] = session.args.wine_prefix
            env["WINEDEBUG"] = "-all"
            recorder = os.path.join(folder, "OpenAL32.dll")
            if audio == "wave":
                self.play_log = PlayLog(os.path.join(session.tmp, "openal.log"), session)
                if os.path.exists(self.play_log.path):
                    os.remove(self.play_log.path)
                env["QUORVEX_AL_LOG"] = self.play_log.path
                # A read-only game folder has it already.
                if not (os.path.exists(recorder) and filecmp.cmp(session.args.openal_recorder, recorder, shallow=False)):
                    shutil.copy2(session.args.openal_recorder, recorder)
            elif os.path.exists(recorder):
                # No OpenAL beside the game: the Windows build's silent path.
                os.remove(recorder)
        run = 1
        while os.path.exists(os.path.join(session.shots, "stderr-%d.txt" % run)):
            run += 1
        self.stderr_path = os.path.join(session.shots, "stderr-%d.txt" % run)
        self.stdout_path = os.path.join(session.shots, "stdout-%d.txt" % run)
        with open(self.stdout_path, "w") as out, open(self.stderr_path, "w") as err:
            command = command + list(arguments)
            if stderr_pipe_closed:
                reader, writer = os.pipe()
                os.close(reader)
                try:
                    self.proc = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                                 stderr=writer)
                finally:
                    os.close(writer)
            else:
                self.proc = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                             stderr=err)
        self.window = None
        self._windows = {}

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def messages(self):
        """The message-box lines of standard error ("Caption: text")."""
        return [
            line
            for line in self.stderr().splitlines()
            if line.startswith("Error: ") or line.startswith("File not found: ")
        ]

    def running(self):
        return self.proc.poll() is None

    def wait_window(self, limit=30, frames=5):
        """Waits until the game's window is shown and has drawn `frames` frames."""
        deadline = time.monotonic() + limit
        while True:
            check(self.running(), "the game ended (code %s) before its window was shown:\n%s"
                  % (self.proc.returncode, self.stderr()))
            found = self.session.windows("Quorvex")
            if found:
                self.window = found[0]
                break
            check(time.monotonic() < deadline, "no game window within %d s" % limit)
            time.sleep(0.05)
        check(self.session.x.watch_frames(self.window.id), "the X server cannot count frames (no Damage extension)")
        self.frames(frames, limit=deadline - time.monotonic() + 5)
        self.find_window()
        if self.session.args.wine:
            # Windows keeps the keys with the window in front wherever the
            # pointer goes; a bare X server sends them to the window under the
            # pointer, and Wine does not take the focus for a popup itself.
            self.session.xdotool("windowfocus", self.window.id)
        return self.window

    def find_window(self):
        """The window as it stands now (a window manager may have moved it)."""
        found = [w for w in self.session.windows("Quorvex") if w.id == self.window.id]
        check(found, "the game window is gone")
        self.window = found[0]
        self.session.origin = (self.window.x, self.window.y)
        return self.window

    def frames(self, count=3, limit=10):
        """Waits until the game has drawn `count` more frames (counted from
        the last drain: callers drain before the input whose effect they wait for)."""
        check(self.session.x.wait_frames(count, limit), "the game drew fewer than %d frames in %g s" % (count, limit))

    def run_for(self, seconds, frames=10):
        """Lets the game play on for at least `seconds` of its clock and at
        least `frames` presented frames, however slowly a busy machine lets it
        draw them: what a scenario waits for when the game's own time must pass."""
        start = time.monotonic()
        self.session.x.drain_frames()
        self.frames(frames, limit=seconds + 60)
        left = seconds - (time.monotonic() - start)
        if left > 0:
            time.sleep(left)

    def move(self, x, y):
        """Moves the pointer to (x, y) of the game window and lets a few frames pass."""
        self.session.move_pointer(x, y)
        # Counted from when the X server has moved the pointer: on a busy
        # machine it may take the motion only after a few more frames.
        self.session.x.sync()
        self.session.x.drain_frames()
        self.frames(3)

    def press(self, x=None, y=None, ends_game=False):
        """A left press held over a few frames, released where it was made.
        A press that ends the game is held for a fixed time instead."""
        if x is not None:
            self.move(x, y)
        self.session.x.drain_frames()
        self.session.xdotool("mousedown", 1)
        time.sleep(0.1)
        if ends_game:
            time.sleep(0.2)
            self.session.xdotool("mouseup", 1)
            return
        self.frames(3)
        self.session.x.drain_frames()
        self.session.xdotool("mouseup", 1)
        self.frames(3)

    def escape(self, before=None, settle=True, wait=True):
        """One press of Escape. The game toggles the menu at most once in 20
        frames, so the press waits for 20 frames to pass since any earlier
        toggle (unless `wait` is off: the caller has let them pass), and the
        key goes up after a few frames, well before a repeat. `before` runs
        just before the key goes down; without `settle` the call returns as
        soon as the key is up."""
        if wait:
            self.session.x.drain_frames()
            self.frames(22)
        if before:
            before()
        self.session.x.key("Escape", True)
        try:
            self.session.x.sync()
            self.session.x.drain_frames()
            self.frames(3)
        finally:
            self.session.x.key("Escape", False)
        if settle:
            self.frames(3)

    def stop(self):
        """Ends the game from outside, without its "Exit": SIGTERM. Windows has
        no such signal (under Wine the process dies of it), so there the
        window is closed instead."""
        if self.session.args.wine:
            self.close_window()
        else:
            self.proc.terminate()

    def between_frames(self, action, x=None):
        """Runs `action` (input through the Display `x`) while the game is
        stopped, so all of that input reaches it between two of its frames."""
        x = x or self.session.x
        self.proc.send_signal(signal.SIGSTOP)
        try:
            deadline = time.monotonic() + 5
            while self.state() != "T":
                check(time.monotonic() < deadline, "the game did not stop on SIGSTOP")
                time.sleep(0.001)
            action(x)
            x.sync()
        finally:
            self.proc.send_signal(signal.SIGCONT)

    def quick_click(self, x=None, y=None, ends_game=False):
        """A press and its release with nothing in between, both between two frames."""
        if x is not None:
            self.move(x, y)

        def click(display):
            display.button(True)
            display.button(False)

        self.session.x.drain_frames()
        self.between_frames(click)
        if not ends_game:
            self.frames(3)

    def state(self):
        """The process state letter of /proc (R, S, T, ...)."""
        with open("/proc/%d/stat" % self.proc.pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def cpu_seconds(self):
        """Processor time the game has used so far (user and system)."""
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close_window(self):
        self.session.x.close_window(self.window.id)

    def wait_exit(self, limit=15):
        try:
            return self.proc.wait(limit)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %d s" % limit)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def sound_mark(self):
        return len(self.play_log.plays()) if self.play_log else self.capture.frames()

    def heard_anything(self, since):
        """Whether a sound began after mark `since` (one still sounding at the mark does not count)."""
        if self.play_log:
            return any(self.play_log.slots_since(since).values())
        # From 20 ms or so before the mark: a sound going on across it is a
        # stretch from the very first window.
        low = max(0, since - 882)
        return any(start > 0 or low == since for start, _ in loud_stretches(*self.capture.mono(low)))

    def device_opened(self):
        return os.path.exists(self.play_log.path if self.play_log else self.capture.path)

    def wait_tones(self, slots, since, limit=10, settle=0.4):
        """Waits until the tone of every slot of `slots` appears in the capture after frame `since`."""
        deadline = time.monotonic() + limit
        while True:
            heard = self.tones_since(since)
            if all(heard[s] for s in slots):
                time.sleep(settle)
                return self.tones_since(since)
            if time.monotonic() > deadline:
                return heard
            time.sleep(0.25)

    def tones_since(self, since):
        """For each sound slot, the times (s, from frame `since`) at which its
        tone was heard, counting only tones that began after `since`: the
        rest of a tone already sounding at the mark belongs to what came
        before it. Windows already looked at are not analysed again."""
        if self.play_log:
            return self.play_log.slots_since(since)
        size, hop = TONE_WINDOW, TONE_WINDOW // 2
        first = -(-since // hop)
        # The last window that ends at the mark or before it.
        before = since // hop - 2
        low = max(before, 0)
        samples, rate = self.capture.mono(low * hop)
        count = (len(samples) - size) // hop + 1
        heard = {slot: [] for slot in range(len(SLOT_TONES))}
        sounding = set()  # slots whose tone has run without a break since `before`
        for k in range(low, low + max(count, 0)):
            if k not in self._windows:
                start = (k - low) * hop
                found = tones_heard(samples[start : start + size], rate, SLOT_TONES, size)
                self._windows[k] = [slot for slot, f in enumerate(SLOT_TONES) if found[f]]
            if k == before:
                sounding = set(self._windows[k])
            else:
                sounding &= set(self._windows[k])
            if k < first:
                continue
            for slot in self._windows[k]:
                if slot not in sounding:
                    heard[slot].append((k * hop - since) / rate)
        return heard


class Throttle:
    """Slows the game to at most `fps` frames a second, as a slow machine
    would: in each period it is let run until it has drawn one frame, then
    stopped for the rest. `between_frames` makes its input while the game is
    stopped, so the input arrives between two frames."""

    def __init__(self, game, fps=30):
        self.game = game
        self.period = 1.0 / fps
        self.actions = []
        self.lock = threading.Lock()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._loop, daemon=True)
        # Xlib connections are not to be shared between threads.
        self.x = xlib.Display(game.session.display)
        check(self.x.watch_frames(game.window.id), "the X server cannot count frames (no Damage extension)")

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.done.set()
        self.thread.join()
        self.x.close()
        return False

    def _loop(self):
        while not self.done.is_set() and self.game.running():
            started = time.monotonic()
            self.x.drain_frames()
            self.x.wait_frames(1, 5)
            with self.lock:
                pending, self.actions = self.actions, []

            def act(display):
                for action, _ in pending:
                    action(display)
                time.sleep(max(0.0, self.period - (time.monotonic() - started)))

            if self.game.running():
                self.game.between_frames(act, self.x)
            for _, finished in pending:
                finished.set()

    def between_frames(self, action):
        finished = threading.Event()
        with self.lock:
            self.actions.append((action, finished))
        check(finished.wait(20), "the throttled game never stopped for the input")


def text_cells(image, x, y, count, advance, rows, keep):
    """Masks of `count` character cells of a text drawn from NDC (x, y): for
    each cell the set of (dx, dy) of the pixels for which keep(r, g, b) holds,
    looking at the rows from rows[0] to rows[1] relative to the baseline."""
    px = int(round((x + 1) / 2 * image.width))
    base = int(round((1 - y) / 2 * image.height))
    cells = []
    for c in range(count):
        mask = set()
        x0 = px + c * advance
        for yy in range(base + rows[0], base + rows[1]):
            for xx in range(x0, x0 + advance):
                if 0 <= xx < image.width and 0 <= yy < image.height and keep(*image.pixel(xx, yy)):
                    mask.add((xx - x0, yy - base))
        cells.append(frozenset(mask))
    return cells


def red_text(r, g, b):
    return r - max(g, b) > 60


def green_text(r, g, b):
    return g - max(r, b) > 60
