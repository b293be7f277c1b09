# shellcheck shell=bash
# Sourced: start_xvfb [WIDTHxHEIGHT] starts an Xvfb on a free display (the
# server names it once it takes clients), exports DISPLAY and keeps the
# server's pid in `xvfb_pid`; the caller ends it. Screen 1280x1024 unless
# given. Fails, saying so, when no display is named within 20 s.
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

# shows_form1 LOG PROGRAM...: PROGRAM on this display (Qt's xcb platform)
# maps its main window Form1 within 20 s and is still running then; it is
# ended afterwards, its output in LOG. Else a failure, saying what it saw.
shows_form1() {
    local log=$1 pid status=0
    shift
    QT_QPA_PLATFORM=xcb "$@" </dev/null >"$log" 2>&1 &
    pid=$!
    if ! timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null 2>&1; then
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
