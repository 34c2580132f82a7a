#!/bin/bash
# run_valgrind.sh -- valgrind's memcheck over zambrello-sim on a ten-minute race that never finishes
#
# Usage: tools/run_valgrind.sh [BUILD_DIR] [LEVEL]
# Drives LEVEL (default 5) for 600,000 ms of run time (60,000 steps, every one
# probing the mask) with a script that turns and wall-hits but never reaches
# the goal (its last command, far off, keeps a car pinned against a wall
# driven to the end), then also draws the run picture, so loading, stepping, the trace
# and the picture all run under memcheck. Fails on any memcheck error or on
# memory definitely lost, and names the signal if the simulator died by one;
# prints memcheck's summary.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
level=${2:-5}
work=$(mktemp -d /tmp/zambrello-valgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT

printf 'forward\nwait 3000\nleft\nwait 2000\nright\nwait 4000\nreverse\nwait 3000\nforward\nwait 2000000000\nbrake\n' >"$work/never.txt"
# memcheck finds the same errors without --track-origins, in about half the
# time; a run that found any is run again with it, for the values' origins.
memcheck() {
    (cd "$repo" && valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite --show-leak-kinds=definite "$@" \
        --log-file="$work/memcheck.log" \
        "$build/zambrello-sim" "$level" "$work/never.txt" --max-time 600000 \
        --trace "$work/trace.csv" --picture "$work/run.png")
}
status=0
memcheck || status=$?
if [ "$status" -eq 99 ]; then
    memcheck --track-origins=yes || true
fi
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|in use at exit|total heap usage' \
    "$work/memcheck.log" | sed 's/^==[0-9]*== *//'
echo "steps traced: $(($(wc -l <"$work/trace.csv") - 1))"
# zambrello-sim's own status for a race that does not finish is 2; 99 is memcheck's.
if [ "$status" -ne 2 ]; then
    if [ "$status" -gt 128 ]; then
        echo "CRASH: memcheck: zambrello-sim died by SIG$(kill -l $((status - 128)))" >&2
    else
        echo "run_valgrind: status $status (memcheck found errors or the run failed)" >&2
    fi
    echo "run_valgrind: memcheck's log follows" >&2
    cat "$work/memcheck.log" >&2
    exit 1
fi
echo "run_valgrind: no memcheck errors, nothing definitely lost"
