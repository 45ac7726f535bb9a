#!/usr/bin/env bash
# Makes the Wine prefix the Windows build is tested in, once:
#   scripts/wine-prefix.sh PREFIX
# Wine's first start creates the prefix (about 10 s); later calls return at
# once. Crashes are not held in Wine's debugger, and "Courier New" is mapped
# to Liberation Mono, the face with its metrics that Debian ships (a Windows
# machine has the real one).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
wine=${QUORVEX_WINE64:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
stamp="$prefix/.quorvex-ready"
[ -f "$stamp" ] && exit 0

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No display for the set-up: it needs none, and shows no dialogs then.
unset DISPLAY
"$wine" wineboot -i >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
# A crash ends the process with its report instead of waiting in Wine's debugger.
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1
wineserver=$(dirname "$(realpath "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
"$wineserver" -w
touch "$stamp"
