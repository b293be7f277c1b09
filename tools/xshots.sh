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
build=${1:-build}
out=${2:-$build/xshots}
mkdir -p "$out"
scale=${QT_SCALE_FACTOR:-1}

app="" xvfb="" fifo=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    [ -z "$fifo" ] || rm -f "$fifo"
}
trap cleanup EXIT

# The server names its display once it takes clients.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x1400x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 display <"$fifo" || {
    echo "Xvfb did not start" >&2
    exit 1
}
export DISPLAY=:$display

if [ -f "$build/geocalc.exe" ]; then
    # The Windows Qt's DLLs and the mingw runtime, as the tests find them.
    qt_bin=$(sed -n 's|^Qt6Core_DIR:PATH=\(.*\)/lib/cmake/Qt6Core$|\1/bin|p' "$build/CMakeCache.txt")
    runtime=()
    for dll in libstdc++-6.dll libwinpthread-1.dll; do
        runtime+=(--dll-path "$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
    done
    export WINEPREFIX=$build/wineprefix-shots
    tools/windows/wine-run.sh --dll-path "$qt_bin" "${runtime[@]}" "$build/geocalc.exe" &
    app=$!
    trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
else
    QT_QPA_PLATFORM=xcb "$build/geocalc" &
    app=$!
fi

# The X window of a caption, once it is mapped.
window() {
    timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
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
# Clicks the point (x, y) of a window, in device-independent pixels.
click() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click --repeat "${4:-1}" \
        --delay 40 1
}

menu=$(window Form1)
shot "$menu" "$out/Form1-x$scale.png"
# Menu buttons' centres.
ys=(22 66 110 154 199)
for k in 0 1 2 3 4; do
    n=$((k + 2))
    xdotool windowraise "$menu"
    click "$menu" 192 "${ys[$k]}"
    id=$(window "Form$n")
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
