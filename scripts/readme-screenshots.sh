#!/usr/bin/env bash
# Remakes the README's screenshots, docs/menu.png and docs/play.png, from the
# end-to-end scenarios' own screenshots: the menu at start-up, and the first
# level with the ball in flight. Runs those two scenarios first (each under
# its own X server), so the pictures show the game as it is built now. Then
# docs/editor.png: the browser build's level editor with a default level open
# (headless Chromium, tests/web/editor_shot.js).
#   scripts/readme-screenshots.sh      uses build/ and build-web/ (QUORVEX_BUILD_DIR,
#                                      QUORVEX_WEB_BUILD_DIR to change)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUORVEX_BUILD_DIR:-build}

cmake --build "$build" >/dev/null
ctest --test-dir "$build" -R '^e2e_(startup|escape_pause)$' --output-on-failure >/dev/null
shots=$build/e2e-shots/plain

shrink() {
    local from=$1 to=$2 size=${3:-50%}
    [ -f "$from" ] || { echo "readme-screenshots: no $from" >&2; exit 1; }
    # Half size in 256 colours, with no time stamps: small, and the same bytes
    # for the same picture.
    convert "$from" -resize "$size" -colors 256 -strip -define png:exclude-chunks=date,time "$to"
    echo "$to ($(stat -c %s "$to") bytes) from $from"
}
mkdir -p docs
shrink "$(ls "$shots"/startup/*-menu.png | head -n 1)" docs/menu.png
shrink "$(ls "$shots"/escape_pause/*-flying.png | head -n 1)" docs/play.png

web=${QUORVEX_WEB_BUILD_DIR:-build-web}
QUORVEX_WEB_BUILD_DIR=$web scripts/build-web.sh >/dev/null
(cd tests/web && [ -d node_modules ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
node tests/web/editor_shot.js "$web" "$web/host/game/Levels/Level_05.lvl" "$web/editor-shot.png"
shrink "$web/editor-shot.png" docs/editor.png 75%
