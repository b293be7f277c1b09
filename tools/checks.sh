# shellcheck shell=bash
# Sourced by the checks: fail MESSAGE prints one failed check and counts it
# in `failures`, which the check's end turns into its status.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
