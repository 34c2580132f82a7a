# sim_runs.sh -- the headless simulator drives a script to the finish, or reports how far it got
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
# Level 1: checkpoint 1 at x 70-72, the goal from x 120. Level 2: the
# checkpoint behind the start, out of reach. Level 3: a wall at x 120.
sim_make_level "$work" 1 -fill lime -draw 'rectangle 70,0 72,119' -fill red -draw 'rectangle 120,0 125,119'
sim_make_level "$work" 2 -fill lime -draw 'rectangle 2,0 4,119' -fill red -draw 'rectangle 120,0 125,119'
sim_make_level "$work" 3 -fill white -draw 'rectangle 120,0 125,119'
printf 'forward\n' >"$work/forward.txt"

# From rest the car gains 0.02 px per step, so after n steps it has moved
# 0.01 n (n + 1) px; the probe 24 px ahead reaches the goal 90 px away
# (66 px of travel) in step 81, at 810 ms.
status=$(sim_run "$work" "$E2E_TMP/finish" 1 forward.txt --trace trace.csv)
e2e_check_eq "finish: exit status" 0 "$status"
e2e_check_eq "finish: last line" "Finished in 00:00.81 (810 ms)" "$(tail -n1 "$E2E_TMP/finish.out")"
e2e_check_eq "finish: nothing on stderr" "" "$(cat "$E2E_TMP/finish.err")"
e2e_check_eq "finish: the run's events before the result" "$(printf '%s\n' "forward.txt:1: 00:00.40 checkpoint 1" \
    "forward.txt:1: 00:00.81 finished" "Finished in 00:00.81 (810 ms)")" "$(cat "$E2E_TMP/finish.out")"

# The trace: a header, then one row per step, after the step.
trace=$work/trace.csv
e2e_check_eq "trace: header" "time,x,y,heading,speed,checkpoints,finished" "$(head -n1 "$trace")"
e2e_check_eq "trace: one row per step" 81 "$(($(wc -l <"$trace") - 1))"
e2e_check_eq "trace: first step" "10,30.0200005,60,0,0.0199999996,0,0" "$(sed -n 2p "$trace")"
e2e_check_eq "trace: times go up by 10 ms, seven fields a row" "" \
    "$(awk -F, 'NR > 1 && ($1 != (NR - 1) * 10 || NF != 7) {print NR}' "$trace")"
e2e_check_eq "trace: checkpoint passed before the goal" "1,1" "$(tail -n1 "$trace" | cut -d, -f6,7)"
e2e_check_eq "trace: finished only in the last row" 1 "$(cut -d, -f7 "$trace" | grep -c '^1$')"

# Level numbers are read like the game's: " 1" and "01" are level 1.
for level in 01 " 1" "1st"; do
    status=$(sim_run "$work" "$E2E_TMP/number" "$level" forward.txt)
    e2e_check_eq "level argument [$level]" "0 Finished in 00:00.81 (810 ms)" "$status $(tail -n1 "$E2E_TMP/number.out")"
done

status=$(sim_run "$work" "$E2E_TMP/short" 1 forward.txt --max-time 800)
e2e_check_eq "one step short: exit status" 2 "$status"
e2e_check_eq "one step short: last line" "Not finished after 00:00.80 (1 of 1 checkpoints)" \
    "$(tail -n1 "$E2E_TMP/short.out")"

status=$(sim_run "$work" "$E2E_TMP/exact" 1 forward.txt --max-time 810)
e2e_check_eq "max time on the finishing step" "0 Finished in 00:00.81 (810 ms)" \
    "$status $(tail -n1 "$E2E_TMP/exact.out")"

status=$(sim_run "$work" "$E2E_TMP/behind" 2 forward.txt --max-time 1000)
e2e_check_eq "checkpoint missed: exit status" 2 "$status"
e2e_check_eq "checkpoint missed: last line" "Not finished after 00:01.00 (0 of 1 checkpoints)" \
    "$(tail -n1 "$E2E_TMP/behind.out")"

status=$(sim_run "$work" "$E2E_TMP/zero" 2 forward.txt --max-time 0)
e2e_check_eq "no step at all" "2 Not finished after 00:00.00 (0 of 1 checkpoints)" \
    "$status $(tail -n1 "$E2E_TMP/zero.out")"

# Pinned against the wall with no command left: the run ends there and says
# so, rather than count stops for ten minutes; the trace ends with it.
status=$(sim_run "$work" "$E2E_TMP/pinned" 3 forward.txt --trace pinned.csv)
e2e_check_eq "pinned, no command left: the report" "$(printf '%s\n' 2 \
    "forward.txt:1: 00:00.81 wall ahead at (95, 60), speed 1.60; stopped 5 times until 00:00.98" \
    "forward.txt:1: 00:00.98 not finished: pinned against the wall at (96, 60) since 00:00.81, no command left" \
    "Not finished after 00:00.98 (0 of 0 checkpoints)")" "$(printf '%s\n%s' "$status" "$(cat "$E2E_TMP/pinned.out")")"
e2e_check_eq "pinned, no command left: 98 steps traced" 99 "$(wc -l <"$work/pinned.csv")"

# Against the wall for the whole default ten minutes, a command still to come.
printf 'forward\nwait 700000\nbrake\n' >"$work/pressing.txt"
status=$(sim_run "$work" "$E2E_TMP/wall" 3 pressing.txt --trace wall.csv)
e2e_check_eq "wall: exit status" 2 "$status"
e2e_check_eq "wall: last line" "Not finished after 10:00.00 (0 of 0 checkpoints)" "$(tail -n1 "$E2E_TMP/wall.out")"
e2e_check_eq "wall: ten minutes against it are one event" 3 "$(wc -l <"$E2E_TMP/wall.out")"
e2e_check_eq "wall: the last stop" "; stopped 59907 times until 10:00.00" \
    "$(head -n1 "$E2E_TMP/wall.out" | sed 's/^[^;]*//')"
e2e_check_eq "wall: 60000 steps traced" 60001 "$(wc -l <"$work/wall.csv")"
e2e_check_eq "wall: the car never gets its probe past the wall" "" \
    "$(awk -F, 'NR > 1 && $2 + 24 >= 120 {print NR; exit}' "$work/wall.csv")"

# A trace that replaces a file takes its place whole: through a link the
# link's file is replaced and the link stays, with the file's mode; no other
# file is left. A trace to a device is written in place.
mkdir "$work/traces"
printf 'old\n' >"$work/traces/kept.csv"
chmod 640 "$work/traces/kept.csv"
ln -s kept.csv "$work/traces/link.csv"
status=$(sim_run "$work" "$E2E_TMP/relink" 1 forward.txt --trace traces/link.csv)
trace_files=$(find "$work/traces" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
e2e_check_eq "trace through a link: status, the link, the file's mode, the files" \
    "0 kept.csv 640 kept.csv link.csv" \
    "$status $(readlink "$work/traces/link.csv") $(stat -c %a "$work/traces/kept.csv") ${trace_files% }"
e2e_check_eq "trace through a link: the whole trace in the file" "$(cat "$trace")" "$(cat "$work/traces/kept.csv")"
stdout_trace=$(cd "$work" && {
    env -u DISPLAY timeout 120 "$SIM" 1 forward.txt --trace /dev/stdout --quiet
    e2e_note_status "$(basename "$SIM")" $?
} | cat)
e2e_check_eq "trace to /dev/stdout, a pipe: written in place, before the result" \
    "$(printf '%s\nFinished in 00:00.81 (810 ms)' "$(cat "$trace")")" "$stdout_trace"

# Bad lines get the game's messages with the script's name and line number in
# front, and the run goes on.
printf 'fly\nwait 0\nforward\n' >"$work/bad.txt"
status=$(sim_run "$work" "$E2E_TMP/bad" 1 bad.txt)
e2e_check_eq "bad lines: run still finishes" "0 Finished in 00:00.81 (810 ms)" "$status $(tail -n1 "$E2E_TMP/bad.out")"
e2e_check_eq "bad lines: messages on stderr" \
    "$(printf 'bad.txt:1: Error: Invalid command: fly\nbad.txt:2: Error: Invalid wait command: wait 0\nbad.txt:2: Error: Invalid command: wait 0')" \
    "$(cat "$E2E_TMP/bad.err")"

e2e_finish
