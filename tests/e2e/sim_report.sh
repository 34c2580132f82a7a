# sim_report.sh -- the simulator's run report: events at script lines, --verbose, --quiet and --json
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
# Level 1: checkpoint 1 at x 70-72, the goal from x 120. Level 2: a wall at
# x 120. Level 3: the goal under the start, no checkpoint.
sim_make_level "$work" 1 -fill lime -draw 'rectangle 70,0 72,119' -fill red -draw 'rectangle 120,0 125,119'
sim_make_level "$work" 2 -fill white -draw 'rectangle 120,0 125,119'
sim_make_level "$work" 3 -fill red -draw 'rectangle 10,40 50,80'
# Lines 5 and 6 run at 300 ms; the wait of line 6 is then in force until the end.
printf '# Off the line.\nforward\nwait 300\n\nforward\nwait 5000\nright\n' >"$work/lines.txt"
printf 'forward\nwait 5000\nbrake\n' >"$work/wall.txt"

# report NAME ARGS...: runs the simulator; "STATUS" then its stdout.
report() {
    local name=$1 status
    shift
    status=$(sim_run "$work" "$E2E_TMP/$name" "$@")
    printf '%s\n%s' "$status" "$(cat "$E2E_TMP/$name.out")"
}

# The probe reaches checkpoint 1 in step 40 and the goal in step 81.
e2e_check_eq "events at the line in force, the result line last" "$(printf '%s\n' 0 \
    "lines.txt:6: 00:00.40 checkpoint 1" \
    "lines.txt:6: 00:00.81 finished" \
    "Finished in 00:00.81 (810 ms)")" "$(report lines 1 lines.txt)"
e2e_check_eq "nothing on stderr" "" "$(cat "$E2E_TMP/lines.err")"

# Against the wall from step 81 on, throttle on: stopped again and again, one
# event; for the last two seconds and more the car has not moved.
e2e_check_eq "a wall hit during a wait, its series and where the car got stuck" "$(printf '%s\n' 2 \
    "wall.txt:2: 00:00.81 wall ahead at (95, 60), speed 1.60; stopped 207 times until 00:03.00" \
    "wall.txt:2: 00:03.00 not finished: the car is at (96, 60), stuck there since 00:00.80" \
    "Not finished after 00:03.00 (0 of 0 checkpoints)")" "$(report wall 2 wall.txt --max-time 3000)"
e2e_check_eq "not stuck after less than two seconds" "$(printf '%s\n' 2 \
    "wall.txt:2: 00:00.81 wall ahead at (95, 60), speed 1.60; stopped 177 times until 00:02.70" \
    "wall.txt:2: 00:02.70 not finished: the car is at (96, 60)" \
    "Not finished after 00:02.70 (0 of 0 checkpoints)")" "$(report wall 2 wall.txt --max-time 2700)"

# No command in the script: the first step finishes on the goal under the start.
printf 'Forward\n' >"$work/none.txt"
e2e_check_eq "an event before any command: no line number" "$(printf '%s\n' 0 \
    "none.txt: 00:00.01 finished" "Finished in 00:00.01 (10 ms)")" "$(report none 3 none.txt)"
e2e_check_eq "the loader's message stays on stderr" "none.txt:1: Error: Invalid command: Forward" \
    "$(cat "$E2E_TMP/none.err")"

e2e_check_eq "--verbose: each command with the car as it found it, before its step's events" "$(printf '%s\n' 0 \
    "lines.txt:2: 00:00.01 runs forward: car at (30, 60), heading 0.0 degrees, speed 0.00" \
    "lines.txt:3: 00:00.01 runs wait 300: car at (30, 60), heading 0.0 degrees, speed 0.00" \
    "lines.txt:5: 00:00.30 runs forward: car at (39, 60), heading 0.0 degrees, speed 0.58" \
    "lines.txt:6: 00:00.30 runs wait 5000: car at (39, 60), heading 0.0 degrees, speed 0.58" \
    "lines.txt:6: 00:00.40 checkpoint 1" \
    "lines.txt:6: 00:00.81 finished" \
    "Finished in 00:00.81 (810 ms)")" "$(report verbose 1 lines.txt --verbose)"

printf 'fly\nforward\n' >"$work/quiet.txt"
e2e_check_eq "--quiet: the result line alone" "$(printf '%s\n' 2 "Not finished after 00:00.50 (1 of 1 checkpoints)")" \
    "$(report quiet 1 quiet.txt --quiet --max-time 500)"
e2e_check_eq "--quiet: the loader's messages stay" "quiet.txt:1: Error: Invalid command: fly" \
    "$(cat "$E2E_TMP/quiet.err")"

# --json: one object, read back with Python's json module. A script line that
# is not UTF-8 still gives valid JSON. These levels have no target times
# (no data/targets.json): "targets" and "target_reached" are null.
printf 'forward\n\xff\xfe\nwait 5000\n' >"$work/json.txt"
json_fields() {
    /usr/bin/python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))
print(sorted(run) == sorted(["script", "level", "finished", "time_ms", "checkpoints", "checkpoint_count",
                             "splits_ms", "wall_stops", "targets", "target_reached", "errors", "events"]))
print(run["script"], run["level"], run["finished"], run["time_ms"], run["checkpoints"], run["checkpoint_count"],
      run["splits_ms"], run["wall_stops"], run["targets"], run["target_reached"])
for error in run["errors"]:
    print(error["line"], ascii(error["message"]))
for event in run["events"]:
    print(event["time_ms"], event["line"], event["kind"], event["x"], event["y"], event["speed"],
          event.get("checkpoint"), event.get("stops"), event.get("until_ms"))
' "$1" 2>&1
}
status=$(sim_run "$work" "$E2E_TMP/json" 1 json.txt --json)
e2e_check_eq "--json, finished: exit status" 0 "$status"
e2e_check_eq "--json, finished: the fields" "$(printf '%s\n' True \
    "json.txt 1 True 810 1 1 [400] 0 None None" \
    "2 'Invalid command: \ufffd\ufffd'" \
    "400 3 checkpoint 46.4 60.0 0.8 1 None None" \
    "810 3 finish 96.42 60.0 1.62 None None None")" "$(json_fields "$E2E_TMP/json.out")"
e2e_check_eq "--json: the loader's messages stay on stderr" "json.txt:2: Error: Invalid command: $(printf '\xff\xfe')" \
    "$(cat "$E2E_TMP/json.err")"
status=$(sim_run "$work" "$E2E_TMP/json" 2 wall.txt --json --max-time 3000)
e2e_check_eq "--json, not finished: exit status" 2 "$status"
e2e_check_eq "--json, not finished: the fields" "$(printf '%s\n' True \
    "wall.txt 2 False None 0 0 [] 207 None None" \
    "810 2 wall 94.8 60.0 1.6 None 207 3000")" "$(json_fields "$E2E_TMP/json.out")"
printf '\n\nFly\n' >"$work/empty.txt"
sim_run "$work" "$E2E_TMP/json" 3 empty.txt --json >/dev/null
e2e_check_eq "--json: an event before any command has a null line" "$(printf '%s\n' True \
    "empty.txt 3 True 10 0 0 [] 0 None None" "3 'Invalid command: Fly'" "10 None finish 30.0 60.0 0.0 None None None")" \
    "$(json_fields "$E2E_TMP/json.out")"

e2e_finish
