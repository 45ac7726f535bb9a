#!/usr/bin/env bash
# Runs a command with DISPLAY set to an X server of its own, so that moving
# the pointer disturbs no other test; the server is stopped afterwards.
#   scripts/with-private-x.sh COMMAND [ARGS...]
# Exits with the command's exit code.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")" LIBGL_ALWAYS_SOFTWARE=1
rc=0
"$@" || rc=$?
exit "$rc"
