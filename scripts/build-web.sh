#!/usr/bin/env bash
# Builds the browser version of Quorvex into build-web/: index.html, quorvex.js,
# quorvex.wasm, and quorvex.data with its loader quorvex-data.js (the game
# folder), with the service worker sw.js that keeps them for offline play and
# the web app manifest with its icons; level-link.js, which plays a level a
# link carries; replay-link.js, which shows a replay the address names or a
# file dropped on the page; and the level editor, editor.html with editor.js and the
# level checker quorvex-levels.js and .wasm: files any static web server can
# serve. scripts/serve-web.sh serves them here.
#   QUORVEX_WEB_BUILD_DIR   where to build (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
out=${QUORVEX_WEB_BUILD_DIR:-build-web}
host="$out/host"

# The pictures, sounds and glyphs are made by native tools;
cmake -S . -B "$host" -G Ninja -DQUORVEX_TESTS=OFF >/dev/null
# levelcheck judges what the editor saves in the browser tests.
cmake --build "$host" --target game_data game_assets glyph_files web_icons levelcheck

# Debian's Emscripten finds its optimiser's parser (acorn) only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$out/wasm" -G Ninja -DQUORVEX_PLATFORM=web -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEX_HOST_DIR="$(realpath "$host")" ${QUORVEX_WEB_CMAKE_ARGS:-} >/dev/null
cmake --build "$out/wasm"
for f in index.html quorvex.js quorvex.wasm quorvex-data.js quorvex.data \
  editor.html editor.js level-link.js replay-link.js quorvex-levels.js quorvex-levels.wasm \
  sw.js quorvex.webmanifest icon-192.png icon-512.png; do
  cp "$out/wasm/$f" "$out/$f"
done
echo "build-web: the game is in $out/ (index.html)"
