#!/bin/bash
# compare_runs.sh LINUX_BUILD WINDOWS_BUILD OUT: the same presses and saves
# in the real program of each build (save_runs.sh), then the bytes: the
# traverse files the same, and the Windows log the Linux log's text in
# Windows-1251, the ANSI code page of a Russian Windows, without the UTF-8
# byte-order mark.
set -euo pipefail
here=$(dirname "$0")
out=$3
rm -rf "$out"
mkdir -p "$out"
"$here/save_runs.sh" "$1" "$out/linux"
"$here/save_runs.sh" "$2" "$out/windows"
status=0
if cmp "$out/linux/traverse.txt" "$out/windows/traverse.txt"; then
    echo "traverse: the same $(stat -c %s "$out/windows/traverse.txt") bytes"
else
    status=1
fi
mark=$(head -c 3 "$out/linux/log.txt" | od -An -tx1 | tr -d ' ')
[ "$mark" = efbbbf ] || {
    echo "the Linux log under UTF-8 lacks its byte-order mark"
    status=1
}
if tail -c +4 "$out/linux/log.txt" | iconv -f UTF-8 -t CP1251 | cmp - "$out/windows/log.txt"; then
    echo "log: the same text, $(stat -c %s "$out/windows/log.txt") bytes in Windows-1251"
else
    status=1
fi
exit $status
