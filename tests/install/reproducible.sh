#!/bin/bash
# reproducible.sh deb|windows BUILD WORK [PACKAGES]: builds the packages of
# BUILD a second time, from a copy of its sources in another folder, in
# another build folder, later and under another umask, and compares them
# byte for byte with BUILD's own: the .deb, or the Windows installer and zip
# with every file inside. The second build is the program and its packages
# only (no tests, no benchmarks), of BUILD's type, with BUILD's packaging
# settings and time stamp. PACKAGES: where the Windows packages of BUILD
# already are (packages.sh); without it, and for the .deb, cpack makes
# BUILD's into WORK/a. On a difference it names the files and shows where
# they differ (diffoscope, or cmp's first byte without it), and fails.
set -uo pipefail
kind=$1
build=$(realpath "$2")
work=$3
packages=${4:-}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake=$(cache CMAKE_COMMAND)
cpack=$(dirname "$cmake")/cpack
source=$(cache CMAKE_HOME_DIRECTORY)
# The build's one time stamp, as its packages have it.
epoch=$(sed -n 's/^set(CPACK_GEOCALC_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$epoch" ] || {
    echo "FAIL: $build/CPackConfig.cmake has no CPACK_GEOCALC_SOURCE_DATE_EPOCH"
    exit 1
}
case $kind in
deb)
    generators=DEB
    tools=(dpkg-shlibdeps)
    ;;
windows)
    generators="NSIS;ZIP"
    tools=(makensis)
    ;;
*)
    echo "usage: $0 deb|windows BUILD WORK [PACKAGES]" >&2
    exit 2
    ;;
esac
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is not installed (tools/install-deps.sh test)"
        exit 77
    }
done

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
started=$(date +%s)
if [ -z "$packages" ] || [ "$kind" = deb ]; then
    packages=$work/a
    "$cpack" -G "$generators" --config "$build/CPackConfig.cmake" -B "$packages" >"$work/cpack-a.log" 2>&1 || {
        cat "$work/cpack-a.log"
        echo "FAIL: cpack of $build"
        exit 1
    }
fi

# The sources as they are now, committed or not, at another path, with
# new file times.
mkdir -p "$work/src"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' f; do
        [ -e "$source/$f" ] && printf '%s\0' "$f"
    done < <(git -C "$source" ls-files -z --cached --others --exclude-standard) |
        tar -C "$source" -c --null -T - -f - | tar -x -m -C "$work/src" -f - ||
        fail "copying the sources"
else
    tar -C "$source" -c --exclude='./build*' -f - . | tar -x -m -C "$work/src" -f - ||
        fail "copying the sources"
fi
[ $failures -eq 0 ] || exit 1

settings=(-DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" -DBUILD_TESTING=OFF -DGEOCALC_BENCH=OFF
    -DCMAKE_CXX_FLAGS="$(cache CMAKE_CXX_FLAGS)")
for setting in GEOCALC_MAINTAINER GEOCALC_HOMEPAGE GEOCALC_SCREENSHOT_URL GEOCALC_SANITIZE \
    CMAKE_TOOLCHAIN_FILE GEOCALC_HOST_BUILD GEOCALC_PYTHON; do
    grep -q "^$setting:" "$build/CMakeCache.txt" && settings+=("-D$setting=$(cache $setting)")
done
# Later than the first build, to the second at least.
while [ "$(date +%s)" -le "$started" ]; do sleep 0.2; done
echo "second build: $work/build, from $work/src, $(date -u '+%H:%M:%S') UTC, umask 027"
# The time stamp is given when configuring (the copy is no git checkout),
# and the build and cpack take it from there, as the first build did.
(
    umask 027
    unset SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$epoch "$cmake" -S "$work/src" -B "$work/build" -G Ninja "${settings[@]}" \
        >"$work/build.log" 2>&1 &&
        "$cmake" --build "$work/build" >>"$work/build.log" 2>&1 &&
        "$cpack" -G "$generators" --config "$work/build/CPackConfig.cmake" -B "$work/b" \
            >"$work/cpack-b.log" 2>&1
) || {
    tail -n 40 "$work/build.log" "$work/cpack-b.log" 2>/dev/null
    echo "FAIL: the second build"
    exit 1
}

compared=0
for b in "$work"/b/*.deb "$work"/b/*.exe "$work"/b/*.zip "$work"/b/*.sha256; do
    [ -f "$b" ] || continue
    name=$(basename "$b")
    a=$packages/$name
    compared=$((compared + 1))
    if [ ! -f "$a" ]; then
        fail "$name: only the second build made it"
    elif cmp -s "$a" "$b"; then
        echo "same: $name, $(stat -c %s "$b") bytes, sha256 $(sha256sum "$b" | cut -c1-64)"
    else
        fail "$name differs: $(cmp "$a" "$b" 2>&1 | head -n 1)"
        if command -v diffoscope >/dev/null; then
            diffoscope --no-progress --text "$work/$name.diffoscope.txt" "$a" "$b" >/dev/null 2>&1
            head -n 150 "$work/$name.diffoscope.txt"
            echo "(all of it: $work/$name.diffoscope.txt)"
        fi
    fi
done
[ $compared -ge 2 ] || fail "the second build made $compared packages and checksums: $(ls "$work/b")"
[ "$kind" = windows ] && [ $compared -lt 4 ] && fail "not the installer, the zip and their checksums: $(ls "$work/b")"

# The zips' files one by one, geocalc.exe first: which of them differ.
if [ "$kind" = windows ]; then
    for side in a b; do
        mkdir -p "$work/unzipped-$side"
        zip=$([ $side = a ] && echo "$packages" || echo "$work/b")
        (cd "$work/unzipped-$side" && "$cmake" -E tar xf "$zip"/*.zip) || fail "unpacking $side's zip"
    done
    different=$(diff -rq "$work/unzipped-a" "$work/unzipped-b")
    [ -z "$different" ] || fail "files of the zips differ: $different"
    echo "files of the zip compared: $(find "$work/unzipped-b" -type f | wc -l), \
geocalc.exe sha256 $(find "$work/unzipped-b" -name geocalc.exe -exec sha256sum {} + | cut -c1-64)"
fi

if [ $failures -eq 0 ]; then
    echo "reproducible: $compared files the same byte for byte"
    rm -rf "$work/src" "$work/build"
fi
exit $((failures > 0))
