#!/bin/bash
# packages.sh CPACK BUILD OUT: the Windows installer and the portable zip,
# made by cpack from the build tree BUILD into OUT, then checked: both named
# with the Debian package's version, the zip holding exactly the program's
# files under one folder, every program and library in it stripped, the guide
# a page whose pictures and section links are all there.
set -uo pipefail
cpack=$1
build=$2
out=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in makensis file x86_64-w64-mingw32-nm x86_64-w64-mingw32-objdump; do
    command -v $tool >/dev/null || {
        echo "SKIP: $tool is not installed (tools/install-deps.sh test)"
        exit 77
    }
done
rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G "NSIS;ZIP" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi

# The Debian package's version is its changelog's first.
version=$(sed -n '1s/^geocalc (\([^)]*\)).*/\1/p' "$source/packaging/changelog.in")
installer=$out/geocalc-$version-win64.exe
zip=$out/geocalc-$version-win64.zip
for f in "$installer" "$zip"; do
    [ -f "$f" ] || fail "no $(basename "$f"); cpack made: $(cd "$out" && echo *.exe *.zip)"
done
[ $failures -eq 0 ] || exit 1
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes"
echo "zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"
kind=$(file -b "$installer")
# Debian 12's file says "PE32+ executable (GUI) x86-64", Debian 13's
# "PE32+ executable for MS Windows 5.01 (GUI), x86-64".
[[ $kind == "PE32+ executable "*"(GUI)"*" x86-64"* ]] || fail "the installer is: $kind"
grep -aqF NullsoftInst "$installer" || fail "the installer has no NSIS header"

# Qt's Windows style: the Vista style up to Qt 6.6, the modern Windows style
# from 6.7. The Windows Qt is the host's version.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
style=qmodernwindowsstyle.dll
if dpkg --compare-versions "$qt_version" lt 6.7; then
    style=qwindowsvistastyle.dll
fi

top=geocalc-$version-win64
expected=$(printf "$top/%s\n" geocalc.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
    "styles/$style" translations/qtbase_ru.qm LICENSE.txt doc/guide-ru.html \
    doc/menu.png doc/forward.png doc/resection.png doc/linear.png doc/traverse.png \
    doc/levelling.png licenses/README.txt licenses/LGPL-3.txt licenses/GPL-3.txt \
    licenses/LGPL-2.1.txt licenses/qt6-base-copyright.txt licenses/qt6-translations-copyright.txt \
    licenses/gcc-mingw-w64-copyright.txt licenses/mingw-w64-copyright.txt | sort)
# cmake -E tar reads and unpacks zips: no unzip needed.
cmake=$(dirname "$(command -v "$cpack")")/cmake
listed=$("$cmake" -E tar tf "$zip" | grep -v '/$' | sort)
if [ "$listed" != "$expected" ]; then
    fail "the zip's files differ from the program's:"
    diff <(echo "$expected") <(echo "$listed")
fi
mkdir -p "$out/unzipped"
(cd "$out/unzipped" && "$cmake" -E tar xf "$zip") || fail "unpacking the zip"
tree=$out/unzipped/$top
echo "unpacked: $(du -sb "$tree" | cut -f1) bytes"

while read -r binary; do
    [ -n "$binary" ] || continue
    name=${binary#"$tree/"}
    x86_64-w64-mingw32-objdump -h "$binary" | grep -q '\.debug' && fail "$name has debug sections"
    symbols=$(LC_ALL=C x86_64-w64-mingw32-nm "$binary" 2>&1)
    [[ $symbols == *"no symbols"* ]] || fail "$name keeps its symbols: $(head -n 1 <<<"$symbols")"
done < <(find "$tree" -name '*.exe' -o -name '*.dll')

cmp -s "$tree/translations/qtbase_ru.qm" /usr/share/qt6/translations/qtbase_ru.qm ||
    fail "translations/qtbase_ru.qm is not Qt's own"
cmp -s "$tree/LICENSE.txt" "$source/LICENSE" || fail "LICENSE.txt is not the project's licence"
# The notices: every licence text and copyright record Debian's own, and the
# list naming each shipped library with the version it was built from.
while read -r name from; do
    cmp -s "$tree/licenses/$name" "$from" || fail "licenses/$name is not $from"
done <<'EOF'
LGPL-3.txt /usr/share/common-licenses/LGPL-3
GPL-3.txt /usr/share/common-licenses/GPL-3
LGPL-2.1.txt /usr/share/common-licenses/LGPL-2.1
qt6-base-copyright.txt /usr/share/doc/qt6-base-dev/copyright
qt6-translations-copyright.txt /usr/share/doc/qt6-translations-l10n/copyright
gcc-mingw-w64-copyright.txt /usr/share/doc/gcc-mingw-w64-base/copyright
mingw-w64-copyright.txt /usr/share/doc/mingw-w64-common/copyright
EOF
for shipped in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qwindows.dll "$style" \
    qtbase_ru.qm libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libquadmath \
    "qt6-base $qt_version"; do
    grep -qF "$shipped" "$tree/licenses/README.txt" || fail "licenses/README.txt does not name $shipped"
done

guide=$tree/doc/guide-ru.html
title=$(sed -n '1s/^# //p' "$source/docs/guide-ru.md")
head -n 1 "$guide" | grep -qx '<!DOCTYPE html>' || fail "the guide does not begin with <!DOCTYPE html>"
grep -qF '<meta charset="utf-8">' "$guide" || fail "the guide names no charset"
grep -qxF "<title>$title</title>" "$guide" || fail "the guide's title is not \"$title\""
pictures=$(grep -o '<img [^>]*src="[^"]*"' "$guide" | sed 's/.*src="\([^"]*\)"/\1/')
[ "$(wc -l <<<"$pictures")" -eq 6 ] || fail "the guide shows $(wc -l <<<"$pictures") pictures, not 6"
for p in $pictures; do
    cmp -s "$tree/doc/$p" "$source/docs/$p" || fail "the guide's picture $p is not docs/$p"
done
while read -r id; do
    grep -qF "id=\"$id\"" "$guide" || fail "the guide links to #$id, which it lacks"
done < <(grep -o 'href="#[^"]*"' "$guide" | sed 's/href="#\(.*\)"/\1/' | sort -u)
[ "$(grep -c 'href="#' "$guide")" -ge 10 ] || fail "the guide's contents lost their links"

[ $failures -eq 0 ] && echo "packages OK"
exit $((failures > 0))
