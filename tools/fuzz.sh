#!/bin/bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for the
# given number of seconds (default 30), two at a time: tools/fuzz.sh [seconds] [target...]
# An input that makes a target fail is kept in build-fuzz/artifacts/ with the
# run's log, and its path printed with the command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$PWD/build-fuzz/artifacts
mkdir -p "$artifacts"
run() {
    local t=$1 seeds=fuzz/corpus/${1#fuzz_}
    mkdir -p "$work/$t"
    [ -d "$seeds" ] && cp -r "$seeds/." "$work/$t/"
    if build-fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -artifact_prefix="$artifacts/$t-" "$work/$t" >"$work/$t.log" 2>&1; then
        echo "$t: $(grep -E '^stat::number_of_executed_units' "$work/$t.log" | awk '{print $2}') runs, no failure"
    else
        echo "$t: FAILED"; tail -40 "$work/$t.log"
        cp "$work/$t.log" "$artifacts/$t.log"
        echo "$t: the whole log kept in $artifacts/$t.log"
        # libFuzzer names each input it wrote: "Test unit written to PATH".
        local kept
        kept=$(sed -n 's/.*Test unit written to //p' "$work/$t.log")
        if [ -n "$kept" ]; then
            while read -r path; do
                echo "$t: failing input kept in $path (replay: build-fuzz/$t $path)"
            done <<<"$kept"
        else
            echo "$t: no failing input was written"
        fi
        return 1
    fi
}
passed=0 failed=0
for ((k = 0; k < ${#targets[@]}; k += 2)); do
    pids=()
    for t in "${targets[@]:k:2}"; do run "$t" & pids+=($!); done
    for p in "${pids[@]}"; do
        if wait "$p"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
