# shell_usage.sh -- a wrong command line ends with the usage text and status 1, before any window opens
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"

work=$E2E_TMP/game
e2e_make_fixture "$work"
windows=$E2E_TMP/windows.log
e2e_watch_window_creation "$windows"

usage() {
    printf 'Startup Error: Give the level number as the first parameter and the input script as the second parameter!\n\nExample:\n\t%s 1 script01.txt\n' "$1"
}

# Each case: a label, then the arguments after the program path.
check_refused() {
    local label=$1
    shift
    e2e_run_game "$work" "$E2E_TMP/run" "$@"
    e2e_check_eq "$label: exit status" 1 "$E2E_EXIT_STATUS"
    e2e_check_eq "$label: stderr is the usage text" "$(usage "$E2E_GAME")" "$(cat "$E2E_TMP/run.err")"
    e2e_check_eq "$label: nothing on stdout" "" "$(cat "$E2E_TMP/run.out")"
}

check_refused "no arguments"
check_refused "level number only" 1
check_refused "missing script" 1 no-such-script.txt
check_refused "missing script with a third argument" 1 no-such-script.txt extra
check_refused "script in a missing folder" 1 missing/script.txt
e2e_check_eq "no window was created by a refused start" 0 "$(e2e_windows_created "$windows")"

# The same watcher sees the window of a start that is accepted.
e2e_start_game "$work" "$E2E_TMP/good" 1 script.txt
window=$(e2e_wait_window "$E2E_GAME_PID")
[ -n "$window" ] || e2e_abort "the accepted start opened no window: $(cat "$E2E_TMP/good.err")"
e2e_wait_drawn "$window" "$E2E_TMP/good.png" || e2e_abort "the accepted start drew no frame"
e2e_keys "$window" Escape
e2e_wait_exit "$E2E_GAME_PID"
e2e_check_eq "accepted start: exit status after Escape" 0 "$E2E_EXIT_STATUS"
[ "$(e2e_windows_created "$windows")" -gt 0 ] && e2e_pass "the watcher saw the accepted start's window" ||
    e2e_fail "the window watcher saw no window at all"

e2e_finish
