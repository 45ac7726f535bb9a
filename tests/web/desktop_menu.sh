#!/usr/bin/env bash
# Screenshot of the desktop build's menu with the pointer at the centre, for
# the browser tests to compare the page's menu with.
#   tests/web/desktop_menu.sh GAME_DIR OUT.png
# Needs a display: run it under scripts/with-private-x.sh.
set -euo pipefail
game_dir=$1 out=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$game_dir/." "$work/"
read -r _ width height _ < "$work/Video.ini"
(cd "$work" && exec ./quorvex) >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvex$' 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  echo "no game window within 60 s:" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
# The shot once the game has drawn its cursor at the centre.
python3 "$(dirname "$0")/../e2e/pointer_drawn.py" "$window" $((width / 2)) $((height / 2)) 60
import -window root -crop "${width}x${height}+0+0" +repage "$out"
