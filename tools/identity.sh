# shellcheck shell=bash
# Sourced: `identity KEY` prints KEY's value in packaging/identity.txt (the
# program's name, display name, vendor, version and release); a missing key
# is a failure.
identity_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/../packaging" && pwd)/identity.txt
identity() {
    local value
    value=$(sed -n "s/^$1=//p" "$identity_file")
    [ -n "$value" ] || {
        echo "FAIL: $identity_file gives no $1" >&2
        return 1
    }
    printf '%s\n' "$value"
}
