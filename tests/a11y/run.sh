#!/bin/bash
# Runs the AT-SPI check on its own X server (Xvfb picks a free display) and
# its own session bus: tests/a11y/run.sh <program>. A server that goes away
# under the check (another job's) earns one more try.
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
    DISPLAY=:$display dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1"
    status=$?
    if ! kill -0 $xvfb 2>/dev/null; then status=2; fi
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    return $status
}

attempt "$1"
status=$?
if [ $status -eq 2 ]; then
    echo "the X server went away; trying once more"
    attempt "$1"
    status=$?
fi
exit $status
