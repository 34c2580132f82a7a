# race_finish.sh -- level 1 driven by its example script to "Finished!", the clock at the
# simulator's finish time, then space: the car back at the start and "Finished!" gone
#
# The clock is checked against a frame that the game's own race screen draws
# for the finish time that zambrello-sim reports (tests/e2e/race_frame_shot.cpp),
# pixel for pixel; the same frame drawn 10 ms earlier must differ, so the check
# can tell one hundredth from the next.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"

game=$E2E_TMP/game
race_prepare_level1 "$game"
finish_ms=$RACE_FINISH_MS
race_reference "$game" route.txt $((finish_ms - 10)) "$E2E_TMP/before_finish.ppm"
[ "$(race_differ "$E2E_TMP/at_finish.ppm" "$E2E_TMP/before_finish.ppm" "$RACE_CLOCK")" -gt 0 ] ||
    e2e_abort "the clock region does not show the hundredths"

race_start "$game"
window=$RACE_WINDOW

if race_wait_finished "$window" "$E2E_TMP/finished.png" $((finish_ms / 1000 + 60)); then
    e2e_pass "\"Finished!\" shows in light green"
else
    e2e_abort "no \"Finished!\" within $((finish_ms / 1000 + 60)) s of the start"
fi
e2e_check_eq "the clock shows the simulator's finish time, $finish_ms ms" 0 \
    "$(race_differ "$E2E_TMP/finished.png" "$E2E_TMP/at_finish.ppm" "$RACE_CLOCK")"
e2e_check_eq "no destination once finished" 0 "$(race_red_pixels "$E2E_TMP/finished.png")"

sleep 1.5
e2e_screenshot "$window" "$E2E_TMP/later.png"
e2e_check_eq "the clock stands still after the finish" 0 \
    "$(race_differ "$E2E_TMP/later.png" "$E2E_TMP/at_finish.ppm" "$RACE_CLOCK")"

# A script that holds the car at the start, so the restarted car can be
# compared with the reference frame's car standing there.
printf 'wait 600000\nforward\n' >"$game/route.txt"
e2e_keys "$window" space
sleep 1
e2e_screenshot "$window" "$E2E_TMP/restarted.png"
e2e_check_eq "\"Finished!\" is gone after space" 0 "$(race_green_pixels "$E2E_TMP/restarted.png")"
red=$(race_red_pixels "$E2E_TMP/restarted.png")
[ "$red" -ge 20 ] && e2e_pass "the destination shows again" ||
    e2e_fail "the destination shows again: $red light red pixels"
e2e_check_eq "the car stands at the start, the rest of the frame as drawn for a new run" 0 \
    "$(race_differ "$E2E_TMP/restarted.png" "$E2E_TMP/at_finish.ppm" "0 0 800 600" "$RACE_CLOCK" "$RACE_TITLE")"
[ "$(race_differ "$E2E_TMP/restarted.png" "$E2E_TMP/at_finish.ppm" "$RACE_CLOCK")" -gt 0 ] &&
    e2e_pass "the clock runs again" || e2e_fail "the clock still shows the finish time after space"

e2e_keys "$window" Escape
e2e_wait_exit "$E2E_GAME_PID"
e2e_check_eq "Escape ends the game with status 0" 0 "$E2E_EXIT_STATUS"
e2e_check_eq "nothing on stderr" "" "$(cat "$E2E_TMP/game.err")"
e2e_finish
