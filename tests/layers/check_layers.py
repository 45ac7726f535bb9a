"""Checks that src/ keeps its layers: a file includes headers of its own folder
and of the folders below it, never of one above; and a platform's own headers
are included only inside that platform's back-end folder.

    python3 check_layers.py SRC_DIR

Prints every include that breaks a rule and exits 1 when there is one.
"""

import os
import re
import sys

# Bottom first.
LAYERS = ["core", "platform", "assets", "playfield", "game", "app"]
# A system header and the only folder allowed to include it.
BACK_END_HEADERS = [
    (re.compile(r"^SDL"), "platform/sdl"),
    (re.compile(r"^windows\.h$", re.IGNORECASE), "platform/win32"),
    (re.compile(r"^emscripten"), "platform/web"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def faults_of(path, relative):
    layer = relative.split("/")[0]
    faults = []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        bracket, header = match.groups()
        line = text.count("\n", 0, match.start()) + 1
        where = "%s:%d" % (relative, line)
        top = header.split("/")[0]
        if bracket == '"' and top in LAYERS and layer in LAYERS:
            if LAYERS.index(top) > LAYERS.index(layer):
                faults.append("%s: %s includes %s, a layer above it" % (where, layer, header))
        for pattern, folder in BACK_END_HEADERS:
            if pattern.match(header) and not relative.startswith(folder + "/"):
                faults.append("%s: %s belongs to %s only" % (where, header, folder))
    return faults


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = argv[0]
    faults = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                faults += faults_of(path, os.path.relpath(path, src).replace(os.sep, "/"))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
