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
