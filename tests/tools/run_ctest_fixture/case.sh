# case.sh -- one test of the run_ctest fixture: KIND says how its first and later runs end
# Usage: sh case.sh KIND STATE_DIR
# shellcheck shell=sh
kind=$1
echo run >>"$2/$kind"
runs=$(wc -l <"$2/$kind")
case $kind in
passes) exit 0 ;;
# Dies by a signal in its first run only, as the game once did.
crashes_once) [ "$runs" -gt 1 ] || kill -SEGV $$ ;;
# A sanitizer finding ends this way.
aborts_once) [ "$runs" -gt 1 ] || kill -ABRT $$ ;;
fails_once) [ "$runs" -gt 1 ] || exit 1 ;;
fails_twice) exit 1 ;;
times_out_once) [ "$runs" -gt 1 ] || exec sleep 30 ;;
# An end-to-end test whose game died where the test did not check the status:
# the record in the form tests/e2e/lib_e2e.sh writes, and a pass.
passes_with_a_crash_record)
    echo "$kind: zambrello died by SIGSEGV" >"$ZAMBRELLO_CRASH_DIR/crash.fixture" ;;
esac
exit 0
