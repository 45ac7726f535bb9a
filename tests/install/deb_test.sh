#!/usr/bin/env bash
# Builds the Debian package, checks what it declares and what lintian says of
# it, unpacks it into a temporary root and starts the game from the unpacked
# launcher.
#   deb_test.sh CPACK BUILD_DIR
set -uo pipefail
cpack=$1
build=$2
here=$(dirname "$0")
# shellcheck source=game_session.sh
. "$here/game_session.sh"

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
debs=("$tmp"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one .deb, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

dpkg-deb -I "$deb" >"$tmp/info"
field() {
    sed -n "s/^ $1: //p" "$tmp/info"
}
[ "$(field Package)" = quorvex ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
depends=", $(field Depends),"
for dep in libsdl2-2.0-0 libx11-6 libopenal1 libfreetype6 libfontconfig1 fonts-liberation libgl1 libopengl0 libglu1-mesa x11-utils; do
    [[ "$depends" == *", $dep"[\ ,]* ]] || fail "$dep is not among the dependencies: $depends"
done
# The game reads WAV files itself; freealut is for the tests only.
[[ "$depends" != *libalut* ]] || fail "freealut is among the dependencies: $depends"

# What Debian's own checker says: no error and no warning. Its notes (I:)
# and pedantic remarks do not count.
if ! lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
    fail "lintian: $(grep -v 'running with root' "$tmp/lintian.log")"
fi

root="$tmp/unpacked root"
dpkg -x "$deb" "$root"
for f in usr/games/quorvex usr/libexec/quorvex/quorvex usr/share/quorvex/Setting.ini \
    usr/share/applications/quorvex.desktop usr/share/man/man6/quorvex.6.gz \
    usr/share/doc/quorvex/copyright usr/share/doc/quorvex/changelog.gz \
    usr/share/metainfo/org.quorvex.quorvex.metainfo.xml; do
    [ -f "$root/$f" ] || fail "$f is not in the package"
done
[ $failures -eq 0 ] || exit 1

export HOME="$tmp/player home"
export XDG_DATA_HOME="$tmp/player data"
playSession "$tmp/game.log" "$root/usr/games/quorvex" || exit 1
expectGameFolder "$XDG_DATA_HOME/quorvex" "$root/usr/share/quorvex"

[ $failures -eq 0 ] || exit 1
echo "package: all checks passed"
