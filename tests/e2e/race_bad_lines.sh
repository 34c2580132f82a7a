# race_bad_lines.sh -- a script with bad lines: each is reported on stderr, at the start and again
# at every space, and the game drives the good lines exactly as it would without them
#
# The bad lines sit between the lines of level 1's example script and add no
# command, so the run must end at the finish time that zambrello-sim reports
# for the clean script, pixel for pixel on the clock.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"

game=$E2E_TMP/game
race_prepare_level1 "$game"
finish_ms=$RACE_FINISH_MS

# After the first "forward": an unknown word, a wait without a number, a wait
# of zero, a keyword in the wrong case, an indented "#" (reported with its blanks).
awk '{ print } /^forward$/ && !done { print "fly away"; print "wait"; print "wait 0"; print "Forward";
       print "  # not a comment"; done = 1 }' "$E2E_SOURCE_DIR/examples/level01.txt" >"$game/route.txt"
messages='Error: Invalid command: fly away
Error: Invalid wait command: wait
Error: Invalid command: wait
Error: Invalid wait command: wait 0
Error: Invalid command: wait 0
Error: Invalid command: Forward
Error: Invalid command:   # not a comment'

race_start "$game"
window=$RACE_WINDOW

race_wait_finished "$window" "$E2E_TMP/finished.png" $((finish_ms / 1000 + 60)) ||
    e2e_abort "the good lines do not reach \"Finished!\""
e2e_pass "the good lines drive the car to \"Finished!\""
e2e_check_eq "the finish time is the clean script's, $finish_ms ms" 0 \
    "$(race_differ "$E2E_TMP/finished.png" "$E2E_TMP/at_finish.ppm" "$RACE_CLOCK")"
e2e_check_eq "each bad line reported once, in order" "$messages" "$(cat "$E2E_TMP/game.err")"

e2e_keys "$window" space
sleep 1
e2e_keys "$window" Escape
e2e_wait_exit "$E2E_GAME_PID"
e2e_check_eq "Escape ends the game with status 0" 0 "$E2E_EXIT_STATUS"
e2e_check_eq "the restart reports the bad lines again" "$messages
$messages" "$(cat "$E2E_TMP/game.err")"
e2e_finish
