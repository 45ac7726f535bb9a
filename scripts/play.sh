#!/usr/bin/env bash
# Builds Quorvex and starts it from the game folder build/game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DQUORVEX_TESTS=OFF >/dev/null
cmake --build build
cd build/game
exec ./quorvex
