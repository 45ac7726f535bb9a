#!/usr/bin/env python3
"""Writes the size and CRC-32 of a packed game folder (quorvex.data) into the
front of its loader (quorvex-data.js), so the page can tell a download that
broke off or was damaged from a whole one.

    seal_web_data.py quorvex.data quorvex-data.js
"""
import os
import sys
import zlib

MARK = "// quorvex-data seal"


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    data_path, loader_path = argv
    with open(data_path, "rb") as f:
        data = f.read()
    with open(loader_path) as f:
        loader = f.read()
    if loader.startswith(MARK):
        loader = loader.split("\n", 2)[2]  # sealed before: the old seal goes
    seal = (
        "%s\n"
        "var Module = typeof Module !== 'undefined' ? Module : {}; "
        "Module.expectedPackage = {name: %r, size: %d, crc32: %d};\n"
        % (MARK, os.path.basename(data_path), len(data), zlib.crc32(data))
    )
    with open(loader_path, "w") as f:
        f.write(seal + loader)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
