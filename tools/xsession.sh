# shellcheck shell=bash
# Sourced by the scripts that use the real program on its own X server:
#   start_display            Xvfb on a free display, DISPLAY set
#   start_program BUILD      BUILD/geocalc on xcb, or BUILD/geocalc.exe under
#                            Wine in the prefix WINEPREFIX (by default one in
#                            BUILD), or BUILD itself when it is an installed
#                            .exe that carries its DLLs; the variables in the
#                            array `program_env` are set for it alone; sets
#                            `app` and `wine` (1 under Wine)
#   window CAPTION           the X window of a mapped window, waiting up to
#                            `wait_for` seconds (longer under Wine)
#   gone WINDOW              waits up to `wait_for` seconds until WINDOW is
#                            no longer shown
#   idle WINDOW              waits until WINDOW's program has handled and
#                            drawn every press and key sent before
#   control FORM NAME        the control's LEFT TOP WIDTH HEIGHT in FORM's
#                            client area, as the forms place it
#   press WINDOW FORM NAME [N]   N clicks at the centre of FORM's control NAME
#   type_into WINDOW FORM NAME TEXT   a click into the field, everything in
#                            it selected (Ctrl+A), then TEXT typed over it
#   click WINDOW X Y [N]     N clicks at (X, Y), device-independent pixels
#                            times `scale`
#   open_from_menu MENU N    presses the menu's button for FormN (2 to 6) and
#                            prints FormN's X window once it is mapped
#   menu_y N                 the y of that button's centre
# The controls' places come from `geocalc_shots --controls` of the forms
# themselves, and `idle` is `geocalc_xidle`; both are the Linux build's
# tools: $GEOCALC_TOOLS, else BUILD/tools, else the tools of the build that
# a Windows BUILD names as its GEOCALC_HOST_BUILD, else build/tools. A
# Windows program lays its windows out from the same code, so the Linux
# listing serves it too.
# Everything started is ended when the script exits.
app="" wine="" scale=${QT_SCALE_FACTOR:-1} wait_for=20 controls_list=""
program_env=()
xsession_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$xsession_root/tools/xvfb.sh"

xsession_end() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$wine" ] || wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    [ -z "$controls_list" ] || rm -f "$controls_list"
}
trap xsession_end EXIT

start_display() { start_xvfb 1600x1400; }

# The Linux build's tools folder for BUILD (a build folder or an .exe).
xsession_tools() {
    local build=$1 host
    if [ -n "${GEOCALC_TOOLS:-}" ]; then
        echo "$GEOCALC_TOOLS"
    elif [ -x "$build/tools/geocalc_shots" ]; then
        echo "$build/tools"
    elif [ -f "$build/CMakeCache.txt" ] &&
        host=$(sed -n 's/^GEOCALC_HOST_BUILD:[A-Z]*=//p' "$build/CMakeCache.txt") && [ -n "$host" ]; then
        echo "$host/tools"
    else
        echo "$xsession_root/build/tools"
    fi
}

# The controls of every form, listed once per session.
load_controls() {
    local tools
    tools=$(xsession_tools "$1")
    xidle=$tools/geocalc_xidle
    controls_list=$(mktemp)
    QT_QPA_PLATFORM=offscreen "$tools/geocalc_shots" --controls >"$controls_list" 2>/dev/null &&
        [ -x "$xidle" ] || {
        echo "no geocalc_shots and geocalc_xidle in $tools: build the Linux program first" >&2
        return 1
    }
}

start_program() {
    local build qt_bin dll exe dlls=()
    # Wine takes only an absolute prefix.
    build=$(realpath "$1")
    load_controls "$build" || return 1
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

window() { find_window "$1" "$wait_for" || true; }

gone() {
    local start=$SECONDS
    while [ $((SECONDS - start)) -lt "$wait_for" ]; do
        xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}

idle() { "$xidle" "$1" "$wait_for"; }

control() {
    local rect
    rect=$(awk -v form="$1" -v name="$2" '$1 == form && $2 == name { print $3, $4, $5, $6 }' \
        "$controls_list")
    [ -n "$rect" ] || {
        echo "no control $2 in $1" >&2
        return 1
    }
    echo "$rect"
}

press() {
    local left top width height
    read -r left top width height < <(control "$2" "$3") || return 1
    click "$1" $((left + width / 2)) $((top + height / 2)) "${4:-1}"
}

type_into() {
    press "$1" "$2" "$3" || return 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$4"
}

click() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click --repeat "${4:-1}" \
        --delay 40 1
}

# The y of the centre of the menu's button for FormN, N from 2 to 6.
menu_y() {
    local left top width height
    read -r left top width height < <(control Form1 "Button$(($1 - 1))") || return 1
    echo $((top + height / 2))
}

open_from_menu() {
    xdotool windowraise "$1"
    press "$1" Form1 "Button$(($2 - 1))"
    window "Form$2"
}
