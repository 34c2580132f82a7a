#!/bin/bash
# run_ctest.sh -- runs a built test suite with CTest, runs the failures that were no crash once more,
# and judges: any crash fails the run, a test that passed only when run again is FLAKY
#
# Usage: tools/run_ctest.sh BUILD_DIR [extra ctest arguments]
# A crash is a test whose process died by a signal (CTest's failure reason:
# SEGFAULT, "Subprocess aborted", ...), a gtest death test whose child died by
# one (its report in the test's output), or a record in ZAMBRELLO_CRASH_DIR,
# which this script points at an empty BUILD_DIR/ctest-judge/crashes/: the
# end-to-end helpers (tests/e2e/lib_e2e.sh) write one, naming the test, the
# program and the signal, whenever one of our programs died by a signal,
# whether the test checked that status or not. tools/run_sanitizers.sh makes
# every sanitizer finding abort, so findings are crashes too. A crash is not
# run again: it fails the run. Any other failure (a timing check on a loaded
# machine, a time-out) is run once more; a test that passes then is listed as
# "FLAKY: NAME" and does not fail the run, one that fails again does.
# Ends with one line per finding: "CRASH: TEST: what died by which signal",
# "FAILED: TEST" and "FLAKY: TEST", kept in BUILD_DIR/ctest-judge/verdict.txt
# as well; exits 1 on any crash or failure.
set -uo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR [ctest arguments]}" && pwd) || exit 1
shift
work=$build/ctest-judge
rm -rf "$work"
mkdir -p "$work/crashes"
export ZAMBRELLO_CRASH_DIR=$work/crashes

# run_ctest LOG ARGS...: one CTest run, shown and kept in LOG; returns CTest's status.
run_ctest() {
    local log=$1
    shift
    (cd "$build" && ctest --output-on-failure "$@") 2>&1 | tee "$log"
}

# failures LOG: "NAME<tab>REASON" for each test in CTest's closing
# list of failures ("  12 - name (SEGFAULT)"). Only the last list counts: a
# test's own output, shown before it, may hold another CTest's.
failures() {
    awk '/^The following tests FAILED:$/ { count = 0; inside = 1; next }
        inside && /^[ \t]+[0-9]+ - .* \([^()]*\)$/ {
            line = $0
            sub(/^[ \t]+/, "", line)
            rest = line; sub(/^[0-9]+ - /, "", rest)
            reason = rest; sub(/.* \(/, "", reason); sub(/\)$/, "", reason)
            name = rest; sub(/ \([^()]*\)$/, "", name)
            found[++count] = name "\t" reason
            next
        }
        { inside = 0 }
        END { for (i = 1; i <= count; i++) print found[i] }' "$1"
}

# signal_of REASON: the signal that a CTest failure reason stands for; fails
# for the reasons that are no death by a signal. CTest names some signals in
# words of its own; any reason it might add is taken as a crash.
signal_of() {
    case $1 in
    Failed | Timeout | "Not Run" | Disabled | BAD_COMMAND) return 1 ;;
    SEGFAULT) echo SIGSEGV ;;
    "Subprocess aborted") echo SIGABRT ;;
    "Subprocess terminated") echo SIGTERM ;;
    "Subprocess killed") echo SIGKILL ;;
    "Bus error") echo SIGBUS ;;
    NUMERICAL) echo SIGFPE ;;
    ILLEGAL) echo SIGILL ;;
    INTERRUPT) echo SIGINT ;;
    *) echo "$1" ;;
    esac
}

# death_tests LAST_TEST_LOG: "NAME<tab>SIGNAL NUMBER" for each test whose
# output has gtest's report of a death test's child that died by a signal
# ("Terminated by signal 11"): the test fails as any other, with status 1.
death_tests() {
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
        match($0, /Terminated by signal [0-9]+/) { print name "\t" substr($0, RSTART + 21, RLENGTH - 21) }' "$1"
}

# judge_pass LOG STATUS: reads one run's crashes into crashed and the names of
# the other failures into others; fails if CTest failed without naming a test.
declare -A crashed=()
others=()
judge_pass() {
    local name reason signal listed=0
    others=()
    while IFS=$'\t' read -r name signal; do
        crashed[$name]="$name: a death test's child process died by SIG$(kill -l "$signal")"
    done < <(death_tests "$build/Testing/Temporary/LastTest.log")
    while IFS=$'\t' read -r name reason; do
        listed=1
        if signal=$(signal_of "$reason"); then
            crashed[$name]="$name: the test process died by $signal"
        elif [ -z "${crashed[$name]:-}" ]; then
            others+=("$name")
        fi
    done < <(failures "$1")
    if [ "$2" -ne 0 ] && [ "$listed" -eq 0 ]; then
        echo "run_ctest: ctest ended with status $2 without naming a failed test" >&2
        return 1
    fi
    if grep -q '^No tests were found' "$1"; then
        echo "run_ctest: no test was run" >&2
        return 1
    fi
}

# read_records: marks in recorded the tests that the crash records so far name.
declare -A recorded=()
read_records() {
    local name
    while read -r name; do
        recorded[$name]=1
    done < <(cat "$work"/crashes/* 2>/dev/null | sed 's/: .*//')
}

status=0
run_ctest "$work/first.log" "$@"
judge_pass "$work/first.log" "$?" || status=1
read_records

# The failures that were no crash, and a regular expression for just them
# (CTest takes the last -R given).
again=()
pattern=
for name in "${others[@]}"; do
    [ -n "${recorded[$name]:-}" ] && continue
    again+=("$name")
    pattern+="${pattern:+|}$(printf '%s' "$name" | sed 's/[]^$.[()|*+?\\]/\\&/g')"
done

declare -A failed_again=()
if [ "${#again[@]}" -gt 0 ]; then
    echo "run_ctest: running once more the ${#again[@]} test(s) that failed without a crash"
    run_ctest "$work/again.log" "$@" -R "^($pattern)\$"
    judge_pass "$work/again.log" "$?" || status=1
    for name in "${others[@]}"; do
        failed_again[$name]=1
    done
fi

# Crashes of either run; a test that crashed when run again fails as a crash.
{
    for name in "${!crashed[@]}"; do
        echo "CRASH: ${crashed[$name]}"
    done
    cat "$work"/crashes/* 2>/dev/null | sed 's/^/CRASH: /'
} | sort -u >"$work/verdict.txt"
read_records
for name in "${again[@]}"; do
    if [ -n "${crashed[$name]:-}" ] || [ -n "${recorded[$name]:-}" ]; then
        continue
    elif [ -n "${failed_again[$name]:-}" ]; then
        echo "FAILED: $name"
    else
        echo "FLAKY: $name"
    fi
done | sort >>"$work/verdict.txt"

cat "$work/verdict.txt"
grep -q '^\(CRASH\|FAILED\): ' "$work/verdict.txt" && status=1
exit "$status"
