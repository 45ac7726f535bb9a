#!/usr/bin/env bash
# Cross-builds the Windows game with MinGW-w64 and packs its ZIP.
#   scripts/build-windows.sh                  quorvex.exe, the ZIP and the installer
#   QUORVEX_WINDOWS_BUILD_DIR=dir             build there instead of build-windows/
#   QUORVEX_HOST_BUILD_DIR=dir                take the generated pictures and
#                                             sounds from this native build
#                                             (default: made in dir/host)
# Writes build-windows/quorvex-<version>-windows-x64.zip and the installer
# build-windows/quorvex-<version>-windows-x64-setup.exe; the game folder they
# hold is build-windows/game/. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows

build=${QUORVEX_WINDOWS_BUILD_DIR:-build-windows}
host=${QUORVEX_HOST_BUILD_DIR:-$build/host}

# The asset generator runs on this machine: a native build makes the pictures
# and sounds, the same files the desktop build ships.
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S . -B "$host" -G Ninja -DQUORVEX_TESTS=OFF >/dev/null
fi
cmake --build "$host" --target game_assets

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DQUORVEX_WERROR=ON -DQUORVEX_HOST_GAME_DIR="$(realpath "$host")/game" >/dev/null
cmake --build "$build"
# The pictures and sounds once more, just before they are packed: a fresh
# build once packed a ZIP without Textures/menu.bmp that its game folder had
# a moment later (not explained yet), and every Windows test then failed.
cmake --build "$build" --target game_assets >/dev/null
(cd "$build" && cpack -G ZIP >/dev/null)
# A ZIP short of a file of the game folder is never tested or shipped.
python3 - "$build" <<'PY'
import os, sys, zipfile
build = sys.argv[1]
game = os.path.join(build, "game")
names = [n for n in os.listdir(build) if n.endswith("-windows-x64.zip")]
with zipfile.ZipFile(os.path.join(build, names[0])) as z:
    packed = {n.split("/", 1)[1] for n in z.namelist() if "/" in n}
wanted = [os.path.relpath(os.path.join(d, f), game).replace(os.sep, "/")
          for folder in ("Textures", "Sounds") for d, _, fs in os.walk(os.path.join(game, folder)) for f in fs]
missing = sorted(set(wanted) - packed)
if missing:
    sys.exit("build-windows: the ZIP lacks " + ", ".join(missing) + " of " + game)
PY
cmake --build "$build" --target windows_installer
echo "build-windows: $(ls "$build"/quorvex-*-windows-x64.zip "$build"/quorvex-*-windows-x64-setup.exe)"
