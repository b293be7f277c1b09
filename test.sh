#!/bin/bash
# Installs what is missing, builds, and runs every test through ctest: the
# normal build, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of every fuzz target.
# ./test.sh --quick stops after the normal build's suite.
set -euo pipefail
cd "$(dirname "$0")"
quick=""
case ${1:-} in
--quick) quick=1 ;;
"") ;;
*)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac
tools/install-deps.sh test
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
(cd build && ctest --output-on-failure --no-tests=error --timeout 300)
[ -z "$quick" ] || exit 0

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGEOCALC_SANITIZE=ON \
    -DGEOCALC_BENCH=OFF >/dev/null
cmake --build build-asan
# The million-case numeric comparisons ran above; here the suite looks for
# memory and undefined-behaviour faults (the package check ran above too).
(cd build-asan && ctest --output-on-failure --no-tests=error --timeout 300 -LE "differential|package")

tools/fuzz.sh "${FUZZ_SECONDS:-30}"
