#!/bin/bash
# run_fuzz.sh -- builds the fuzz targets with clang and libFuzzer and runs each of them for a while
#
# Usage: tools/run_fuzz.sh [--build-only] [SECONDS] [BUILD_DIR] [TARGET...]
# Runs every target under fuzz/ (or the TARGETs named: script, mask, glyph, png, jpeg)
# for SECONDS (default 60), all at once, in BUILD_DIR (default build-fuzz/);
# --build-only stops after building them (tools/run_tests.sh builds them while
# the sanitizer suite runs). Each starts from its committed seeds in
# fuzz/corpus/NAME/ and keeps the inputs it finds in BUILD_DIR/corpus/NAME/;
# the committed seeds are never written. A crash, a sanitizer report, a failed
# check, a leak, an input that runs longer than 10 s or one that needs more
# than 2 GB is a finding: its input is left in BUILD_DIR/findings/ and the run
# fails. Prints each target's executions per second and coverage.
# ZAMBRELLO_FUZZ_SEED fixes the fuzzer's seed, so that a run from the
# committed seeds tries the same inputs every time (CI does this; a finding
# there is then a change of ours, not the luck of the draw).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_only=false
if [ "${1:-}" == --build-only ]; then
    build_only=true
    shift
fi
seconds=${1:-60}
build=${2:-$repo/build-fuzz}
shift $(($# > 2 ? 2 : $#))

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DZAMBRELLO_FUZZ=ON -DZAMBRELLO_TESTS=OFF -DZAMBRELLO_BENCHMARKS=OFF -DZAMBRELLO_WERROR=ON >/dev/null
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    for source in "$repo"/fuzz/*_fuzz.cpp; do
        targets+=("$(basename "$source" _fuzz.cpp)")
    done
fi
cmake --build "$build" --target "${targets[@]/%/-fuzz}"
"$build_only" && exit 0

export ZAMBRELLO_NO_DIALOG=1
# SDL_image allocates whatever size a picture's header announces; a size that
# cannot be had fails its allocation, as it would in the game, rather than
# counting as a finding.
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=512
mkdir -p "$build/findings"

pids=()
for name in "${targets[@]}"; do
    mkdir -p "$build/corpus/$name"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/findings/$name-")
    [ -f "$repo/fuzz/$name.dict" ] && options+=(-dict="$repo/fuzz/$name.dict")
    [ -n "${ZAMBRELLO_FUZZ_SEED:-}" ] && options+=(-seed="$ZAMBRELLO_FUZZ_SEED")
    "$build/fuzz/$name-fuzz" "${options[@]}" "$build/corpus/$name" "$repo/fuzz/corpus/$name" \
        >"$build/$name.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    name=${targets[$i]}
    if wait "${pids[$i]}"; then
        result=ok
    else
        result=FINDING
        status=1
    fi
    # The last progress line carries the coverage (cov: edges, ft: features) and exec/s.
    progress=$(grep -a -E '^#[0-9]+' "$build/$name.log" | tail -n1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" || true)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$name.log" || true)
    echo "fuzz $name: $result, ${runs:-?} runs, ${speed:-?} exec/s; $progress"
    if [ "$result" != ok ]; then
        grep -E 'ERROR|SUMMARY|check failed|==[0-9]+==' "$build/$name.log" | head -n 20 >&2 || true
        echo "fuzz $name: log in $build/$name.log" >&2
    fi
done
exit "$status"
