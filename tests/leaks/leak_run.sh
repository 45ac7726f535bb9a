#!/usr/bin/env bash
# Plays the real game once under Valgrind: start-up, "New game", a launched
# ball, some seconds of play, Escape, "Exit". Fails on a leak the game owns
# (definitely or indirectly lost) and on any invalid memory access; the
# libraries' own one-time allocations are suppressed in valgrind.supp.
#   leak_run.sh GAME_FOLDER      (needs DISPLAY)
set -uo pipefail
if ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed (scripts/install-deps.sh --test)" >&2
    exit 77
fi
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
gamePid=""
trap 'if [ -n "$gamePid" ]; then kill -KILL "$gamePid" 2>/dev/null; fi; rm -rf "$work"' EXIT

cp -r "$game" "$work/game"
cd "$work/game" || exit 1
printf '32 320 240 0' >Video.ini
# "Exit" writes the totals back as "%d %d", which tells that it ran.
printf '0    0\n' >Scores.ini

# Uninitialised values are not checked: Mesa's software rasteriser compiles
# its own code, and Valgrind cannot follow the definedness of its results.
ALSOFT_DRIVERS=null valgrind --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --undef-value-errors=no --num-callers=30 \
    --suppressions="$here/valgrind.supp" --error-exitcode=99 --log-file="$work/valgrind.log" \
    ./quorvex >"$work/game.log" 2>&1 &
gamePid=$!

# An ended game stays a zombie until it is waited for.
ended() {
    case $(ps -o stat= -p "$gamePid") in
        "" | Z*) return 0 ;;
    esac
    return 1
}

if ! timeout 120 xdotool search --sync --onlyvisible --name '^Quorvex$' >/dev/null 2>&1; then
    echo "FAIL: no game window under valgrind" >&2
    cat "$work/game.log" "$work/valgrind.log" >&2
    exit 1
fi

# Under Valgrind, and more so beside other tests, a frame can take long; so
# each step waits until the screen shows it took. The top 16 rows are the
# menu's picture while it is shown and the HUD (score, bricks left) in play.
band() { import -window root -crop 320x16+0+0 -depth 8 rgb:- 2>/dev/null | md5sum; }
black=$(head -c $((320 * 16 * 3)) /dev/zero | md5sum)
# waitFor TEST SECONDS: polls the shell test TEST until it holds.
waitFor() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        if ended || [ $SECONDS -ge $deadline ]; then return 1; fi
        sleep 0.5
    done
}
step() {
    if ! waitFor "$1" 180; then
        echo "FAIL: $2" >&2
        cat "$work/game.log" >&2
        exit 1
    fi
}
step '[ "$(band)" != "$black" ]' "the menu was never drawn"
sleep 1
menu=$(band)
# Button centres in the 320 x 240 window at (0, 0), from their NDC positions.
# A button acts in every frame in which the left button is held over it.
xdotool mousemove 46 162 mousedown 1  # New game
step '[ "$(band)" != "$menu" ]' "New game did not start a game"
xdotool mouseup 1
sleep 1
play=$(band)
xdotool mousemove 160 200 click 1  # launches the ball up level 1's middle column
step '[ "$(band)" != "$play" ]' "the launched ball broke no brick"
sleep 3
# Escape held with the button held over Exit: the first frame that shows the
# menu also leaves through Exit.
xdotool mousemove 274 162 mousedown 1 keydown Escape
waitFor false 300
xdotool keyup Escape mouseup 1
if ! ended; then
    echo "FAIL: the game did not end through Exit" >&2
    exit 1
fi
wait "$gamePid"
rc=$?
gamePid=""

# The game's own lines; a helper that SDL forks writes to the same log.
pid=$(head -n 1 "$work/valgrind.log" | sed -n 's/^==\([0-9]*\)==.*/\1/p')
summary=$(grep -E "^==$pid== +(definitely lost|indirectly lost|suppressed|ERROR SUMMARY)" "$work/valgrind.log" |
    sed 's/^==[0-9]*== *//; s/ from [0-9]* contexts//' | tr -s ' ' | paste -sd ';' -)
# Exit writes "score bricks" with no line break, the score above 0 here.
played=no
if grep -qxE -- '[1-9][0-9]* [0-9]+' Scores.ini && [ "$(wc -l <Scores.ini)" -eq 0 ]; then
    played=yes
fi
if [ "$rc" -ne 0 ] || [ $played = no ]; then
    echo "FAIL: valgrind exit code $rc (99: a report); Scores.ini after Exit: '$(cat Scores.ini)'" >&2
    # The reports, without the summaries of suppressed and reachable blocks.
    sed -n "/^==$pid== \(Invalid\|.*are definitely\|.*are indirectly\)/,/^==$pid== \$/p" "$work/valgrind.log" >&2
    echo "$summary" >&2
    exit 1
fi
echo "leaks: $summary"
