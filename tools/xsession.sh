# shellcheck shell=bash
# Sourced by the scripts that use the real program on its own X server:
#   start_display            Xvfb on a free display (-displayfd), DISPLAY set
#   start_program BUILD      BUILD/geocalc on xcb, or BUILD/geocalc.exe under
#                            Wine in the prefix WINEPREFIX (by default one in
#                            BUILD), or BUILD itself when it is an installed
#                            .exe that carries its DLLs; the variables in the
#                            array `program_env` are set for it alone; sets
#                            `app` and `wine` (1 under Wine)
#   window CAPTION           the X window of a mapped window, waiting up to
#                            `wait_for` seconds (longer under Wine)
#   click WINDOW X Y [N]     N clicks at (X, Y), device-independent pixels
#                            times `scale`
#   open_from_menu MENU N    presses the menu's button for FormN (2 to 6) and
#                            prints FormN's X window once it is mapped
#   menu_y N                 the y of that button's centre
# Everything started is ended when the script exits.
app="" xvfb="" fifo="" wine="" scale=${QT_SCALE_FACTOR:-1} wait_for=20
program_env=()
xsession_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

xsession_end() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$wine" ] || wineserver -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    [ -z "$fifo" ] || rm -f "$fifo"
}
trap xsession_end EXIT

start_display() {
    local display
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # The server names its display once it takes clients.
    Xvfb -displayfd 3 -screen 0 1600x1400x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 20 display <"$fifo" || {
        echo "Xvfb did not start" >&2
        return 1
    }
    export DISPLAY=:$display
}

start_program() {
    local build qt_bin dll exe dlls=()
    # Wine takes only an absolute prefix.
    build=$(realpath "$1")
    if [ -f "$build" ] && [[ $build == *.exe ]]; then
        exe=$build
    elif [ -f "$build/geocalc.exe" ]; then
        exe=$build/geocalc.exe
        # The Windows Qt's DLLs and the mingw runtime, as the tests find them.
        qt_bin=$(sed -n 's|^Qt6Core_DIR:PATH=\(.*\)/lib/cmake/Qt6Core$|\1/bin|p' "$build/CMakeCache.txt")
        dlls=(--dll-path "$qt_bin")
        for dll in libstdc++-6.dll libwinpthread-1.dll; do
            dlls+=(--dll-path "$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
        done
        export WINEPREFIX=${WINEPREFIX:-$build/wineprefix-shots}
    else
        env "${program_env[@]}" QT_QPA_PLATFORM=xcb "$build/geocalc" 2>/dev/null &
        app=$!
        return
    fi
    # Qt's own Windows platform, whatever platform the tests around chose.
    env -u QT_QPA_PLATFORM "${program_env[@]}" "$xsession_root/tools/windows/wine-run.sh" \
        "${dlls[@]}" "$exe" 2>/dev/null &
    app=$!
    wine=1
    # A new prefix is made first, which takes a while on a busy machine.
    wait_for=180
}

window() {
    local id="" start=$SECONDS
    while [ -z "$id" ] && [ $((SECONDS - start)) -lt "$wait_for" ]; do
        # A window that goes while xdotool walks the tree fails the search
        # with BadWindow (Wine makes and drops some at start): search again.
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || id=""
        [ -n "$id" ] || sleep 0.2
    done
    echo "$id"
}

click() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click --repeat "${4:-1}" \
        --delay 40 1
}

# The y of the centre of the menu's button for FormN, N from 2 to 6.
menu_y() {
    local ys=(22 66 110 154 199)
    echo "${ys[$1 - 2]}"
}

open_from_menu() {
    xdotool windowraise "$1"
    click "$1" 192 "$(menu_y "$2")"
    window "Form$2"
}
