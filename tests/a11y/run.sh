#!/bin/bash
# Runs the AT-SPI check on its own X server (Xvfb picks a free display) and
# its own session bus: tests/a11y/run.sh <program>. A server that takes no
# client, or goes away under the check, earns another try.
set -uo pipefail
here=$(dirname "$0")

attempt() {
    local fifo display xvfb status
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    if ! read -r -t 20 display <"$fifo"; then
        echo "Xvfb did not start"
        kill $xvfb 2>/dev/null
        rm -f "$fifo"
        return 2
    fi
    rm -f "$fifo"
    # The server must take a client before the program starts.
    local ready=""
    for _ in $(seq 50); do
        if DISPLAY=:$display xdotool getdisplaygeometry >/dev/null 2>&1; then
            ready=1
            break
        fi
        sleep 0.2
    done
    if [ -z "$ready" ]; then
        echo "display :$display takes no client"
        kill $xvfb 2>/dev/null
        return 2
    fi
    DISPLAY=:$display dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1"
    status=$?
    if ! kill -0 $xvfb 2>/dev/null; then status=2; fi
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    return $status
}

status=2
for try in 1 2 3; do
    attempt "$1"
    status=$?
    [ $status -eq 2 ] || break
    echo "no usable X server (try $try); trying again"
done
exit $status
