# sanitizer_findings_test.sh -- under the sanitizer suite's options every finding ends its process by
# SIGABRT: a crash to tools/run_ctest.sh, never status 1, the game's own status for its errors
#
# Usage: bash sanitizer_findings_test.sh PROBE (the sanitizer-findings program of a build with
# ZAMBRELLO_SANITIZE); tools/run_sanitizers.sh sets ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS.
# shellcheck shell=bash
probe=${1:?usage: $0 PROBE}
work=$(mktemp -d /tmp/zambrello-findings.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# kind | what the report says first
cases=(
    "heap-overflow|ERROR: AddressSanitizer: heap-buffer-overflow"
    "undefined|runtime error: signed integer overflow"
    "leak|ERROR: LeakSanitizer: detected memory leaks"
)
for case in "${cases[@]}"; do
    IFS='|' read -r kind report <<<"$case"
    status=0
    "$probe" "$kind" >/dev/null 2>"$work/$kind.err" || status=$?
    if [ "$status" -eq 134 ] && grep -q "$report" "$work/$kind.err"; then
        echo "ok: $kind: SIGABRT after \"$report\""
    else
        echo "FAIL: $kind: status $status, expected 134 (SIGABRT) after \"$report\"; stderr:" >&2
        cat "$work/$kind.err" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
