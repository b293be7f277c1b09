#!/bin/bash
# Screenshots of the real program under Xvfb, for the README and the guide:
# tools/xshots.sh [build folder] [output folder]. Each task window is opened
# from the menu, the worked example of docs/guide-ru.md is typed into its
# fields and its button pressed, as a user would:
#   menu.png        the main menu
#   forward.png     the forward intersection, both rows of results
#   resection.png   the resection, both solutions
#   linear.png      the linear intersection, both rows
#   traverse.png    the traverse after the three-leg example, its list of
#                   directions open
#   levelling.png   the levelling window after the two-station example,
#                   started from 145597 mm
# Linux's xcb platform at scale 1 (QT_SCALE_FACTOR=2 for twice the size); a
# Windows build (geocalc.exe) runs under Wine in its own prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/xsession.sh
build=${1:-build}
out=${2:-$build/xshots}
mkdir -p "$out"

# shot WINDOW FILE: the window as the screen shows it, popups over it too,
# once its program has drawn every key and press sent before (idle).
shot() {
    idle "$1"
    /usr/bin/import -screen -window "$1" "$out/$2"
    echo "$out/$2"
}

# fill WINDOW FORM FIELD=TEXT...: each text typed over its field.
fill() {
    local window=$1 form=$2 pair
    shift 2
    for pair in "$@"; do
        type_into "$window" "$form" "${pair%%=*}" "${pair#*=}"
    done
}

# close WINDOW FORM BUTTON: the window's own close button, and it gone.
close() {
    press "$1" "$2" "$3"
    gone "$1"
}

start_display
start_program "$build"
menu=$(window Form1)
[ -n "$menu" ] || {
    echo "no window Form1" >&2
    exit 1
}
shot "$menu" menu.png

id=$(open_from_menu "$menu" 2)
fill "$id" Form2 Edit1=7020153,8 Edit2=8526855,4 Edit3=7018153,7 Edit4=8522105,0 \
    Edit5=7020153,8 Edit6=8517354,6 Edit7=33,4747 Edit8=39,4425 Edit9=39,4425 Edit10=33,4747
press "$id" Form2 Button1 # "Вычислить"
shot "$id" forward.png
close "$id" Form2 Button2

id=$(open_from_menu "$menu" 3)
fill "$id" Form3 Edit1=6263553,3 Edit2=7619431,7 Edit3=6267973,2 Edit4=7621353,2 \
    Edit5=6266433,2 Edit6=7626342,4 Edit7=6258417,4 Edit8=7627814,6 \
    Edit9=67,663 Edit10=74,995 Edit11=92,41
press "$id" Form3 Button1 # "Вычислить"
shot "$id" resection.png
close "$id" Form3 Button2

id=$(open_from_menu "$menu" 4)
fill "$id" Form4 Edit1=4850000 Edit2=8448000 Edit3=5700 Edit4=4850000 Edit5=8444000 Edit6=4000
press "$id" Form4 Button1 # "Вычислить"
shot "$id" linear.png
close "$id" Form4 Button2

id=$(open_from_menu "$menu" 5)
fill "$id" Form5 Edit1=4624007,2 Edit2=8622003,1 Edit3=4624395,3 Edit4=8622924,7 \
    Edit5=45 Edit6=1000
press "$id" Form5 Button1 3 # "Расчет", one leg a press
press "$id" Form5 ComboBox1
shot "$id" traverse.png
xdotool key Escape
close "$id" Form5 Button2

id=$(open_from_menu "$menu" 6)
fill "$id" Form6 Edit1=1352 Edit2=6036 Edit3=878 Edit4=5565 Edit6=145597
press "$id" Form6 Button1 2 # "Вычислить", one station a press
shot "$id" levelling.png
close "$id" Form6 Button3
