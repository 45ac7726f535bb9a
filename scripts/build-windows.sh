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
(cd "$build" && cpack -G ZIP >/dev/null)
cmake --build "$build" --target windows_installer
echo "build-windows: $(ls "$build"/quorvex-*-windows-x64.zip "$build"/quorvex-*-windows-x64-setup.exe)"
