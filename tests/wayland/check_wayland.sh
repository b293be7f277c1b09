#!/bin/bash
# Starts the program on its own headless Weston with Qt's Wayland platform
# and checks, from the client's own protocol log (WAYLAND_DEBUG), that it
# creates its main window titled "Form1", draws it, and keeps running.
# check_wayland.sh <program>. Exits 77 (a skip) only when Weston cannot
# start here.
set -uo pipefail
program=$1
skip=77

if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed"
    exit $skip
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

# Weston 10 (Debian 12) names the backend by its module file, later
# versions by its short name.
backend=headless
weston --help 2>&1 | grep -q 'headless-backend\.so' && backend=headless-backend.so
socket=geocalc-test
XDG_RUNTIME_DIR=$runtime weston --backend=$backend --shell=kiosk-shell.so --no-config \
    --socket=$socket --idle-time=0 --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "SKIP: weston ($backend) did not start:"
    tail -20 "$runtime/weston.log"
    exit $skip
fi

log=$runtime/client.log
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program" </dev/null >"$log" 2>&1 &
program_pid=$!
# Objects are written xdg_toplevel@14 by older libwayland, xdg_toplevel#14
# by newer.
title='xdg_toplevel[@#][0-9]+\.set_title\("Form1"\)'
attach='wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]'
for _ in $(seq 200); do
    grep -Eq "$title" "$log" && grep -Eq "$attach" "$log" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done

. "$(dirname "$0")/../../tools/checks.sh"
grep -Eq "$title" "$log" || fail "no xdg_toplevel titled Form1"
grep -Eq "$attach" "$log" || fail "no buffer attached to a surface"
# Not a wait: the program must outlive its first frame by a second (a
# plugin that fails after the first commit ends it within that time).
sleep 1
if kill -0 "$program_pid" 2>/dev/null; then
    echo "ok: the program runs on Wayland with its window Form1"
else
    wait "$program_pid"
    fail "the program ended by itself, status $?"
fi
if [ $failures -gt 0 ]; then
    echo "--- client log (last lines)"
    grep -v '^\[' "$log" | tail -20
    grep -E 'xdg_|set_title' "$log" | tail -20
    echo "--- weston log"
    tail -20 "$runtime/weston.log"
fi
exit $((failures > 0))
