"""The layer checker on small trees: each case is a tree of files (name ->
the headers it includes) and the faults it must report, by a word of each."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CASES = [
    ("includes down the layers", {
        "game/menu.cpp": ["game/menu.h", "playfield/ball.h", "core/game_state.h"],
        "game/menu.h": [], "playfield/ball.h": [], "core/game_state.h": [],
    }, []),
    ("an include up a layer", {
        "playfield/ball.cpp": ["game/flow.h"], "game/flow.h": [],
    }, ["playfield/ball.cpp:1: playfield includes game/flow.h, a layer above it"]),
    ("SDL outside its back end", {
        "assets/sound.cpp": ["<SDL.h>"], "platform/sdl/window.cpp": ["<SDL.h>"],
    }, ["assets/sound.cpp:1: SDL.h belongs to platform/sdl only"]),
    ("windows.h, in any case, outside its back end", {
        "assets/sound.cpp": ["<Windows.h>"], "platform/win32/window.cpp": ["<windows.h>"],
    }, ["assets/sound.cpp:1: Windows.h belongs to platform/win32 only"]),
    ("a header of a back end that names none is free to all", {
        "assets/sound.cpp": ["<AL/al.h>"],
    }, []),
    ("two parts whose sources include each other's header", {
        "playfield/ball.h": [], "playfield/ball.cpp": ["playfield/ball.h", "playfield/bonuses.h"],
        "playfield/bonuses.h": [], "playfield/bonuses.cpp": ["playfield/bonuses.h", "playfield/ball.h"],
    }, ["these need one another: playfield/ball, playfield/bonuses"]),
    ("a circle of three through a header", {
        "game/frame.h": ["game/menu.h"], "game/frame.cpp": ["game/frame.h"],
        "game/menu.h": [], "game/menu.cpp": ["game/menu.h", "game/hud.h"],
        "game/hud.h": [], "game/hud.cpp": ["game/hud.h", "game/frame.h"],
    }, ["these need one another: game/frame, game/hud, game/menu"]),
    ("a reader's second header, on its first and included by its source", {
        "assets/bmp.h": [], "assets/bmp_dib.h": ["assets/bmp.h"],
        "assets/bmp.cpp": ["assets/bmp.h", "assets/bmp_dib.h"],
    }, []),
]

# The back ends of every tree: each names the system headers only it may use,
# as src/platform/<name>/platform.cmake does.
BACK_ENDS = {
    "platform/sdl/platform.cmake": 'set(QUORVEX_PRIVATE_HEADERS "^SDL")\n',
    "platform/win32/platform.cmake": 'set(QUORVEX_PRIVATE_HEADERS "(?i)^windows\\\\.h$")\n',
    # One with none of its own: an empty pattern claims no header.
    "platform/headless/platform.cmake": 'set(QUORVEX_PRIVATE_HEADERS "")\n',
}


def run_checker(tree):
    with tempfile.TemporaryDirectory() as src:
        for name, text in BACK_ENDS.items():
            os.makedirs(os.path.join(src, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(src, name), "w", encoding="utf-8") as f:
                f.write(text)
        for name, headers in tree.items():
            path = os.path.join(src, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                for header in headers:
                    f.write("#include %s\n" % (header if header.startswith("<") else '"%s"' % header))
        printed = []
        real_print = print
        check_layers.print = lambda *args, **kwargs: printed.append(" ".join(map(str, args)))
        try:
            status = check_layers.main([src])
        finally:
            check_layers.print = real_print
        return status, printed


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for title, tree, faults in CASES:
            with self.subTest(title):
                status, printed = run_checker(tree)
                self.assertEqual(sorted(printed), sorted(faults))
                self.assertEqual(status, 1 if faults else 0)


if __name__ == "__main__":
    unittest.main()
