# run_ctest_test.sh -- tools/run_ctest.sh on a tiny CTest project: a crash fails the run even when
# the test then passes, another failure gets one more run and is FLAKY if that passes
#
# Usage: bash run_ctest_test.sh SOURCE_DIR
# Each case runs the judge on some of the fixture's tests (a fresh state
# each time) and checks its exit status, its verdict lines and how often each
# test ran: a crashed test is never run again.
# shellcheck shell=bash
source_dir=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
work=$(mktemp -d /tmp/zambrello-run-ctest.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

{ cmake -S "$source_dir/tests/tools/run_ctest_fixture" -B "$work/build" -G Ninja &&
    cmake --build "$work/build"; } >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }

# tests regex | judge's status | verdict lines, ";" between them | runs of each test, "name=runs ..."
cases=(
    "^passes$|0||passes=1"
    "^crashes_once$|1|CRASH: crashes_once: the test process died by SIGSEGV|crashes_once=1"
    "^aborts_once$|1|CRASH: aborts_once: the test process died by SIGABRT|aborts_once=1"
    "^fails_once$|0|FLAKY: fails_once|fails_once=2"
    "^fails_twice$|1|FAILED: fails_twice|fails_twice=2"
    "^times_out_once$|0|FLAKY: times_out_once|times_out_once=2"
    "^passes_with_a_crash_record$|1|CRASH: passes_with_a_crash_record: zambrello died by SIGSEGV|passes_with_a_crash_record=1"
    "^death_test_child_crashes_once$|1|CRASH: death_test_child_crashes_once: a death test's child process died by SIGSEGV|death_test_child_crashes_once=1"
    # All at once: a crash does not hide the others' verdicts.
    ".|1|CRASH: aborts_once: the test process died by SIGABRT;CRASH: crashes_once: the test process died by SIGSEGV;CRASH: death_test_child_crashes_once: a death test's child process died by SIGSEGV;CRASH: passes_with_a_crash_record: zambrello died by SIGSEGV;FAILED: fails_twice;FLAKY: fails_once;FLAKY: times_out_once|passes=1 crashes_once=1 fails_once=2 fails_twice=2 passes_with_a_crash_record=1 death_test_child_crashes_once=1"
)
for case in "${cases[@]}"; do
    IFS='|' read -r tests expected_status expected_verdict expected_runs <<<"$case"
    rm -rf "$work/build/state"
    mkdir "$work/build/state"
    status=0
    bash "$source_dir/tools/run_ctest.sh" "$work/build" -R "$tests" >"$work/out.log" 2>&1 || status=$?
    verdict=$(grep -E '^(CRASH|FAILED|FLAKY): ' "$work/out.log")
    label="tests [$tests]"
    [ "$status" == "$expected_status" ] || fail "$label: judge's status $status, expected $expected_status"
    [ "$verdict" == "${expected_verdict//;/$'\n'}" ] || fail "$label: verdict [$verdict], expected [$expected_verdict]"
    [ "$verdict" == "$(cat "$work/build/ctest-judge/verdict.txt")" ] || fail "$label: verdict.txt differs from the output"
    for entry in $expected_runs; do
        runs=$(wc -l <"$work/build/state/${entry%=*}" 2>/dev/null || echo 0)
        [ "$runs" == "${entry#*=}" ] || fail "$label: ${entry%=*} ran $runs time(s), expected ${entry#*=}"
    done
    [ "$failures" -eq 0 ] || { echo "judge's output:"; cat "$work/out.log"; } >&2
    [ "$failures" -eq 0 ] && echo "ok: $label"
done
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
