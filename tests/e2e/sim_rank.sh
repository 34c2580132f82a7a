# sim_rank.sh -- zambrello-sim --rank: many scripts run on one level and ranked, as a table, JSON or a picture
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
# Level 1: a wall down the left edge, checkpoint 1 at x 70-72, the goal from
# x 120; the car starts at (30, 60) facing right, its probe 1 px clear of the
# wall behind. Level 2, 600x300, for pictures: checkpoint 1 at x 200-202, the
# goal at x 400-405 in the top 120 rows only.
sim_make_level "$work" 1 -fill white -draw 'rectangle 0,0 5,119' -fill lime -draw 'rectangle 70,0 72,119' \
    -fill red -draw 'rectangle 120,0 125,119'
SIM_LEVEL_SIZE=600x300 sim_make_level "$work" 2 -fill lime -draw 'rectangle 200,0 202,299' \
    -fill red -draw 'rectangle 400,0 405,119'
sim_add_font "$work"

# From rest under full throttle the probe reaches checkpoint 1 in the 40th
# step and the goal in the 81st.
printf 'forward\n' >"$work/a.txt"
printf 'fly\nforward\n' >"$work/tie.txt"                      # a bad line, the same time as a.txt
printf 'wait 300\nforward\n' >"$work/late.txt"                # starts at 300 ms
printf 'forward\nwait 500\nreverse\n' >"$work/turn.txt"       # over the checkpoint, then back into the wall
printf 'wait 50\nforward\nwait 500\nreverse\n' >"$work/turn2.txt"  # the same, 40 ms later
printf 'reverse\n' >"$work/back.txt"                          # pinned against the wall from the first step
printf '# stands\nNope\n' >"$work/stand.txt"                  # never moves

# A ranking: finished by time, then unfinished by checkpoints and the time of
# the last one; equal results share a place, listed by path; a script that
# cannot be opened has a row of its own, last, and the status is 1. A run
# pinned against a wall with no command left ends there, as a single run
# does: its wall stops are those until then.
contest=(a.txt missing.txt tie.txt late.txt turn.txt turn2.txt back.txt stand.txt)
status=$(sim_run "$work" "$E2E_TMP/table" --rank 1 "${contest[@]}")
e2e_check_eq "table: status 1 for the script that cannot be opened" 1 "$status"
e2e_check_eq "table" "\
Place  Result       Splits    Wall stops  Script
    1  00:00.81     00:00.40           0  a.txt
    1  00:00.81     00:00.40           0  tie.txt
    3  00:01.10     00:00.69           0  late.txt
    4  DNF 1/1      00:00.40           4  turn.txt
    5  DNF 1/1      00:00.44           4  turn2.txt
    6  DNF 0/1      -                  2  back.txt
    6  DNF 0/1      -                  0  stand.txt
    -  cannot open  -                  -  missing.txt" "$(cat "$E2E_TMP/table.out")"
e2e_check_eq "stderr: each script's messages in the order of the command line" "\
File error: Cannot open missing.txt
tie.txt:1: Error: Invalid command: fly
stand.txt:2: Error: Invalid command: Nope" "$(cat "$E2E_TMP/table.err")"

status=$(sim_run "$work" "$E2E_TMP/all-read" --rank 1 a.txt stand.txt --max-time 2000)
e2e_check_eq "every script read: status 0" 0 "$status"
e2e_check_eq "--max-time applies to every run" "\
Place  Result    Splits    Wall stops  Script
    1  00:00.81  00:00.40           0  a.txt
    2  DNF 0/1   -                  0  stand.txt" "$(cat "$E2E_TMP/all-read.out")"

# --json: the level, the time limit and every run in ranking order, each as
# the single run's JSON gives it (events aside) with its place first; the
# script that could not be opened has no place and says why.
status=$(sim_run "$work" "$E2E_TMP/json" --rank 1 "${contest[@]}" --json)
e2e_check_eq "--json: status" 1 "$status"
e2e_check_eq "--json: stderr as with the table" "$(cat "$E2E_TMP/table.err")" "$(cat "$E2E_TMP/json.err")"
for script in a.txt tie.txt late.txt turn.txt turn2.txt back.txt stand.txt; do
    sim_run "$work" "$E2E_TMP/single-${script%.txt}" 1 "$script" --json >/dev/null
done
e2e_check_eq "--json: each run as its single run" "ok" "$(/usr/bin/python3 -c '
import json, sys
tmp = sys.argv[1]
contest = json.load(open(tmp + "/json.out"))
problems = []
if list(contest) != ["level", "max_time_ms", "runs"] or contest["level"] != 1 or contest["max_time_ms"] != 600000:
    problems.append("top level: %r" % {key: contest[key] for key in contest if key != "runs"})
runs = contest["runs"]
order = [(run["place"], run["script"]) for run in runs]
if order != [(1, "a.txt"), (1, "tie.txt"), (3, "late.txt"), (4, "turn.txt"), (5, "turn2.txt"), (6, "back.txt"),
             (6, "stand.txt"), (None, "missing.txt")]:
    problems.append("order: %r" % order)
for run in runs[:-1]:
    single = json.load(open(tmp + "/single-" + run["script"][:-4] + ".out"))
    del single["events"]
    if list(run) != ["place"] + list(single) or {k: v for k, v in run.items() if k != "place"} != single:
        problems.append("%s: %r, single run %r" % (run["script"], run, single))
if runs[-1] != {"place": None, "script": "missing.txt", "level": 1, "error": "Cannot open missing.txt"}:
    problems.append("missing: %r" % runs[-1])
print("\n".join(problems) or "ok")
' "$E2E_TMP" 2>&1)"

# Twenty scripts of every kind, run one at a time and two at a time: the same
# bytes on stdout and stderr.
for i in $(seq 1 20); do
    case $((i % 4)) in
    0) printf 'wait %d\nforward\n' $((i * 10)) ;;
    1) printf 'forward\nwait %d\nreverse\nbad %d\n' $((i * 40 + 300)) "$i" ;;
    2) printf 'forward\nwait %d\nright\nwait 200\nBrake\nleft\n' $((i * 30)) ;;
    3) printf 'wait %d\n' $((i * 1000)) ;;
    esac >"$work/many$i.txt"
done
# The command line's order: the glob's, then missing.txt.
expected_messages=$(cd "$work" && for script in many*.txt; do
    i=${script//[^0-9]/}
    case $((i % 4)) in
    1) echo "$script:4: Error: Invalid command: bad $i" ;;
    2) echo "$script:5: Error: Invalid command: Brake" ;;
    esac
done; echo "File error: Cannot open missing.txt")
for threads in 1 2; do
    status=$(cd "$work" && sim_run "$work" "$E2E_TMP/j$threads" --rank 1 many*.txt missing.txt -j "$threads")
    e2e_check_eq "-j $threads: status" 1 "$status"
    e2e_check_eq "-j $threads: the messages in the order of the command line" "$expected_messages" \
        "$(cat "$E2E_TMP/j$threads.err")"
done
e2e_check_eq "-j 1 and -j 2: the same table, byte for byte" "$(md5sum <"$E2E_TMP/j1.out")" \
    "$(md5sum <"$E2E_TMP/j2.out")"
e2e_check_eq "-j 1 and -j 2: the same messages, byte for byte" "$(md5sum <"$E2E_TMP/j1.err")" \
    "$(md5sum <"$E2E_TMP/j2.err")"
e2e_check_eq "-j: every script ranked" 21 "$(($(wc -l <"$E2E_TMP/j1.out") - 1))"
e2e_check_eq "-j: finished, not finished and unread scripts all there" "13 7 1" \
    "$(awk 'NR > 1 { if ($2 == "DNF") dnf++; else if ($2 == "cannot") unread++; else finished++ }
            END { print finished + 0, dnf + 0, unread + 0 }' "$E2E_TMP/j1.out")"

# --picture: the best runs over the level, each in its colour (red for the
# winner, blue for the second), with a legend in the bottom-left corner;
# --grid lies under them.
printf 'forward\nwait 1200\nright\nwait 900\nstraight\n' >"$work/turner.txt"
status=$(sim_run "$work" "$E2E_TMP/picture" --rank 2 turner.txt a.txt missing.txt --max-time 5000 \
    --picture rank.png --grid)
e2e_check_eq "picture: status" 1 "$status"
e2e_check_eq "picture: the table is printed too" "\
Place  Result       Splits    Wall stops  Script
    1  00:01.86     00:01.21           0  a.txt
    2  DNF 1/1      00:01.21           0  turner.txt
    -  cannot open  -                  -  missing.txt" "$(cat "$E2E_TMP/picture.out")"
e2e_check_eq "picture: a PNG of the level's size" "PNG 600x300" \
    "$(/usr/bin/identify -format '%m %wx%h' "$work/rank.png" 2>&1)"
# colour_count LEFT TOP RIGHT BOTTOM R,G,B: how many pixels in the box have the colour.
colour_count() {
    /usr/bin/python3 -c '
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
left, top, right, bottom = map(int, sys.argv[2:6])
colour = tuple(map(int, sys.argv[6].split(",")))
print(sum(1 for x in range(left, right) for y in range(top, bottom) if picture.getpixel((x, y)) == colour))
' "$work/rank.png" "$@"
}
red=255,64,64
blue=64,160,255
[ "$(colour_count 40 50 380 70 $red)" -ge 300 ] && e2e_pass "picture: the winner's path, red, along y 60" ||
    e2e_fail "picture: the winner's path: $(colour_count 40 50 380 70 $red) red pixels"
e2e_check_eq "picture: the winner on top where the paths run together" 0 "$(colour_count 40 55 150 65 $blue)"
[ "$(colour_count 250 100 400 240 $blue)" -ge 100 ] && e2e_pass "picture: the second's path, blue, turning down" ||
    e2e_fail "picture: the second's path: $(colour_count 250 100 400 240 $blue) blue pixels"
e2e_check_eq "picture: no red where only the second drove" 0 "$(colour_count 250 100 400 240 $red)"
e2e_check_eq "picture: a chequered square where the winner finished" "255,255,255" \
    "$(e2e_pixel "$work/rank.png" 370 53)"
legend_top=$((300 - 2 * 20 - 8))
[ "$(colour_count 0 "$legend_top" 24 $((legend_top + 24)) $red)" -ge 50 ] &&
    [ "$(colour_count 0 $((legend_top + 20)) 24 300 $blue)" -ge 50 ] &&
    e2e_pass "legend: a red bar on the first line, a blue one on the second" ||
    e2e_fail "legend bars: $(colour_count 0 "$legend_top" 24 300 $red) red," \
        "$(colour_count 0 "$legend_top" 24 300 $blue) blue"
[ "$(colour_count 24 "$legend_top" 200 300 255,255,255)" -ge 100 ] && e2e_pass "legend: white text beside the bars" ||
    e2e_fail "legend text: $(colour_count 24 "$legend_top" 200 300 255,255,255) white pixels"
grey=$(e2e_pixel "$work/data/level02image.jpg" 30 200)
e2e_check_eq "picture: the level outside the legend" "$grey" "$(e2e_pixel "$work/rank.png" 590 290)"
grid=$(e2e_pixel "$work/rank.png" 150 20)
[ "${grid%%,*}" -gt "${grey%%,*}" ] && e2e_pass "--grid: a light line at x 150" ||
    e2e_fail "--grid: x 150 is $grid, the level $grey"

# A picture file that cannot be created fails before any run.
status=$(sim_run "$work" "$E2E_TMP/bad-picture" --rank 2 a.txt --picture missing/rank.png)
e2e_check_eq "picture cannot be created: status and message" "1 File error: Cannot create missing/rank.png" \
    "$status $(cat "$E2E_TMP/bad-picture.err")"
e2e_check_eq "picture cannot be created: nothing on stdout" "" "$(cat "$E2E_TMP/bad-picture.out")"

# A level that cannot be loaded ends with the game's message, as a single run does.
status=$(sim_run "$work" "$E2E_TMP/no-level" --rank 7 a.txt tie.txt)
e2e_check_eq "missing level: status and message" "1 Error: Cannot load image: data/level07image.jpg" \
    "$status $(cat "$E2E_TMP/no-level.err")"
e2e_check_eq "missing level: nothing on stdout" "" "$(cat "$E2E_TMP/no-level.out")"

# The command line: what goes with --rank and what does not.
check_usage_error() {
    local label=$1 expected=$2 status
    shift 2
    status=$(sim_run "$work" "$E2E_TMP/usage" "$@")
    e2e_check_eq "$label" "1 $SIM: $expected" "$status $(head -n1 "$E2E_TMP/usage.err")"
    grep -q "^       $SIM --rank LEVEL SCRIPT\.\.\. " "$E2E_TMP/usage.err" && e2e_pass "$label: the usage follows" ||
        e2e_fail "$label: no usage: $(cat "$E2E_TMP/usage.err")"
}
check_usage_error "two scripts without --rank" "The following argument was not expected: tie.txt" 1 a.txt tie.txt
check_usage_error "--rank without a script" "SCRIPT is required" --rank 1
check_usage_error "-j without --rank" "-j requires --rank" 1 a.txt -j 2
for bad in 0 257 two -1; do
    check_usage_error "-j $bad" "-j: N must be a whole number from 1 to 256" --rank 1 a.txt -j "$bad"
done
check_usage_error "--rank and --trace" "--trace excludes --rank" --rank 1 a.txt --trace t.csv
check_usage_error "--rank and --quiet" "--quiet excludes --rank" --rank 1 a.txt --quiet
check_usage_error "--rank and --verbose" "--verbose excludes --rank" --rank 1 a.txt --verbose
check_usage_error "--rank and --check" "--rank excludes --check" --check 1 --rank

# Scripts the ranking cannot read: a FIFO without a writer (it must not
# hang), an endless device, a file past 16 MiB, a missing one. Each is a row
# that says why, after every run, with the game's message on stderr, and the
# status is 1. A path with a newline or a control character stays on its row,
# escaped.
mkfifo "$work/fifo.txt"
truncate -s $((16 * 1024 * 1024 + 1)) "$work/huge.txt"
cp "$work/a.txt" "$work/new"$'\n'"line.txt"
escape=$'\e'
refused=(a.txt fifo.txt /dev/zero huge.txt "new"$'\n'"line.txt" "esc${escape}[31m.txt")
status=$(sim_run "$work" "$E2E_TMP/refused" --rank 1 "${refused[@]}" -j 2)
e2e_check_eq "refused scripts: status 1" 1 "$status"
e2e_check_eq "refused scripts: a row each that says why" "\
Place  Result                            Splits    Wall stops  Script
    1  00:00.81                          00:00.40           0  a.txt
    1  00:00.81                          00:00.40           0  new\\nline.txt
    -  cannot open (not a regular file)  -                  -  /dev/zero
    -  cannot open                       -                  -  esc\\x1b[31m.txt
    -  cannot open (not a regular file)  -                  -  fifo.txt
    -  cannot open (larger than 16 MiB)  -                  -  huge.txt" "$(cat "$E2E_TMP/refused.out")"
e2e_check_eq "refused scripts: the messages in the order of the command line" "\
File error: Cannot open fifo.txt (not a regular file)
File error: Cannot open /dev/zero (not a regular file)
File error: Cannot open huge.txt (larger than 16 MiB)
File error: Cannot open esc${escape}[31m.txt" "$(cat "$E2E_TMP/refused.err")"
sim_run "$work" "$E2E_TMP/refused-json" --rank 1 "${refused[@]}" --json >/dev/null
e2e_check_eq "refused scripts: --json says why" "\
Cannot open /dev/zero (not a regular file)
Cannot open esc${escape}[31m.txt
Cannot open fifo.txt (not a regular file)
Cannot open huge.txt (larger than 16 MiB)" \
    "$(/usr/bin/python3 -c '
import json, sys
print("\n".join(run["error"] for run in json.load(open(sys.argv[1]))["runs"] if "error" in run))' "$E2E_TMP/refused-json.out" 2>&1)"
rm "$work/fifo.txt" "$work/huge.txt" "$work/new"$'\n'"line.txt"

e2e_finish
