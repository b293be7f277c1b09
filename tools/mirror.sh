# shellcheck shell=bash
# Sourced: debian_mirror prints the Debian mirror the system's own apt list
# names, else Debian's own.
debian_mirror() {
    local mirror=""
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
    fi
    echo "${mirror:-http://deb.debian.org/debian}"
}
