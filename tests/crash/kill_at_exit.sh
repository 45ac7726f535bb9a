#!/usr/bin/env bash
# Leaves the real game through "Exit" once per kill point, with SIGKILL sent
# at that point of the Scores.ini write (see kill_points.cpp), until a run
# passes every point and ends normally. After each run Scores.ini must hold
# the old bytes or the new ones, nothing else. The temporary files the killed
# runs leave behind are kept, and the run that ends normally must remove them.
#   kill_at_exit.sh GAME_FOLDER KILL_POINTS_LIBRARY      (needs DISPLAY)
set -uo pipefail
game=$1
shim=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
gamePid=""
trap 'if [ -n "$gamePid" ]; then kill -KILL "$gamePid" 2>/dev/null; fi; rm -rf "$work"' EXIT

cp -r "$game" "$work/game"
cd "$work/game" || exit 1
printf '32 320 240 0' >Video.ini
# Read as 120 and 7, written back by "Exit" as "120 7": different bytes, so a
# look at the file tells the old from the new.
printf '120    7\n' >"$work/old"
printf '120 7' >"$work/new"

# The Exit button's centre, (0.7125, -0.35), in the 320 x 240 window at (0, 0).
exitX=274
exitY=162

gameRunning() {
    case $(ps -o stat= -p "$gamePid") in
        "" | Z*) return 1 ;;
    esac
    return 0
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

points=0
leftovers=0
finished=0
# The writer's temporaries: .Scores.ini.quorvex-tmp- and six letters or digits.
temporaries() {
    compgen -G '.Scores.ini.quorvex-tmp-[[:alnum:]][[:alnum:]][[:alnum:]][[:alnum:]][[:alnum:]][[:alnum:]]' | wc -l
}

rm -f .Scores.ini.quorvex-tmp-*
stale=0
for point in $(seq 1 60); do
    cp "$work/old" Scores.ini
    before=$(temporaries)
    # The window of the game before must be gone before this one is looked for.
    for _ in $(seq 300); do
        xdotool search --name '^Quorvex$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    if xdotool search --name '^Quorvex$' >/dev/null 2>&1; then
        fail "point $point: the window of the game before is still there 30 s after it ended"
        break
    fi
    rm -f "$work/rc" "$work/pid"
    # The game's parent is this subshell, which keeps the shell's "Killed"
    # notice out of the output and hands on the exit code.
    (
        QUORVEX_KILL_AT=$point LD_PRELOAD=$shim ALSOFT_DRIVERS=null ./quorvex >"$work/game.log" 2>&1 &
        echo $! >"$work/pid"
        wait $!
        echo $? >"$work/rc"
    ) 2>/dev/null &
    waiter=$!
    for _ in $(seq 3000); do
        [ -s "$work/pid" ] && break
        sleep 0.01
    done
    if [ ! -s "$work/pid" ]; then
        fail "point $point: the game was not started within 30 s"
        break
    fi
    gamePid=$(cat "$work/pid")
    # The X server is this script's own, so the only Quorvex window is this game's.
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvex$' 2>/dev/null | head -n 1)
    if [ -z "$window" ]; then
        fail "point $point: no game window"
        cat "$work/game.log" >&2
        break
    fi
    # The menu acts on a button while the left button is held over it. The
    # press goes down once the game has drawn its cursor over "Exit": a
    # frame presented after the pointer got there.
    if ! python3 "$here/../e2e/pointer_drawn.py" --press "$window" "$exitX" "$exitY" 60; then
        fail "point $point: the game drew no frame with the pointer over Exit within 60 s"
        cat "$work/game.log" >&2
        break
    fi
    for _ in $(seq 300); do
        gameRunning || break
        sleep 0.1
    done
    xdotool mouseup 1
    if gameRunning; then
        fail "point $point: the game did not end within 30 s of the press on Exit (state $(ps -o stat=,wchan= -p "$gamePid"))"
        break
    fi
    wait "$waiter"
    gamePid=""
    rc=$(cat "$work/rc")
    if [ $rc -eq 137 ]; then
        points=$((points + 1))
        if ! cmp -s Scores.ini "$work/old" && ! cmp -s Scores.ini "$work/new"; then
            fail "killed at point $point, Scores.ini holds '$(cat Scores.ini 2>&1)'"
        fi
        if [ "$(temporaries)" -gt "$before" ]; then leftovers=$((leftovers + 1)); fi
    elif [ $rc -eq 0 ]; then
        cmp -s Scores.ini "$work/new" || fail "after a normal Exit Scores.ini holds '$(cat Scores.ini)'"
        stale=$before
        [ "$(temporaries)" -eq 0 ] || fail "after a normal Exit $(temporaries) temporary files are still there"
        finished=1
        break
    else
        fail "point $point: the game ended with exit code $rc"
        cat "$work/game.log" >&2
        break
    fi
done
[ $finished -eq 1 ] || fail "the game never got past the last kill point"
[ $points -gt 0 ] || fail "no kill point was reached: is the library preloaded?"
echo "game exit kill: $points kill points, $failures damaged or failed, $leftovers left a temporary file, $stale removed by the normal Exit"
[ $failures -eq 0 ]
