#!/bin/bash
# Installs the build tree into a scratch DESTDIR under /usr and checks what a
# desktop needs of it: the program, its menu entry, the icons and the
# AppStream metainfo, valid and consistent, and the program starting from its
# installed path. check_install.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
id=org.geocalc.GeoCalc
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$dest/install.log" 2>&1; then
    cat "$dest/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
root=$dest/usr

program=$root/bin/geocalc
desktop=$root/share/applications/$id.desktop
svg=$root/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$root/share/metainfo/$id.metainfo.xml
for f in "$desktop" "$svg" "$metainfo" "$root/share/doc/geocalc/LICENSE"; do
    [ -f "$f" ] || fail "missing ${f#$dest}"
done
[ -x "$program" ] || fail "missing or not executable ${program#$dest}"

# Rendered PNGs: the right size, with an alpha channel for the transparency.
for size in 48 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    kind=$(file -b "$png" 2>&1)
    [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
        fail "${png#$dest}: $kind"
done

# The menu entry starts the installed program and names the installed icon.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = geocalc ] || fail "Exec=$(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon)"
# Qt names an X11 window's class after the program, which is how a desktop
# ties the running window to this entry.
[ "$(entry StartupWMClass)" = "$(entry Exec)" ] || fail "StartupWMClass=$(entry StartupWMClass)"
grep -qx 'Name\[ru\]=.*' "$desktop" || fail "no Russian Name"
grep -qx 'Comment\[ru\]=.*' "$desktop" || fail "no Russian Comment"
# Its hints count too: a Categories without a main category only hints.
report=$(desktop-file-validate "$desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$report" ] || fail "desktop-file-validate: $report"

# Metainfo: valid, and its launchable is the installed menu entry (validate-tree
# looks for that desktop file in the tree).
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q '@[A-Z_]*@' "$metainfo" && fail "unconfigured placeholder in metainfo"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree"

# Every library resolves without the build tree, and the program stays up.
if [ -x "$program" ]; then
    missing=$(ldd "$program" | grep 'not found')
    [ -z "$missing" ] || fail "unresolved libraries: $missing"
    QT_QPA_PLATFORM=offscreen timeout 1 "$program" </dev/null
    rc=$?
    [ $rc -eq 124 ] || fail "geocalc ended by itself within a second, status $rc"
fi

[ $failures -eq 0 ] && echo "install tree OK"
exit $((failures > 0))
