#!/bin/bash
# Runs the AT-SPI check on its own X server (Xvfb picks a free display) and
# its own session bus: tests/a11y/run.sh <program>. A server that takes no
# client, or goes away under the check, earns another try.
set -uo pipefail
here=$(dirname "$0")

. "$here/../../tools/xvfb.sh"

attempt() {
    local status
    start_xvfb || return 2
    # The server must take a client before the program starts.
    local ready=""
    for _ in $(seq 50); do
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            ready=1
            break
        fi
        sleep 0.2
    done
    if [ -z "$ready" ]; then
        echo "display $DISPLAY takes no client"
        kill "$xvfb_pid" 2>/dev/null
        return 2
    fi
    dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1"
    status=$?
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then status=2; fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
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
