#!/bin/bash
# Screenshots of the real program under Xvfb (xcb platform):
# tools/xshots.sh [build folder] [output folder]. Each window is opened from
# the menu as a user would (Form1-x1.png ... Form6-x1.png); then the traverse
# after 20 presses of "Расчет" (Form5-20legs-x1.png) and the levelling window
# after 5 presses of "Вычислить" (Form6-5stations-x1.png), all with the
# initial field values. Run with QT_SCALE_FACTOR=2 for the scaled set (-x2).
# A Windows build (geocalc.exe) runs under Wine in its own prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/xsession.sh
build=${1:-build}
out=${2:-$build/xshots}
mkdir -p "$out"

# A picture of the window once two in a row are the same: it has painted.
shot() {
    local id=$1 file=$2 previous
    previous=$(mktemp --suffix=.png)
    /usr/bin/import -window "$id" "$previous"
    for _ in $(seq 50); do
        /usr/bin/import -window "$id" "$file"
        cmp -s "$previous" "$file" && break
        cp "$file" "$previous"
    done
    rm -f "$previous"
}

start_display
start_program "$build"
menu=$(window Form1)
shot "$menu" "$out/Form1-x$scale.png"
for n in 2 3 4 5 6; do
    id=$(open_from_menu "$menu" $n)
    shot "$id" "$out/Form$n-x$scale.png"
    case $n in
    5)
        click "$id" 52 168 20 # "Расчет"
        shot "$id" "$out/Form5-20legs-x$scale.png"
        ;;
    6)
        click "$id" 304 16 5 # "Вычислить"
        shot "$id" "$out/Form6-5stations-x$scale.png"
        ;;
    esac
    xdotool windowunmap "$id"
done
ls "$out"
