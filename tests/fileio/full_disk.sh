#!/bin/bash
# full_disk.sh PREFIX COMMAND...
# Runs COMMAND, the Windows file tests under tools/windows/wine-run.sh with
# the Wine prefix PREFIX, with Wine's drive T: on a 64 KiB tmpfs of 16 files
# that only this run sees, named to the tests by GEOCALC_FULL_DRIVE. The
# tmpfs lives in a private mount namespace, and so does the Wine server that
# opens the files. Exits 77 (skipped) where no namespace or tmpfs can be had.
set -euo pipefail
prefix=$1
shift
drive=$prefix.drive-t

if [ "${GEOCALC_FULL_DISK_NAMESPACE:-}" != 1 ]; then
    # A server of this prefix from an earlier run would not see this tmpfs.
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    if ! unshare -m true 2>/dev/null; then
        echo "full_disk.sh: no private mount namespace" >&2
        exit 77
    fi
    GEOCALC_FULL_DISK_NAMESPACE=1 exec unshare -m --propagation private "$0" "$prefix" "$@"
fi

mkdir -p "$drive"
if ! mount -t tmpfs -o size=64k,nr_inodes=16 geocalc-full-disk "$drive"; then
    echo "full_disk.sh: cannot mount a tmpfs" >&2
    exit 77
fi
# The prefix first (Wine makes it on first use, and a folder of drives that
# is there already would stop it), then its drive.
"$@" --gtest_list_tests >/dev/null
ln -sfn "$drive" "$prefix/dosdevices/t:"
status=0
GEOCALC_FULL_DRIVE=T: "$@" || status=$?
# Its server and its drive end with the namespace's tmpfs.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
rm -f "$prefix/dosdevices/t:"
exit $status
