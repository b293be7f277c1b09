#!/bin/bash
# Screenshots of the six windows of the real program under Xvfb (xcb platform):
# tools/xshots.sh [build folder] [output folder]. Each window is opened from
# the menu as a user would; run with QT_SCALE_FACTOR=2 for the scaled set.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/xshots}
mkdir -p "$out"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1600x1400x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
QT_QPA_PLATFORM=xcb "$build/geocalc" &
app=$!
scale=${QT_SCALE_FACTOR:-1}
window() { # the X window of a caption, waiting for it to be mapped
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window $1" >&2
    return 1
}
menu=$(window Form1)
/usr/bin/import -window "$menu" "$out/Form1-x$scale.png"
# Menu buttons, centres in device-independent pixels.
ys=(22 66 110 154 199)
for k in 0 1 2 3 4; do
    n=$((k + 2))
    xdotool windowraise "$menu"
    xdotool mousemove --window "$menu" $((192 * scale)) $((${ys[$k]} * scale)) click 1
    id=$(window "Form$n")
    sleep 0.3
    /usr/bin/import -window "$id" "$out/Form$n-x$scale.png"
    xdotool windowunmap "$id"
done
ls "$out"
