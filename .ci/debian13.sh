#!/bin/bash
# CI's Debian 13 stage, run inside a fresh Debian 13 root at the project's
# root: the run set-up alone (it must build the program and install no test
# tool), the whole test command (the normal build and its suite, the
# sanitizer build and its suite, the fuzz targets, the Windows build with
# Debian 13's Windows Qt and its suite under Wine), and the package built,
# installed, started and removed. Each step's time is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "=== step: $name: $((SECONDS - start)) s"
}

run_only() {
    ./run.sh --build-only
    local p
    for p in clang lintian xvfb weston libgtest-dev dpkg-dev wine; do
        if dpkg -s "$p" >/dev/null 2>&1; then
            echo "FAIL: ./run.sh installed $p"
            return 1
        fi
    done
}

step "run set-up and release build" run_only
step "test set-up and ./test.sh" ./test.sh
step "package installed, started, removed" tests/install/check_deb.sh cpack build --install
