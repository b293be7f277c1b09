#!/bin/bash
# Runs the AT-SPI check on its own X server (Xvfb picks a free display) and
# its own session bus: tests/a11y/run.sh <program>
set -euo pipefail
here=$(dirname "$0")
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo"
export DISPLAY=:$display
dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1"
