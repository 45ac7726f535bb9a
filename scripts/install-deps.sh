#!/usr/bin/env bash
# Installs the Debian packages Quorvex needs that are not there yet.
#   scripts/install-deps.sh          build and run the game
#   scripts/install-deps.sh --test   also everything the test suite uses
#   scripts/install-deps.sh --windows  also the Windows cross build and Wine
#   scripts/install-deps.sh --web    also the browser build's toolchain and its test browser
#                                    (the flags may be combined)
# Quiet and quick when everything is already installed.
set -euo pipefail

runtime=(cmake ninja-build g++ pkg-config
         libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
         libopenal-dev
         libfreetype-dev libfontconfig-dev fonts-liberation
         libpng-dev)
# libalut-dev: freealut's WAV loader is the tests' oracle for the game's own reader.
# xfonts-base: SDL draws its X11 message boxes with the X server's core fonts; without them no box shows.
# openbox: the window manager the end-to-end scenarios also run under.
# lintian, appstream, desktop-file-utils: the package, the metainfo and the desktop entry are checked;
# librsvg2-bin: ImageMagick draws the scalable icon through it.
testing=(libalut-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils openbox
         xfonts-base imagemagick sox clang libclang-rt-14-dev valgrind python3 python3-flake8
         file dpkg-dev lintian appstream desktop-file-utils librsvg2-bin)

# The Windows build: Debian's MinGW-w64 cross compiler, GoogleTest's sources
# to compile with it, Wine to run the result (Liberation Mono stands in for
# Courier New there). nsis makes the installer; icoutils' icotool packs the
# icon and its wrestool reads the exe's resources back in the tests.
windows=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-liberation nsis icoutils)

# The browser build: Emscripten (with Node for its optimiser), Chromium for the
# browser tests and npm for their driver. A Node that ships its own npm (as
# NodeSource's does) conflicts with Debian's npm package, so that one is
# wanted only when there is no npm at all.
web=(emscripten nodejs chromium python3)
command -v npm >/dev/null 2>&1 || web+=(npm)

want=("${runtime[@]}")
for set in "$@"; do
  case "$set" in
    --test) want+=("${testing[@]}") ;;
    --windows) want+=("${windows[@]}") ;;
    --web) want+=("${web[@]}") ;;
    *) echo "usage: $0 [--test] [--windows] [--web]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  # A package counts as present only when dpkg says it is fully installed.
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case "$status" in
    ii*) ;;
    *) missing+=("$p") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
