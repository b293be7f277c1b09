#!/bin/bash
# copy_runs.sh BUILD OUT READER: the real program of BUILD (geocalc on xcb, or
# geocalc.exe under Wine) on its own Xvfb, used as a person would: the menu
# opens the traverse window, "Расчет" is pressed three times, the last row
# is selected in the x list, the first is added to it in the y list (rows
# select as one in both), and Ctrl+C is pressed in the y list; then the
# first row alone is selected, and "Копировать" is chosen from the x list's
# context menu. READER reads the clipboard as the system holds it: cliptext
# on Linux, wintexts.exe under Wine (the Windows clipboard's CF_UNICODETEXT).
# After Ctrl+C it must hold the first and the third point as x TAB y, in list
# order, separated by "\n" on Linux and by CR LF on Windows, with no line end
# after the last; after the menu, the first point alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xsession.sh"
build=$(realpath "$1")
out=$(realpath -m "$2")
reader=$(realpath "$3")
rm -rf "$out"
mkdir -p "$out"

start_display
if [ -f "$build/geocalc.exe" ]; then
    export WINEPREFIX=$out/wineprefix
    line_end=$'\r\n'
    read_clipboard() { WINEDEBUG=-all wine "$reader" clipboard 1 2>/dev/null; }
else
    line_end=$'\n'
    read_clipboard() { QT_QPA_PLATFORM=xcb "$reader" 1 2>/dev/null; }
fi
# clipboard_holds WHAT TEXT: waits up to `wait_for` seconds for the clipboard
# to hold exactly TEXT; says what it held instead when it does not.
clipboard_holds() {
    local start=$SECONDS
    printf '%s' "$2" >"$out/expected.txt"
    # The reader's status is not asked: a reader built with the sanitizers
    # ends with the leak report's status after printing the text.
    until { read_clipboard >"$out/clipboard.txt" || true; } && cmp -s "$out/expected.txt" "$out/clipboard.txt"; do
        [ $((SECONDS - start)) -lt "$wait_for" ] && continue
        echo "FAIL: $1: the clipboard holds"
        od -c "$out/clipboard.txt"
        echo "instead of"
        od -c "$out/expected.txt"
        return 1
    done
    echo "$1: the clipboard holds, $(stat -c %s "$out/clipboard.txt") bytes:"
    od -c "$out/clipboard.txt"
}
start_program "$build"
# Two points in the first row of the x list, 8 px below its top edge, where
# any row font puts the first row; 40 px apart, so that two clicks in quick
# succession, one at each, are not taken for a double click.
read -r left top width _ < <(control Form5 ListBox1)
row0=("$((left + width / 2))" "$((top + 8))")
row0_again=("$((left + width / 2 - 40))" "$((top + 8))")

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
point1="4623630,0"$'\t'"8622929,2"
point3="4624168,0"$'\t'"8622384,8"
# The program takes the presses and keys in the order they are sent, each
# press's leg computed before the next event; the keys go to the window
# under the pointer.
press "$form" Form5 Button1 3
# The first row of x, then End: the last row alone; in y, Ctrl+Home moves to
# the first row without selecting, and Ctrl+Space adds it.
click "$form" "${row0[@]}"
xdotool key End Tab ctrl+Home ctrl+space ctrl+c
clipboard_holds "Ctrl+C, row 3 then row 1 selected" "$point1$line_end$point3"

# The first row of x alone, the context menu over it (the pointer stays
# there), and, once the program has opened the menu, its first item,
# "Копировать", by keys.
click "$form" "${row0_again[@]}"
xdotool click 3
idle "$form"
xdotool key Down Return
clipboard_holds "the context menu's \"Копировать\", row 1" "$point1"
