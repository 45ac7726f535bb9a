#!/usr/bin/env bash
# What a desktop and a software centre read of an installed Quorvex: the
# desktop entry and the metainfo validate, every icon size is there, and the
# install says where the entry went and whether the menu will find it.
#   metadata_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -uo pipefail
cmake=$1
build=$2
source=$3
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

prefix="$tmp/custom prefix"
share=$prefix/share
export HOME="$tmp/home"
unset XDG_DATA_HOME XDG_DATA_DIRS
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi
grep -qF -- "-- Desktop entry: $share/applications/quorvex.desktop" "$tmp/install.log" ||
    fail "the install does not say where the desktop entry went: $(cat "$tmp/install.log")"
grep -qF "the desktop's menu does not look in $share" "$tmp/install.log" ||
    fail "the install does not say that $share is off the menu's path"
# A prefix the menu reads gets no such note.
XDG_DATA_DIRS="/usr/share:$share/" "$cmake" --install "$build" --prefix "$prefix" >"$tmp/again.log" 2>&1
grep -q "does not look in" "$tmp/again.log" && fail "a note about the menu's path although XDG_DATA_DIRS names $share"

desktop=$share/applications/quorvex.desktop
desktop-file-validate "$desktop" >"$tmp/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
icon=$(sed -n 's/^Icon=//p' "$desktop")

mapfile -t found < <(find "$share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
metainfo=${found[0]:-}
if [ ${#found[@]} -ne 1 ]; then
    fail "expected one metainfo file, found: ${found[*]}"
else
    # Not even pedantic remarks.
    appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/appstream.log" 2>&1 ||
        fail "appstreamcli: $(cat "$tmp/appstream.log")"
    grep -qE '^[EWIP]:' "$tmp/appstream.log" && fail "appstreamcli remarks: $(cat "$tmp/appstream.log")"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named after its id $id"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    [ -f "$share/applications/$launchable" ] || fail "the metainfo launches '$launchable', which is not installed"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo does not give the MIT licence"
    # The screenshots are the README's: each one named must be in docs/.
    for shot in $(sed -n 's:.*<image>.*/\([^/]*\)</image>.*:\1:p' "$metainfo"); do
        [ -f "$source/docs/$shot" ] || fail "the metainfo shows $shot, which is not in docs/"
    done
fi

for size in 16 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
        fail "no $size pixel icon at $png"
        continue
    fi
    read -r width height < <(identify -format '%w %h\n' "$png")
    [ "$width $height" = "$size $size" ] || fail "the $size pixel icon is $width x $height"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

for f in doc/quorvex/copyright doc/quorvex/changelog.gz man/man6/quorvex.6.gz; do
    [ -f "$share/$f" ] || fail "$f is not installed"
done
grep -qF "Permission is hereby granted" "$share/doc/quorvex/copyright" || fail "the copyright file lacks the licence text"

[ $failures -eq 0 ] || exit 1
echo "metadata: all checks passed"
