#!/usr/bin/env bash
# Installs the game into a fresh prefix and plays it from there as a player
# would: the per-user folder is prepared, the game runs in it, the player's own
# files win and survive, and the shipped tree is never written.
#   installed_game_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
here=$(dirname "$0")
# shellcheck source=game_session.sh
. "$here/game_session.sh"

prefix="$tmp/game prefix"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi
share=$prefix/share/quorvex

for f in games/quorvex libexec/quorvex/quorvex; do
    [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/applications/quorvex.desktop share/man/man6/quorvex.6.gz \
    share/quorvex/Setting.ini share/quorvex/Video.ini share/quorvex/Scores.ini; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(cat "$share/Scores.ini" 2>/dev/null)" = "0 0" ] || fail "the shipped Scores.ini does not hold '0 0'"
# Everything the manifest names must be there, or the game cannot start.
if [ -f "$share/Setting.ini" ]; then
    while IFS= read -r name; do
        [[ "$name" =~ ^-?[0-9]+$ ]] && continue
        [ -f "$share/$name" ] || fail "$name, named in Setting.ini, is not installed"
    done < <(tr -s ' \t\r\n' '\n' <"$share/Setting.ini" | grep .)
fi
[ $failures -eq 0 ] || exit 1

(cd "$prefix" && find . -type f -exec md5sum {} + | sort) >"$tmp/shipped.before"

export HOME="$tmp/player home"
unset XDG_DATA_HOME
user=$HOME/.local/share/quorvex

ranIn=""
windowSize=""
whileShown() {
    ranIn=$(readlink "/proc/$gamePid/cwd")
    windowSize=$(xdotool getwindowgeometry "$gameWindow" | sed -n 's/.*Geometry: //p')
}

playSession "$tmp/first.log" "$prefix/games/quorvex" || exit 1
[ "$ranIn" = "$user" ] || fail "the game ran in '$ranIn', not in $user"
expectGameFolder "$user" "$share"
[ "$(cat "$user/Scores.ini")" = "0 0" ] || fail "the player's Scores.ini does not start at '0 0'"

# The player's own Video.ini and level: the game uses them, the next start
# keeps them.
printf '32 640 480 0' >"$user/Video.ini"
level=$(find "$share/Levels" -name '*.lvl' | sort | head -n 1)
if [ -n "$level" ]; then
    rel=${level#"$share"/}
    rm "$user/$rel"
    { cat "$level"; echo; } >"$user/$rel"
    cp "$user/$rel" "$tmp/own level"
fi
playSession "$tmp/second.log" "$prefix/games/quorvex" || exit 1
[ "$windowSize" = "640x480" ] || fail "the window is '$windowSize', not the player's 640x480"
[ "$(cat "$user/Video.ini")" = "32 640 480 0" ] || fail "the player's Video.ini was changed"
if [ -n "$level" ]; then
    if [ -L "$user/$rel" ] || ! cmp -s "$user/$rel" "$tmp/own level"; then
        fail "the player's own $rel was replaced"
    fi
fi

# Leaving through the menu's "Exit" writes the totals into the player's
# folder. Text after the two numbers is ignored on reading and gone once the
# game has written the file again.
printf '120 7 left by an older run' >"$user/Scores.ini"
whileShown() {
    holdButtonOn 0.7125 -0.35
}
playSession "$tmp/exit.log" "$prefix/games/quorvex" || exit 1
[ "$(cat "$user/Scores.ini")" = "120 7" ] || fail "after Exit the player's Scores.ini holds '$(cat "$user/Scores.ini")', not '120 7'"

(cd "$prefix" && find . -type f -exec md5sum {} + | sort) >"$tmp/shipped.after"
diff "$tmp/shipped.before" "$tmp/shipped.after" >&2 || fail "the installed tree changed while playing"

[ $failures -eq 0 ] || exit 1
echo "installed game: all checks passed"
