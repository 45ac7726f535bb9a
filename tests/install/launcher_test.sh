#!/usr/bin/env bash
# The launcher's handling of the player's game folder, with a stand-in for the
# game that records where it ran, so no display is needed.
#   launcher_test.sh LAUNCHER
set -uo pipefail
launcher=$1
# The full-disk case mounts a small tmpfs: as root, or as root of a user and
# mount namespace of the test's own, which also keeps the mount from the host.
if [ "$(id -u)" -ne 0 ] && [ -z "${LAUNCHER_TEST_NAMESPACE:-}" ]; then
    LAUNCHER_TEST_NAMESPACE=1 exec unshare --map-root-user --mount bash "$0" "$@"
fi
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

# An installed tree with spaces in its path, like the one cmake --install makes.
makeTree() {
    local root=$1
    mkdir -p "$root/bin" "$root/libexec/quorvex" "$root/share/quorvex/Levels"
    cp "$launcher" "$root/bin/quorvex"
    cat >"$root/libexec/quorvex/quorvex" <<'EOF'
#!/bin/sh
pwd -P >"$STUB_LOG"
printf '%s\n' "$@" >>"$STUB_LOG"
exit "${STUB_EXIT:-0}"
EOF
    chmod +x "$root/bin/quorvex" "$root/libexec/quorvex/quorvex"
    local share=$root/share/quorvex
    printf '2 Ball.bmp Menu.bmp 0 1 Levels/Level_01.lvl' >"$share/Setting.ini"
    printf '32 800 600 0' >"$share/Video.ini"
    printf '0 0' >"$share/Scores.ini"
    printf 'shipped ball' >"$share/Ball.bmp"
    printf 'shipped menu' >"$share/Menu.bmp"
    printf '0' >"$share/Levels/Level_01.lvl"
    # Shipped read-only, as a package would be for anyone but root.
    chmod -R a-w "$share"
}

root="$tmp/in stall/usr"
makeTree "$root"
share=$root/share/quorvex
export STUB_LOG=$tmp/stub.log

launch() {
    rm -f "$STUB_LOG"
    "$root/bin/quorvex" "$@" 2>"$tmp/stderr"
}

expectLink() {
    local path=$1 target=$2
    if [ ! -L "$path" ]; then
        fail "$path is not a link"
    elif [ "$(readlink "$path")" != "$target" ]; then
        fail "$path links to $(readlink "$path"), not $target"
    fi
}

expectOwnFile() {
    local path=$1 content=$2
    if [ -L "$path" ] || [ ! -f "$path" ]; then
        fail "$path is not a regular file"
    elif [ "$(cat "$path")" != "$content" ]; then
        fail "$path holds '$(cat "$path")', not '$content'"
    elif [ -z "$(find "$path" -perm -u+w)" ]; then
        fail "$path is not writable by its owner"
    fi
}

expectRanIn() {
    if [ ! -f "$STUB_LOG" ]; then
        fail "the game did not start"
    elif [ "$(head -n 1 "$STUB_LOG")" != "$(cd "$1" && pwd -P)" ]; then
        fail "the game ran in $(head -n 1 "$STUB_LOG"), not $1"
    fi
}

# First start: the folder is made under XDG_DATA_HOME, the content linked, the
# two editable files copied.
export HOME="$tmp/home dir"
export XDG_DATA_HOME="$tmp/data home"
user=$XDG_DATA_HOME/quorvex
STUB_EXIT=3 launch "one arg" two
rc=$?
[ $rc -eq 3 ] || fail "the launcher returned $rc, not the game's exit code 3"
expectRanIn "$user"
[ "$(sed -n 2,3p "$STUB_LOG" | tr '\n' ,)" = "one arg,two," ] || fail "arguments not passed on: $(cat "$STUB_LOG")"
for f in Setting.ini Ball.bmp Menu.bmp Levels/Level_01.lvl; do
    expectLink "$user/$f" "$share/$f"
done
expectOwnFile "$user/Video.ini" "32 800 600 0"
expectOwnFile "$user/Scores.ini" "0 0"

# The player's changes survive the next start: an edited Video.ini, totals the
# game wrote, a level and a picture of their own, their own link to a picture,
# an extra level.
printf '32 640 480 1' >"$user/Video.ini"
printf '120 7' >"$user/Scores.ini"
rm "$user/Levels/Level_01.lvl"
printf 'my level' >"$user/Levels/Level_01.lvl"
rm "$user/Ball.bmp"
printf 'my ball' >"$user/Ball.bmp"
printf 'my menu' >"$tmp/my menu.bmp"
rm "$user/Menu.bmp"
ln -s "$tmp/my menu.bmp" "$user/Menu.bmp"
printf 'extra' >"$user/Levels/Level_11.lvl"
launch || fail "second start failed: $(cat "$tmp/stderr")"
expectRanIn "$user"
expectOwnFile "$user/Video.ini" "32 640 480 1"
expectOwnFile "$user/Scores.ini" "120 7"
expectOwnFile "$user/Levels/Level_01.lvl" "my level"
expectOwnFile "$user/Ball.bmp" "my ball"
expectOwnFile "$user/Levels/Level_11.lvl" "extra"
expectLink "$user/Menu.bmp" "$tmp/my menu.bmp"
expectLink "$user/Setting.ini" "$share/Setting.ini"

# After an upgrade that moved the shipped folder: links into the old one are
# refreshed, a link to a file no longer shipped goes, and a shipped link where
# the player's own copy belongs is replaced by a copy.
old="$tmp/old/usr/share/quorvex"
rm -rf "$user"
mkdir -p "$user/Levels"
for f in Setting.ini Ball.bmp Levels/Level_01.lvl Levels/Level_99.lvl Scores.ini; do
    ln -s "$old/$f" "$user/$f"
done
ln -s "$share/Video.ini" "$user/Video.ini"
launch || fail "start after an upgrade failed: $(cat "$tmp/stderr")"
for f in Setting.ini Ball.bmp Menu.bmp Levels/Level_01.lvl; do
    expectLink "$user/$f" "$share/$f"
done
[ -L "$user/Levels/Level_99.lvl" ] && fail "the dangling link to a file no longer shipped is still there"
expectOwnFile "$user/Video.ini" "32 800 600 0"
expectOwnFile "$user/Scores.ini" "0 0"

# Where the folder goes: XDG_DATA_HOME when it is an absolute path, otherwise
# HOME's .local/share.
for xdg in unset "" relative/path; do
    rm -rf "$HOME"
    if [ "$xdg" = unset ]; then
        (unset XDG_DATA_HOME && launch) || fail "start with XDG_DATA_HOME $xdg failed"
    else
        XDG_DATA_HOME=$xdg launch || fail "start with XDG_DATA_HOME '$xdg' failed"
    fi
    expectRanIn "$HOME/.local/share/quorvex"
    expectOwnFile "$HOME/.local/share/quorvex/Scores.ini" "0 0"
done

# --help and --version go to the game before any game folder is made.
for option in --help --version; do
    rm -rf "$user"
    launch "$option" || fail "$option: the launcher failed: $(cat "$tmp/stderr")"
    [ "$(sed -n 2p "$STUB_LOG" 2>/dev/null)" = "$option" ] || fail "$option was not passed to the game"
    [ -e "$user" ] && fail "$option made the game folder $user"
done

# Started through a link from another folder, the launcher still finds the
# tree next to its real file.
mkdir -p "$tmp/other bin"
ln -s "$root/bin/quorvex" "$tmp/other bin/quorvex"
(cd "$tmp" && "$tmp/other bin/quorvex" 2>"$tmp/stderr") || fail "start through a link failed: $(cat "$tmp/stderr")"
expectRanIn "$user"

# A broken installation or an unusable folder: a message and a failure, and
# the game is not started. With a display the error is also shown in a
# dialog (xmessage, here a stand-in that records what it was asked to show),
# for a player who started the game from the desktop and has no terminal.
mkdir -p "$tmp/tools"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"$DIALOG_LOG"\n' >"$tmp/tools/xmessage"
chmod +x "$tmp/tools/xmessage"
export PATH="$tmp/tools:$PATH" DIALOG_LOG=$tmp/dialog.log
envArgs=()
expectRefused() {
    local what=$1 expected=$2
    for display in ":7" ""; do
        rm -f "$STUB_LOG" "$DIALOG_LOG"
        if env "${envArgs[@]}" DISPLAY="$display" "$root/bin/quorvex" 2>"$tmp/stderr"; then
            fail "$what: the launcher succeeded"
        fi
        [ -f "$STUB_LOG" ] && fail "$what: the game was started"
        grep -q "$expected" "$tmp/stderr" || fail "$what: message '$(cat "$tmp/stderr")' does not mention '$expected'"
        if [ -n "$display" ]; then
            # The dialog's text is folded at spaces: joined again before the match.
            tr -d '\n' <"$DIALOG_LOG" 2>/dev/null | grep -q "$expected" ||
                fail "$what: no dialog mentions '$expected' ($(cat "$DIALOG_LOG" 2>&1))"
            # xmessage would cut a longer line at its window's edge.
            awk 'length > 65 { long = 1 } END { exit !long }' "$DIALOG_LOG" &&
                fail "$what: a dialog line is too long to be shown whole ($(cat "$DIALOG_LOG"))"
        elif [ -f "$DIALOG_LOG" ]; then
            fail "$what: a dialog was tried without a display"
        fi
    done
}
printf 'not a folder' >"$tmp/file"
XDG_DATA_HOME=$tmp/file expectRefused "a file where the data home should be" "$tmp/file/quorvex"
chmod -R u+w "$share"
mv "$share/Setting.ini" "$tmp/Setting.ini"
expectRefused "no Setting.ini" "Setting.ini"
mv "$tmp/Setting.ini" "$share/Setting.ini"
mv "$root/libexec/quorvex/quorvex" "$tmp/game"
expectRefused "no game program" "$root/libexec/quorvex/quorvex"
mv "$tmp/game" "$root/libexec/quorvex/quorvex"
mv "$share" "$tmp/moved share"
rm -rf "$tmp/fresh"
XDG_DATA_HOME=$tmp/fresh expectRefused "no data folder" "$share"
[ -e "$tmp/fresh/quorvex" ] && fail "a game folder was made without a data folder"
mv "$tmp/moved share" "$share"
envArgs=(-u HOME -u XDG_DATA_HOME)
expectRefused "no HOME" "HOME"

envArgs=()

# The first start on a full disk: no copy is left empty or cut under its real
# name, no temporary stays, the dialog says why and the game is not started.
# Once there is room the next start copies both files whole.
disk="$tmp/small disk"
mkdir -p "$disk"
if mount -t tmpfs -o size=64k tmpfs "$disk"; then
    head -c 65536 /dev/zero >"$disk/filler" 2>/dev/null
    XDG_DATA_HOME=$disk expectRefused "a full disk" "cannot copy Video.ini into $disk/quorvex: No space left on device"
    for f in Video.ini Scores.ini; do
        [ -e "$disk/quorvex/$f" ] && fail "a full disk left $f ($(wc -c <"$disk/quorvex/$f") bytes)"
    done
    [ -n "$(find "$disk/quorvex" -name '.*' -type f)" ] && fail "a full disk left a temporary: $(ls -a "$disk/quorvex")"
    rm "$disk/filler"
    XDG_DATA_HOME=$disk launch || fail "the start after space was freed failed: $(cat "$tmp/stderr")"
    expectRanIn "$disk/quorvex"
    expectOwnFile "$disk/quorvex/Video.ini" "32 800 600 0"
    expectOwnFile "$disk/quorvex/Scores.ini" "0 0"
    umount "$disk"
else
    fail "cannot mount a tmpfs for the full-disk case"
fi

# What an older launcher left on a full disk or when it was stopped: an empty
# copy or the start of one is copied again; a file that is not a cut copy,
# however short, is the player's own and stays.
rm -rf "$user"
launch || fail "a fresh start failed: $(cat "$tmp/stderr")"
for left in "" "32 8" "1"; do
    printf '%s' "$left" >"$user/Video.ini"
    : >"$user/Scores.ini"
    launch || fail "a start with Video.ini '$left' failed: $(cat "$tmp/stderr")"
    if [ "$left" = 1 ]; then
        expectOwnFile "$user/Video.ini" "1"
    else
        expectOwnFile "$user/Video.ini" "32 800 600 0"
        grep -q "Video.ini in $user" "$tmp/stderr" || fail "nothing said about the cut Video.ini '$left': $(cat "$tmp/stderr")"
    fi
    expectOwnFile "$user/Scores.ini" "0 0"
    grep -q "Scores.ini in $user is empty" "$tmp/stderr" || fail "nothing said about the empty Scores.ini: $(cat "$tmp/stderr")"
done

# --level FILE: the game runs in its folder, so a FILE named from elsewhere
# reaches it as an absolute path; without FILE a file chooser asks, and with
# none at hand the launcher says how to name one.
mkdir -p "$tmp/my levels"
printf '1 0 0.5 1 0\n' >"$tmp/my levels/mine.lvl"
(cd "$tmp/my levels" && "$root/bin/quorvex" --level mine.lvl 2>"$tmp/stderr") ||
    fail "--level from another folder failed: $(cat "$tmp/stderr")"
[ "$(sed -n 2,3p "$STUB_LOG" | tr '\n' ,)" = "--level,$tmp/my levels/mine.lvl," ] ||
    fail "--level with a relative path passed on as: $(cat "$STUB_LOG")"
rm -f "$STUB_LOG"
if env -u DISPLAY PATH=/usr/bin:/bin "$root/bin/quorvex" --level 2>"$tmp/stderr"; then
    fail "--level without a file and without a chooser succeeded"
fi
[ -f "$STUB_LOG" ] && fail "--level without a file started the game"
grep -q "file chooser" "$tmp/stderr" || fail "--level without a file says: $(cat "$tmp/stderr")"
printf '#!/bin/sh\nprintf "%%s\\n" "$CHOSEN"\n' >"$tmp/tools/zenity"
chmod +x "$tmp/tools/zenity"
CHOSEN="$tmp/my levels/mine.lvl" launch --level || fail "--level with a chosen file failed: $(cat "$tmp/stderr")"
[ "$(sed -n 2,3p "$STUB_LOG" | tr '\n' ,)" = "--level,$tmp/my levels/mine.lvl," ] ||
    fail "the chosen level passed on as: $(cat "$STUB_LOG")"
rm -f "$STUB_LOG"
printf '#!/bin/sh\nexit 1\n' >"$tmp/tools/zenity"
launch --level || fail "a cancelled chooser is not a failure: $(cat "$tmp/stderr")"
[ -f "$STUB_LOG" ] && fail "a cancelled chooser started the game"

[ $failures -eq 0 ] || exit 1
echo "launcher: all checks passed"
