# shell_close.sh -- the window manager's close request ends the game with status 0,
# also after a flood of mouse motion
source "$(dirname "$0")/lib_e2e.sh" "$@"

work=$E2E_TMP/game
e2e_make_fixture "$work"

# Arguments: a label and the number of mouse motions before the close request.
check_close() {
    local label=$1 motions=$2 window
    e2e_start_game "$work" "$E2E_TMP/run" 1 script.txt
    window=$(e2e_wait_window_title "script.txt - Zambrello")
    [ -n "$window" ] || e2e_abort "$label: no window; stderr: $(cat "$E2E_TMP/run.err")"
    e2e_wait_drawn "$window" "$E2E_TMP/shot.png" || e2e_fail "$label: no frame was drawn"
    if [ "$motions" -gt 0 ]; then
        e2e_mouse_burst "$window" "$motions"
        # Gives the game time to read the flood; it must not hide the request.
        sleep 2
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "$label: the game ended during the mouse motion"
    fi
    e2e_send_close "$window" || e2e_fail "$label: could not send the close request"
    e2e_wait_exit "$E2E_GAME_PID" 20
    e2e_check_eq "$label: exit status" 0 "$E2E_EXIT_STATUS"
    e2e_check_eq "$label: nothing on stderr" "" "$(cat "$E2E_TMP/run.err")"
}

check_close "close request" 0
check_close "close request after 3000 mouse motions" 3000

e2e_finish
