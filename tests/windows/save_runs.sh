#!/bin/bash
# save_runs.sh BUILD OUT: the real program of BUILD (geocalc, or geocalc.exe
# under Wine; or BUILD itself, an installed geocalc.exe that carries its own
# libraries, run in the Wine prefix $SAVE_RUNS_WINEPREFIX) on its own Xvfb,
# used as a person would: the menu opens each task window; two presses of
# "Расчет" in the traverse window, then "Сохранить" and OUT/traverse.txt
# typed into the save dialog; one press of "Вычислить" in the levelling
# window, then OUT/log.txt the same way. Every control is found by its name
# (tools/xsession.sh).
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

# The shown top-level windows, one a line.
shown_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | sort; }

# save_dialog BEFORE: the save dialog, the window shown since BEFORE (a
# shown_windows list), once it is mapped; not Wine's 1x1 helper window,
# which comes and goes.
save_dialog() {
    local start=$SECONDS id WIDTH
    while [ $((SECONDS - start)) -lt "$wait_for" ]; do
        for id in $(comm -13 <(echo "$1") <(shown_windows)); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep '^WIDTH=')"
            [ "${WIDTH:-1}" -gt 1 ] || continue
            echo "$id"
            return 0
        done
        sleep 0.2
    done
    return 1
}

# save_as WINDOW FORM BUTTON FILE [N]: presses FORM's BUTTON and types FILE
# over the proposed name; with N, it first presses the menu's button for
# FormN, which must open nothing while the dialog is up.
save_as() {
    local owner=$1 file=$4 id before
    rm -f "$file"
    before=$(shown_windows)
    press "$owner" "$2" "$3"
    id=$(save_dialog "$before") || {
        echo "no save dialog"
        return 1
    }
    # Set up, its title too, once the program answers after showing it.
    idle "$id"
    echo "save dialog: \"$(xdotool getwindowname "$id")\""
    if [ -n "${5:-}" ]; then
        xdotool windowraise "$menu"
        press "$menu" Form1 "Button$(($5 - 1))"
        # The program has handled the press once it answers after it; a
        # window the press showed would be mapped by then.
        idle "$menu" || {
            echo "the program did not answer after the menu's press"
            return 1
        }
        if xdotool search --onlyvisible --name "^Form$5\$" >/dev/null 2>&1; then
            echo "the menu opened Form$5 while the save dialog was up"
            return 1
        fi
        echo "the menu took no press while the save dialog was up"
        xdotool windowraise "$id"
    fi
    # The keys go to the dialog, as to a window a user has clicked into.
    # Both dialogs, Qt's and Wine's shell one, open with the focus in the
    # file name field; its whole text is selected from the keyboard (Wine's
    # line edit knows no Ctrl+A) and typed over.
    # Wine takes keys for a window once it has made it the active one.
    xdotool windowfocus "$id"
    idle "$id"
    xdotool key Home shift+End
    xdotool type --delay 10 "$(path_of "$file")"
    xdotool key Return
    # The file is renamed into place whole, and only after the dialog has
    # closed.
    local start=$SECONDS
    until [ -f "$file" ]; do
        [ $((SECONDS - start)) -lt "$wait_for" ] || {
            echo "nothing saved to $file"
            return 1
        }
        sleep 0.2
    done
    gone "$id" || {
        echo "the save dialog is still shown"
        return 1
    }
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
    # The program takes the presses in order: the save follows the legs.
    case $n in
    5)
        press "$id" Form5 Button1 2 # "Расчет"
        save_as "$id" Form5 Button3 "$out/traverse.txt" 6 # "Сохранить"
        ;;
    6)
        press "$id" Form6 Button1 # "Вычислить"
        save_as "$id" Form6 Button2 "$out/log.txt" # "Сохранить"
        ;;
    esac
done
ls -l "$out"/*.txt
