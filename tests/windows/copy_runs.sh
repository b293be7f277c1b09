#!/bin/bash
# copy_runs.sh BUILD OUT READER: the real program of BUILD (geocalc on xcb, or
# geocalc.exe under Wine) on its own Xvfb, used as a person would: the menu
# opens the traverse window, "Расчет" is pressed three times, the last row
# is selected in the x list, the first is added to it in the y list (rows
# select as one in both), and Ctrl+C is pressed in the y list. READER reads the
# clipboard as the system holds it: cliptext on Linux, wintexts.exe under
# Wine (the Windows clipboard's CF_UNICODETEXT). It must hold the first and
# the third point as x TAB y, in list order, separated by "\n" on Linux and
# by CR LF on Windows, with no line end after the last.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xsession.sh"
build=$(realpath "$1")
out=$(realpath -m "$2")
reader=$(realpath "$3")
rm -rf "$out"
mkdir -p "$out"

# Where the script presses, in the traverse window's device-independent
# pixels, from its designed geometry in forms/poligon.cpp:
#   Button1 "Расчет" at (8, 152), 89 x 33: its centre;
#   ListBox1, the x list, at (112, 112), 129 x 193: a point in its first row,
#   8 px below its top edge (a row is more than 8 px high).
declare -A at=([Button1]="52 168" [ListBox1.row0]="176 120")

start_display
if [ -f "$build/geocalc.exe" ]; then
    export WINEPREFIX=$out/wineprefix
    line_end=$'\r\n'
    read_clipboard() { WINEDEBUG=-all wine "$reader" clipboard "$wait_for"; }
else
    line_end=$'\n'
    read_clipboard() { QT_QPA_PLATFORM=xcb "$reader" "$wait_for"; }
fi
start_program "$build"

menu=$(window Form1)
[ -n "$menu" ] || {
    echo "no window Form1"
    exit 1
}
form=$(open_from_menu "$menu" 5)
[ -n "$form" ] || {
    echo "the menu did not open Form5"
    exit 1
}
echo "Form5 opened from the menu"
# The program takes the presses and keys in the order they are sent, each
# press's leg computed before the next event; the keys go to the window
# under the pointer.
# shellcheck disable=SC2086 # each position is two words, x and y
click "$form" ${at[Button1]} 3
# The first row of x, then End: the last row alone; in y, Ctrl+Home moves to
# the first row without selecting, and Ctrl+Space adds it.
# shellcheck disable=SC2086
click "$form" ${at[ListBox1.row0]}
xdotool key End Tab ctrl+Home ctrl+space ctrl+c

read_clipboard >"$out/clipboard.txt" || {
    echo "no text came on the clipboard within $wait_for s"
    exit 1
}
printf '%s' "4623630,0"$'\t'"8622929,2$line_end""4624168,0"$'\t'"8622384,8" >"$out/expected.txt"
if cmp -s "$out/expected.txt" "$out/clipboard.txt"; then
    echo "the clipboard holds the first and third points, x TAB y," \
        "$(stat -c %s "$out/clipboard.txt") bytes:"
    od -c "$out/clipboard.txt"
else
    echo "the clipboard holds:"
    od -c "$out/clipboard.txt"
    echo "instead of:"
    od -c "$out/expected.txt"
    exit 1
fi
