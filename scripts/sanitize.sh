#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the unit and GL suites once more. Any
# report fails: errors stop the process at once, and LeakSanitizer's check at
# exit fails it too (library one-time allocations: tests/leaks/lsan.supp).
#   scripts/sanitize.sh              needs DISPLAY for the GL suite
#   QUORVEX_ASAN_BUILD_DIR=dir       build somewhere other than build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QUORVEX_ASAN_BUILD_DIR:-build-asan}

cmake -S . -B "$build" -G Ninja -DQUORVEX_WERROR=ON -DQUORVEX_TESTS=ON -DQUORVEX_SANITIZE=ON \
  >/dev/null
if ! log=$(cmake --build "$build" 2>&1); then
  echo "$log" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/leaks/lsan.supp:print_suppressions=0
if ! log=$(ctest --test-dir "$build" -L '^(unit|gl)$' --output-on-failure -j "$(nproc)" 2>&1); then
  echo "$log" | grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' >&2
  exit 1
fi
echo "sanitizers: $(echo "$log" | grep -E 'tests passed')"
