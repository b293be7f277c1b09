#!/bin/bash
# Installs what building and running need (no test tools), builds a release
# build of the program and starts it. --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")"
start=1
if [ "${1:-}" = --build-only ]; then
    start=""
    shift
fi
tools/install-deps.sh run
# Neither the tests nor the benchmarks: their libraries are not installed.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DGEOCALC_BENCH=OFF >/dev/null
cmake --build build-release --target geocalc
[ -n "$start" ] || exit 0
exec build-release/geocalc "$@"
