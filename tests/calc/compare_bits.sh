#!/bin/bash
# compare_bits.sh NATIVE_CALC_BITS COMMAND...: runs both, each over the same
# million cases, and fails unless every digest line is the same.
set -euo pipefail
native=$1
shift
expected=$("$native")
actual=$("$@" | tr -d '\r')
echo "$actual"
if [ "$expected" != "$actual" ]; then
    echo "differs from the build machine's:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "the same bits as the build machine's build"
