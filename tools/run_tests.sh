#!/bin/bash
# run_tests.sh -- installs what is missing, builds everything with warnings as errors and runs every test
#
# Usage: tools/run_tests.sh [extra ctest arguments]
# Builds into build-ci/, and the browser edition into build-ci-web/
# (tools/web.sh), starts a private Xvfb for the tests that open windows (the
# end-to-end tests start their own as well), switches the warning box off
# and runs the suite, the browser edition's tests included. Then the checked
# runs: the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-ci-asan/), every fuzz target for 60 s
# (build-ci-fuzz/), and valgrind's memcheck over a ten-minute simulator race.
# Beside them, the formatter's check and the linters (tools/run_lint.sh, its
# compile commands in build-ci-lint/ and build-ci-lint-web/).
#
# Both suites are judged by tools/run_ctest.sh: a crash (a test process, or a
# program that an end-to-end test ran, dead by a signal; every sanitizer
# finding aborts) fails the run even if the test passes when run again; any
# other failure is run once more, and one that passes then is listed as FLAKY.
#
# The tests mostly wait (for windows, frames and races in real time), so the
# steps overlap where that leaves them the cores they need:
#   install, build          the normal build; the web build beside it
#   tests                   the normal suite; the sanitizer build beside it
#   sanitizer tests         memcheck, the fuzz build and the linters beside them
#   fuzzing                 alone: its targets take both cores
# The work beside a suite runs at a lower priority until the suite is done,
# so that the tests keep their timing. CI runs the slowest end-to-end scripts (label slow_e2e) in the
# sanitizer suite only, which checks all they check and memory errors besides,
# and the tests of the test tooling (label tooling), of installing and
# packaging (label packaging) and of the browser edition (label web) in the
# normal suite only.
# Every step prints its time when it ends; the last lines repeat the times and
# every CRASH, FAILED and FLAKY line of both suites. Exits non-zero when
# anything failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-ci
web_build=$repo/build-ci-web
asan_build=$repo/build-ci-asan
fuzz_build=$repo/build-ci-fuzz
lint_build=$repo/build-ci-lint
logs=$build/ci-logs
mkdir -p "$logs"
: >"$logs/times.txt"
rm -rf "$build/ctest-judge" "$asan_build/ctest-judge"

# timed NAME COMMAND...: runs one step, says how long it took and whether it
# passed (also into times.txt), and returns its status.
timed() {
    local name=$1 started=$SECONDS result=0
    shift
    "$@" || result=$?
    if [ "$result" -eq 0 ]; then
        echo "run_tests: $name passed in $((SECONDS - started)) s" | tee -a "$logs/times.txt"
    else
        echo "run_tests: $name FAILED after $((SECONDS - started)) s" | tee -a "$logs/times.txt" >&2
    fi
    return "$result"
}

# beside NAME COMMAND...: starts a step in the background at a lower
# priority, its output kept in a log. collect NAME, called once the step in
# the foreground is done, gives it the normal priority back (on a machine
# shared with other work it would starve otherwise), waits for it and shows
# the log, so that outputs never mix.
declare -A beside_pid=()
beside() {
    local name=$1
    shift
    timed "$name" nice -n 10 "$@" >"$logs/$name.log" 2>&1 &
    beside_pid[$name]=$!
}
# descendants PID: the process and every process below it.
descendants() {
    local child
    echo "$1"
    for child in $(pgrep -P "$1"); do
        descendants "$child"
    done
}
collect() {
    local result=0
    # shellcheck disable=SC2046
    renice -n 0 -p $(descendants "${beside_pid[$1]}") >/dev/null 2>&1 || true
    wait "${beside_pid[$1]}" || result=$?
    cat "$logs/$1.log"
    return "$result"
}

# Line tables only (-g1), as in the sanitizer build: enough for the crash
# records' stacks and memcheck's lines, in half the compile time of full -g.
build_normal() {
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAMBRELLO_WERROR=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZAMBRELLO_WEB_BUILD_DIR="$web_build"
    cmake --build "$build"
}
timed install "$repo/tools/install_deps.sh"
status=0
beside "web build" "$repo/tools/web.sh" --build-only "$web_build"
timed build build_normal
collect "web build" || status=1

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -f "$display_file"
}
trap stop_xvfb EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "run_tests: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$display_file" ] || { echo "run_tests: Xvfb did not report its display" >&2; exit 1; }

DISPLAY=":$(head -n1 "$display_file")"
export DISPLAY
export ZAMBRELLO_NO_DIALOG=1
unset SDL_AUDIODRIVER
# Mesa's software renderer draws the games' frames on the drawing thread
# itself: without its rasteriser threads a game draws the same pixels for a
# third less CPU on these two cores, which the steps beside the suites need.
export LP_NUM_THREADS=0

beside "sanitizer build" "$repo/tools/run_sanitizers.sh" --build-only "$asan_build"
timed tests "$repo/tools/run_ctest.sh" "$build" -j2 -LE slow_e2e "$@" || status=1
asan_built=true
collect "sanitizer build" || { status=1; asan_built=false; }

beside memcheck "$repo/tools/run_valgrind.sh" "$build"
beside "fuzz build" "$repo/tools/run_fuzz.sh" --build-only 60 "$fuzz_build"
beside lint "$repo/tools/run_lint.sh" "$lint_build"
if "$asan_built"; then
    timed "sanitizer tests" "$repo/tools/run_sanitizers.sh" "$asan_build" -LE 'tooling|packaging|web' "$@" || status=1
fi
collect memcheck || status=1
collect "fuzz build" || status=1
collect lint || status=1
ZAMBRELLO_FUZZ_SEED=1 timed fuzzing "$repo/tools/run_fuzz.sh" 60 "$fuzz_build" || status=1

echo
cat "$logs/times.txt"
for suite in "normal suite|$build" "sanitizer suite|$asan_build"; do
    verdict=${suite#*|}/ctest-judge/verdict.txt
    if [ ! -f "$verdict" ]; then
        echo "run_tests: ${suite%%|*}: did not run"
    elif [ -s "$verdict" ]; then
        echo "run_tests: ${suite%%|*}:"
        cat "$verdict"
    else
        echo "run_tests: ${suite%%|*}: no crash, no failure, no flaky test"
    fi
done
echo "run_tests: all done in $SECONDS s"
exit "$status"
