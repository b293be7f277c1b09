#!/bin/bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
    libgl-dev
    libgtest-dev googletest libbenchmark-dev
    fontconfig fonts-dejavu-core
    xvfb xauth imagemagick xdotool
    dbus dbus-bin at-spi2-core python3-gi python3-pyatspi gir1.2-atspi-2.0
    locales clang libclang-rt-14-dev
    dpkg-dev desktop-file-utils appstream lintian file
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
