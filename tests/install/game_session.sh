# shellcheck shell=bash
# Sourced by the install tests: starts a launcher like a player would, waits
# for the game's window, ends the game the way the desktop does (SIGTERM) and
# checks that it left cleanly. Every wait has a limit.

# shellcheck source=checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
xvfbPid=""
trap 'if [ -n "$xvfbPid" ]; then kill "$xvfbPid"; wait "$xvfbPid"; fi 2>/dev/null; rm -rf "$tmp"' EXIT

# A private X server, so that moving the pointer disturbs no other test's game.
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfbPid=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$tmp/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=":$(cat "$tmp/display")"
    export DISPLAY LIBGL_ALWAYS_SOFTWARE=1
elif [ -z "${DISPLAY:-}" ]; then
    echo "no X server: the game needs one" >&2
    exit 77
fi

# Seconds allowed for the window to appear, for the game to end.
windowLimit=60
endLimit=15

# An ended game stays a zombie until it is waited for.
gameRunning() {
    case $(ps -o stat= -p "$gamePid") in
        "" | Z*) return 1 ;;
    esac
    return 0
}

# playSession LOG LAUNCHER: runs LAUNCHER with its output in LOG. While the
# window is up, sets gamePid and gameWindow and calls whileShown when defined.
# Returns 0 when the window came and the game then ended with exit code 0.
playSession() {
    local log=$1 launcher=$2
    "$launcher" >"$log" 2>&1 &
    gamePid=$!
    gameWindow=""
    local deadline=$((SECONDS + windowLimit))
    while [ $SECONDS -lt $deadline ] && gameRunning; do
        # The pid keeps apart the windows of other games on the same display.
        gameWindow=$(timeout 5 xdotool search --all --onlyvisible --pid "$gamePid" --name '^Quorvex$' 2>/dev/null | head -n 1)
        [ -n "$gameWindow" ] && break
        sleep 0.2
    done
    if [ -z "$gameWindow" ]; then
        if gameRunning; then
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
    # A zombie takes the signal harmlessly when whileShown already ended it.
    kill -TERM "$gamePid" 2>/dev/null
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

# holdButtonOn X Y: holds the left button over the point of the game window at
# normalised device coordinates X, Y until the game ends, as the menu's buttons
# act while the button is held over them.
holdButtonOn() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$gameWindow" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
    local px py
    px=$(awk -v x="$1" -v w="$WIDTH" -v o="$X" 'BEGIN { printf "%d", o + (x + 1) * w / 2 }')
    py=$(awk -v y="$2" -v h="$HEIGHT" -v o="$Y" 'BEGIN { printf "%d", o + (1 - y) * h / 2 }')
    # The press goes down once the game has drawn its cursor there.
    if ! python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/pointer_drawn.py" --press "$gameWindow" "$px" "$py" "$windowLimit"; then
        fail "the game drew no frame with the pointer at ($1, $2) within $windowLimit s"
    fi
    local deadline=$((SECONDS + endLimit))
    while [ $SECONDS -lt $deadline ] && gameRunning; do
        sleep 0.1
    done
    xdotool mouseup 1
}

# Waits for the game to end, killing it when it will not; returns its exit code.
stopGame() {
    local deadline=$((SECONDS + endLimit))
    while [ $SECONDS -lt $deadline ] && gameRunning; do
        sleep 0.1
    done
    if gameRunning; then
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
