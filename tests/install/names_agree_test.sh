#!/usr/bin/env bash
# The game's --help, the launcher and the man page name the same options and
# files; --help and --version answer with no display to open a window on.
#   names_agree_test.sh GAME LAUNCHER MANPAGE
set -uo pipefail
game=$1
launcher=$2
manpage=$3
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

for option in --help --version; do
    if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$game" "$option" 2>&1); then
        fail "$game $option failed without a display: $out"
    fi
    [ -n "$out" ] || fail "$game $option printed nothing"
done
help=$(env -u DISPLAY timeout 10 "$game" --help)
# The man page source writes a hyphen as \-.
man=$(sed 's/\\-/-/g' "$manpage")

options() {
    grep -oE -- '--[a-z][a-z-]*' | sort -u
}
for option in $(options <<<"$help"); do
    grep -qF -- "$option" <<<"$man" || fail "the man page does not name $option"
    grep -qF -- "$option" "$launcher" || fail "the launcher does not pass $option to the game"
done
for option in $(options <<<"$man"); do
    grep -qF -- "$option" <<<"$help" || fail "--help does not name $option, which the man page does"
done

files() {
    grep -oE '(Levels/)?[A-Za-z_]+\.(ini|lvl)|XDG_DATA_HOME|\.local/share/quorvex' | sort -u
}
for name in $( (files <<<"$help"; files <"$launcher") | sort -u); do
    grep -qF -- "$name" <<<"$man" || fail "the man page does not name $name"
done
for name in $(files <"$launcher"); do
    grep -qF -- "$name" <<<"$help" || fail "--help does not name $name, which the launcher uses"
done

[ $failures -eq 0 ] || exit 1
echo "names agree: all checks passed"
