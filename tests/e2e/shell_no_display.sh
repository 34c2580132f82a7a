# shell_no_display.sh -- with no display to show the window on, the game and tools/play.sh say so and end with status 1
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"

work=$E2E_TMP/game
e2e_make_fixture "$work"
unreachable=":$((${DISPLAY#:} + 1000))"
[ ! -e "/tmp/.X11-unix/X${unreachable#:}" ] || e2e_abort "display $unreachable unexpectedly exists"

# Each case: a label and the DISPLAY value ("-" for none).
for case in "no DISPLAY:-" "unreachable display:$unreachable"; do
    label=${case%%:*}
    value=${case#*:}
    if [ "$value" == - ]; then
        (unset DISPLAY && e2e_run_game "$work" "$E2E_TMP/run" 1 script.txt && echo "$E2E_EXIT_STATUS" >"$E2E_TMP/status")
    else
        (DISPLAY=$value && e2e_run_game "$work" "$E2E_TMP/run" 1 script.txt && echo "$E2E_EXIT_STATUS" >"$E2E_TMP/status")
    fi
    e2e_check_eq "$label: exit status" 1 "$(cat "$E2E_TMP/status")"
    # SDL's own libraries may add lines of theirs before it.
    e2e_check_eq "$label: the SDL set-up message ends stderr" "Unable to init SDL: no display to open the window on" \
        "$(tail -n1 "$E2E_TMP/run.err")"
done

status=0
env -u DISPLAY bash "$E2E_SOURCE_DIR/tools/play.sh" >"$E2E_TMP/play.out" 2>"$E2E_TMP/play.err" || status=$?
e2e_check_eq "play.sh without a display: exit status" 1 "$status"
grep -q 'there is no display' "$E2E_TMP/play.err" && e2e_pass "play.sh says there is no display" ||
    e2e_fail "play.sh did not say there is no display: $(cat "$E2E_TMP/play.err")"

e2e_finish
