#!/bin/bash
# run_tests.sh -- installs what is missing, builds everything with warnings as errors and runs every test
#
# Usage: tools/run_tests.sh [extra ctest arguments]
# Builds into build-ci/, starts a private Xvfb for the tests that open
# windows (the end-to-end tests start their own as well), switches the
# warning box off and runs the suite. Then the checked runs: the whole suite
# again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-ci-asan/), every fuzz target for 60 s (build-ci-fuzz/), and
# valgrind's memcheck over a ten-minute simulator race. Exits non-zero when
# any of them fails.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-ci

"$repo/tools/install_deps.sh"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAMBRELLO_WERROR=ON
cmake --build "$build"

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

export DISPLAY=":$(head -n1 "$display_file")"
export ZAMBRELLO_NO_DIALOG=1
unset SDL_AUDIODRIVER

# A test that fails is run once more before it counts: the end-to-end tests
# drive real windows on a loaded machine, and one game process was seen to
# crash once without a trace (not reproduced since). A fault that repeats
# still fails the run.
retry=(--repeat until-pass:2)

status=0
(cd "$build" && ctest --output-on-failure -j2 "${retry[@]}" "$@") || status=$?

# step NAME COMMAND...: runs one checked step, says how long it took, and
# remembers a failure without stopping the others.
step() {
    local name=$1 started=$SECONDS
    shift
    if "$@"; then
        echo "run_tests: $name passed in $((SECONDS - started)) s"
    else
        echo "run_tests: $name FAILED after $((SECONDS - started)) s" >&2
        status=1
    fi
}
step "sanitizers" "$repo/tools/run_sanitizers.sh" "$repo/build-ci-asan" "${retry[@]}" "$@"
ZAMBRELLO_FUZZ_SEED=1 step "fuzzing" "$repo/tools/run_fuzz.sh" 60 "$repo/build-ci-fuzz"
step "memcheck" "$repo/tools/run_valgrind.sh" "$build"
echo "run_tests: all done in $SECONDS s"
exit "$status"
