# shell_close.sh -- the window manager's close request ends the game with status 0, also after a
# flood of mouse motion, while a warning box holds the game up, and after the game was stopped
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"

work=$E2E_TMP/game
e2e_make_fixture "$work"

# The game must end by itself, with no second request, this soon after the
# request can first be read.
close_limit_s=2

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
        e2e_running "$E2E_GAME_PID" || e2e_fail "$label: the game ended during the mouse motion"
    fi
    e2e_send_close "$window" || e2e_fail "$label: could not send the close request"
    e2e_wait_exit "$E2E_GAME_PID" 20
    e2e_check_eq "$label: exit status" 0 "$E2E_EXIT_STATUS"
    e2e_check_eq "$label: nothing on stderr" "" "$(cat "$E2E_TMP/run.err")"
}

check_close "close request" 0
check_close "close request after 3000 mouse motions" 3000

# While a warning box is open the game reads no events, so the motions and
# the request all arrive in the first pass after it closes. The stand-in box
# stays open until the test lets it go.
box_bin=$E2E_TMP/box-bin
mkdir -p "$box_bin"
cat >"$box_bin/zenity" <<STANDIN
#!/bin/sh
: >"$E2E_TMP/box-open"
while [ ! -e "$E2E_TMP/box-release" ] && kill -0 \$PPID 2>/dev/null; do /bin/sleep 0.05; done
STANDIN
chmod +x "$box_bin/zenity"
printf 'forward\nfly away\nwait 1000\nbrake\n' >"$work/bad_line.txt"

label="close request while a warning box is open, after 300 mouse motions"
rm -f "$E2E_TMP/box-open" "$E2E_TMP/box-release"
PATH=$box_bin ZAMBRELLO_NO_DIALOG=0 e2e_start_game "$work" "$E2E_TMP/box" 1 bad_line.txt
window=$(e2e_wait_window_title "bad_line.txt - Zambrello")
[ -n "$window" ] || e2e_abort "$label: no window; stderr: $(cat "$E2E_TMP/box.err")"
for _ in $(seq 100); do
    [ -e "$E2E_TMP/box-open" ] || e2e_game_ended && break
    sleep 0.1
done
[ -e "$E2E_TMP/box-open" ] || e2e_abort "$label: the warning box did not open"
e2e_mouse_burst "$window" 300
e2e_send_close "$window" || e2e_fail "$label: could not send the close request"
: >"$E2E_TMP/box-release"
e2e_wait_exit "$E2E_GAME_PID" "$close_limit_s"
e2e_check_eq "$label: exit status" 0 "$E2E_EXIT_STATUS"
e2e_check_eq "$label: the bad line on stderr" "Error: Invalid command: fly away" "$(cat "$E2E_TMP/box.err")"

label="close request while the game is stopped, after 400 mouse motions"
e2e_start_game "$work" "$E2E_TMP/stall" 1 script.txt
window=$(e2e_wait_window_title "script.txt - Zambrello")
[ -n "$window" ] || e2e_abort "$label: no window; stderr: $(cat "$E2E_TMP/stall.err")"
e2e_wait_drawn "$window" "$E2E_TMP/shot.png" || e2e_fail "$label: no frame was drawn"
kill -STOP "$E2E_GAME_PID"
e2e_mouse_burst "$window" 400
e2e_send_close "$window" || e2e_fail "$label: could not send the close request"
kill -CONT "$E2E_GAME_PID"
e2e_wait_exit "$E2E_GAME_PID" "$close_limit_s"
e2e_check_eq "$label: exit status" 0 "$E2E_EXIT_STATUS"
e2e_check_eq "$label: nothing on stderr" "" "$(cat "$E2E_TMP/stall.err")"

e2e_finish
