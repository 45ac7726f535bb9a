#!/usr/bin/env bash
# Builds Quorvex and runs its whole test suite under a private X server.
#   scripts/test.sh            everything CI runs
#   QUORVEX_BUILD_DIR=dir      build somewhere other than build/
#                              (also dir-windows/, dir-headless/, dir-web/, dir-asan/ and
#                              dir-fuzz/ for the Windows, headless, browser, sanitizer and
#                              fuzz runs)
#   QUORVEX_FUZZ_SECONDS=n     seconds per fuzzer, default 30
#   scripts/test.sh --under-load   the same on a loaded machine (scripts/load.sh:
#                              a build compiling in a loop, a disk writer, busy
#                              loops), stopped afterwards whatever happens
# Exits non-zero on any failure. A failed test is never run again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" = "--under-load" ]; then
  shift
  exec scripts/load.sh run "$0" "$@"
fi

scripts/install-deps.sh --test --web

build=${QUORVEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DQUORVEX_WERROR=ON -DQUORVEX_TESTS=ON >/dev/null
cmake --build "$build"

echo "== formatting"
mapfile -t sources < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
clang-format --dry-run -Werror "${sources[@]}"
# The tests' Python (end-to-end scenarios, benchmark summary, layer check): Debian's flake8,
# set up in .flake8.
/usr/bin/python3 -m flake8 tests/e2e tests/bench tests/layers tests/replays

# The suites that need a display get a private X server on a display nobody
# else uses. The soak, the kill tests and the leak run are part of the first
# (labels soak, crash, leaks); then the unit and GL suites once more with the
# sanitizers.
echo "== tests"
scripts/with-private-x.sh ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The Windows build, cross-compiled with its pictures and sounds taken from
# the build above: its unit and GL suites under wine64 and the end-to-end
# scenarios played from its unpacked ZIP.
echo "== windows"
QUORVEX_HOST_BUILD_DIR="$build" QUORVEX_WINDOWS_BUILD_DIR="${build}-windows" scripts/build-windows.sh
scripts/with-private-x.sh ctest --test-dir "${build}-windows" --output-on-failure -j "$(nproc)"
# The headless back end: no window, no GL, no sound device, and no display
# either; the unit suite, the soak and the committed replay play the same game
# there.
echo "== headless"
cmake -S . -B "${build}-headless" -G Ninja -DQUORVEX_PLATFORM=headless -DQUORVEX_WERROR=ON \
  -DQUORVEX_TESTS=ON >/dev/null
cmake --build "${build}-headless"
env -u DISPLAY ctest --test-dir "${build}-headless" --output-on-failure -j "$(nproc)" -L 'unit|soak|replay'
echo "== sanitizers"
QUORVEX_ASAN_BUILD_DIR="${build}-asan" scripts/with-private-x.sh scripts/sanitize.sh
# Every reader of outside input fuzzed for a bounded time.
echo "== fuzzers"
QUORVEX_FUZZ_BUILD_DIR="${build}-fuzz" scripts/fuzz.sh "${QUORVEX_FUZZ_SECONDS:-30}"
# The browser build, played in headless Chromium; its menu is compared with
# the desktop build's.
echo "== browser"
QUORVEX_WEB_BUILD_DIR="${build}-web" scripts/build-web.sh
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
scripts/with-private-x.sh tests/web/desktop_menu.sh "$build/game" "${build}-web/desktop-menu.png"
node tests/web/run.js --build-dir "${build}-web" --shots "${build}-web/shots" \
  --desktop-menu "${build}-web/desktop-menu.png"
