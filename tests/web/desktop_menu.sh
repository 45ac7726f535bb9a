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
for _ in $(seq 100); do
  xdotool search --name '^Quorvex$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool mousemove $((width / 2)) $((height / 2))
sleep 1
import -window root -crop "${width}x${height}+0+0" +repage "$out"
