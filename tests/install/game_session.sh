# shellcheck shell=bash
# Sourced by the install tests: starts a launcher like a player would, waits
# for the game's window, ends the game the way the desktop does (SIGTERM) and
# checks that it left cleanly. Every wait has a limit.

if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: the game needs an X server" >&2
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Seconds allowed for the window to appear, for the game to end.
windowLimit=60
endLimit=15

# playSession LOG LAUNCHER: runs LAUNCHER with its output in LOG. While the
# window is up, sets gamePid and gameWindow and calls whileShown when defined.
# Returns 0 when the window came and the game then ended with exit code 0.
playSession() {
    local log=$1 launcher=$2
    "$launcher" >"$log" 2>&1 &
    gamePid=$!
    gameWindow=""
    local deadline=$((SECONDS + windowLimit))
    while [ $SECONDS -lt $deadline ] && kill -0 "$gamePid" 2>/dev/null; do
        # The pid keeps apart the windows of other games on the same display.
        gameWindow=$(timeout 5 xdotool search --all --onlyvisible --pid "$gamePid" --name '^Quorvex$' 2>/dev/null | head -n 1)
        [ -n "$gameWindow" ] && break
        sleep 0.2
    done
    if [ -z "$gameWindow" ]; then
        if kill -0 "$gamePid" 2>/dev/null; then
            fail "no game window within $windowLimit s"
        else
            fail "the game ended before its window was shown"
        fi
        stopGame
        echo "--- game output:" >&2
        cat "$log" >&2
        return 1
    fi
    if declare -F whileShown >/dev/null; then
        whileShown
    fi
    kill -TERM "$gamePid"
    stopGame
    local rc=$?
    if [ $rc -ne 0 ]; then
        fail "the game ended with exit code $rc after SIGTERM"
        echo "--- game output:" >&2
        cat "$log" >&2
        return 1
    fi
    return 0
}

# Waits for the game to end, killing it when it will not; returns its exit code.
stopGame() {
    local deadline=$((SECONDS + endLimit))
    while [ $SECONDS -lt $deadline ] && kill -0 "$gamePid" 2>/dev/null; do
        sleep 0.1
    done
    if kill -0 "$gamePid" 2>/dev/null; then
        fail "the game did not end within $endLimit s; killing it"
        kill -KILL "$gamePid" 2>/dev/null
    fi
    wait "$gamePid"
}

# expectGameFolder USER SHARE: the player's folder links every shipped file,
# except Video.ini and Scores.ini, which are the player's own copies.
expectGameFolder() {
    local user=$1 share=$2 file rel dest
    while IFS= read -r file; do
        rel=${file#"$share"/}
        dest=$user/$rel
        case $rel in
            Video.ini | Scores.ini)
                if [ -L "$dest" ] || [ ! -f "$dest" ]; then
                    fail "$dest is not the player's own copy"
                fi
                ;;
            *)
                if [ "$(readlink "$dest")" != "$file" ]; then
                    fail "$dest does not link to $file"
                fi
                ;;
        esac
    done < <(find "$share" -type f)
}
