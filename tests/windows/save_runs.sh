#!/bin/bash
# save_runs.sh BUILD OUT: the real program of BUILD (geocalc, or geocalc.exe
# under Wine; or BUILD itself, an installed geocalc.exe that carries its own
# libraries, run in the Wine prefix $SAVE_RUNS_WINEPREFIX) on its own Xvfb,
# used as a person would: the menu opens each
# task window; two presses of "Расчет" in the traverse window, then
# "Сохранить" and OUT/traverse.txt typed into the save dialog; one press of
# "Вычислить" in the levelling window, then OUT/log.txt the same way.
# A Linux program saves its log in UTF-8 (LANG=C.UTF-8), a Windows one in
# the ANSI code page of LC_ALL=ru_RU.UTF-8, that is Windows-1251.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xsession.sh"
build=$(realpath "$1")
out=$(realpath "$2")
mkdir -p "$out"

start_display
if [ -f "$build/geocalc.exe" ] || [[ $build == *.exe ]]; then
    # Wine takes the ANSI code page from the locale when it makes the prefix.
    export WINEPREFIX=${SAVE_RUNS_WINEPREFIX:-$out/wineprefix}
    program_env=(LC_ALL=ru_RU.UTF-8)
    path_of() { printf 'Z:%s' "${1//\//\\}"; }
else
    program_env=(LANG=C.UTF-8)
    path_of() { printf '%s' "$1"; }
fi
start_program "$build"
# The save dialog: the window that comes up beside the program's own (Wine
# leaves its name empty). save_as WINDOW FILE X Y [N] presses the button at
# (X, Y) and types FILE over the proposed name; with N, it first presses the
# menu's button for FormN, which must open nothing while the dialog is up.
save_as() {
    local owner=$1 file=$2 id="" w name geometry
    click "$owner" "$3" "$4"
    for _ in $(seq $((wait_for * 5))); do
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
            geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
            eval "$geometry"
            case $name in
            Form[1-6]) ;;
            *) [ "$WIDTH" -gt 200 ] && [ "$WIDTH" -lt 1280 ] && id=$w ;;
            esac
        done
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || {
        echo "no save dialog"
        return 1
    }
    echo "save dialog: \"$(xdotool getwindowname "$id")\""
    if [ -n "${5:-}" ]; then
        # The other windows take no press meanwhile: the menu's button for
        # Form$5, not yet open, opens nothing.
        xdotool windowraise "$menu"
        click "$menu" 192 "$(menu_y "$5")"
        sleep 1
        if xdotool search --onlyvisible --name "^Form$5\$" >/dev/null 2>&1; then
            echo "the menu opened Form$5 while the save dialog was up"
            return 1
        fi
        echo "the menu took no press while the save dialog was up"
        xdotool windowraise "$id"
    fi
    if [ -n "$wine" ]; then
        # No window manager: the keys go to the window under the pointer;
        # the file name field is 43 px above the dialog's bottom.
        eval "$(xdotool getwindowgeometry --shell "$id")"
        xdotool mousemove --window "$id" 400 $((HEIGHT - 43)) click 1
    fi
    sleep 0.3
    xdotool key End
    xdotool key --repeat 80 --delay 2 BackSpace
    xdotool type --delay 10 "$(path_of "$file")"
    xdotool key Return
    for _ in $(seq $((wait_for * 5))); do
        [ -s "$file" ] && break
        sleep 0.2
    done
    [ -f "$file" ] || {
        echo "nothing saved to $file"
        return 1
    }
    # The file is written once the dialog has gone.
    sleep 1
}

menu=$(window Form1)
[ -n "$menu" ] || {
    echo "no window Form1"
    exit 1
}
echo "Form1 shown"
for n in 2 3 4 5 6; do
    id=$(open_from_menu "$menu" $n)
    [ -n "$id" ] || {
        echo "the menu did not open Form$n"
        exit 1
    }
    echo "Form$n opened from the menu"
    case $n in
    5)
        click "$id" 52 168 && sleep 0.3 && click "$id" 52 168 # "Расчет" twice
        sleep 0.5
        save_as "$id" "$out/traverse.txt" 60 208 6 # "Сохранить" at (8, 192, 105, 33)
        ;;
    6)
        click "$id" 304 16 # "Вычислить"
        sleep 0.5
        save_as "$id" "$out/log.txt" 304 62 # "Сохранить" at (248, 48, 113, 28)
        ;;
    esac
done
ls -l "$out"/*.txt
