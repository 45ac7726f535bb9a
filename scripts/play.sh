#!/usr/bin/env bash
# Builds Quorvex and starts it from the game folder build-play/game. The
# folder is its own: build/ is the test suite's, configured with the tests.
#   QUORVEX_PLAY_BUILD_DIR=dir   build somewhere other than build-play/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${QUORVEX_PLAY_BUILD_DIR:-build-play}
cmake -S . -B "$build" -G Ninja -DQUORVEX_TESTS=OFF >/dev/null
cmake --build "$build"
cd "$build/game"
exec ./quorvex
