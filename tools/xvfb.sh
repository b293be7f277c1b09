# shellcheck shell=bash
# Sourced: the X server of the real-window checks.
#   start_xvfb [WIDTHxHEIGHT]  an Xvfb on a free display (the server names
#                it once it takes clients), DISPLAY exported, the server's
#                pid in `xvfb_pid` for the caller to end; 1280x1024 unless
#                given. Fails, saying so, when no display is named in 20 s.
#   find_window NAME SECONDS   the X window of a shown window of that exact
#                name, waiting up to SECONDS; fails if none.
#   shows_form1 LOG PROGRAM... below.
xvfb_pid=""
start_xvfb() {
    local fifo display=""
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 20 display <"$fifo" || display=""
    rm -f "$fifo"
    [ -n "$display" ] || {
        echo "Xvfb did not start" >&2
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
        return 1
    }
    export DISPLAY=:$display
}

find_window() {
    local id="" end=$((SECONDS + $2))
    while [ -z "$id" ]; do
        # A window that goes while xdotool walks the tree fails the search
        # with BadWindow (Wine makes and drops some at start): search again.
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || id=""
        [ -n "$id" ] || [ "$SECONDS" -lt "$end" ] || return 1
        [ -n "$id" ] || sleep 0.2
    done
    echo "$id"
}

# shows_form1 LOG PROGRAM...: PROGRAM on this display (Qt's xcb platform)
# maps its main window Form1 within 20 s and is still running then; it is
# ended afterwards, its output in LOG. Else a failure, saying what it saw.
shows_form1() {
    local log=$1 pid status=0
    shift
    QT_QPA_PLATFORM=xcb "$@" </dev/null >"$log" 2>&1 &
    pid=$!
    if ! find_window Form1 20 >/dev/null; then
        echo "no window Form1 within 20 s; the program said:"
        status=1
    elif ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended right after showing Form1; it said:"
        status=1
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$status" -eq 0 ] || tail -n 20 "$log"
    return "$status"
}
