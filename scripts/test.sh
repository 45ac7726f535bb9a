#!/usr/bin/env bash
# Builds Quorvex and runs its whole test suite under a private X server.
#   scripts/test.sh            everything CI runs
#   QUORVEX_BUILD_DIR=dir      build somewhere other than build/
#                              (also dir-asan/ and dir-fuzz/ for the sanitizer and fuzz runs)
#   QUORVEX_FUZZ_SECONDS=n     seconds per fuzzer, default 30
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh --test

build=${QUORVEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DQUORVEX_WERROR=ON -DQUORVEX_TESTS=ON >/dev/null
cmake --build "$build"

echo "== formatting"
mapfile -t sources < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
clang-format --dry-run -Werror "${sources[@]}"

# A private X server on a display nobody else uses.
xvfb_log=$(mktemp)
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX 3>"$display_file" >"$xvfb_log" 2>&1 &
xvfb_pid=$!
cleanup() { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_log" "$display_file"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
if [ ! -s "$display_file" ]; then
  echo "Xvfb did not start:" >&2; cat "$xvfb_log" >&2; exit 1
fi
export DISPLAY=":$(cat "$display_file")"
export LIBGL_ALWAYS_SOFTWARE=1
echo "== tests on display $DISPLAY"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The soak, the kill tests and the leak run are part of the suite above
# (labels soak, crash, leaks). The unit and GL suites once more with the
# sanitizers, then every reader of outside input fuzzed for a bounded time.
echo "== sanitizers"
QUORVEX_ASAN_BUILD_DIR="${build}-asan" scripts/sanitize.sh
echo "== fuzzers"
QUORVEX_FUZZ_BUILD_DIR="${build}-fuzz" scripts/fuzz.sh "${QUORVEX_FUZZ_SECONDS:-30}"
