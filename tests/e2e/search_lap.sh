# search_lap.sh -- the lap search on a shipped level: a clean lap that zambrello-sim drives to the very time found, on any number of threads
# shellcheck shell=bash
#
# Cheap settings (two cars of each kind: about a second), since CI must not
# run the real search: tools/content/lap_search.py writes level 1's lap guide,
# runs zambrello-search on one thread and on two, and drives the lap in
# zambrello-sim. The two scripts are the same byte for byte; the simulator
# finishes the lap cleanly in the time the search reported; the script's
# comments name the description's corners; --from writes the lap again the
# same. Then what the search says of a guide it cannot use and of a lap it
# cannot find.
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

src=$E2E_SOURCE_DIR
SEARCH=$E2E_BUILD_DIR/zambrello-search
[ -x "$SEARCH" ] || e2e_abort "no search binary at $SEARCH; build it first"

# search_level N JOBS OUT_PREFIX: lap_search.py on level N, the script on
# OUT_PREFIX.txt, stderr on OUT_PREFIX.err; prints the exit status.
search_level() {
    local status=0
    /usr/bin/python3 "$src/tools/content/lap_search.py" "$1" -j "$2" --search-program "$SEARCH" --sim "$SIM" \
        --root "$src" -- --per-kind 2 >"$3.txt" 2>"$3.err" || status=$?
    echo "$status"
}

status=$(search_level 1 1 "$E2E_TMP/one")
e2e_check_eq "level 1, one thread: a lap found and checked" "0" "$status"
report_form='^level 1: a clean lap in [0-9:.]+ \(([0-9]+) ms\), [0-9]+ commands; [0-9]+ million car steps in '
found_ms=0
if [[ "$(cat "$E2E_TMP/one.err")" =~ $report_form ]]; then
    found_ms=${BASH_REMATCH[1]}
    e2e_pass "level 1: the search says the lap's time, its commands and what it took"
else
    e2e_fail "level 1: the search's report: got [$(cat "$E2E_TMP/one.err")]"
fi
status=$(search_level 1 2 "$E2E_TMP/two")
e2e_check_eq "level 1, two threads: the very same script" "0 same" \
    "$status $(cmp -s "$E2E_TMP/one.txt" "$E2E_TMP/two.txt" && echo same)"

status=$(sim_run "$src" "$E2E_TMP/drive" 1 "$E2E_TMP/one.txt" --json)
e2e_check_eq "zambrello-sim drives the lap cleanly in the time found" "0 $found_ms 0 []" \
    "$status $(/usr/bin/python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))
print(run["time_ms"], run["wall_stops"], run["errors"])' "$E2E_TMP/drive.out" 2>&1)"
e2e_check_eq "the header says how the lap was found, and how to find it again" "yes yes" \
    "$(grep -q '^# Level 1 (Oval): the record lap, the fastest clean lap the lap search' "$E2E_TMP/one.txt" && echo yes) \
$(grep -q -- '--per-kind 2 ' "$E2E_TMP/one.txt" && echo yes)"
e2e_check_eq "the blocks are named by the description's corners, 90 degrees right of radius 130 px" \
    "# Corner 1: 90 degrees right, radius 130 px.|# Corner 2: 90 degrees right, radius 130 px.|# Corner 3: 90 degrees right, radius 130 px.|# Corner 4: 90 degrees right, radius 130 px.|# Off the line." \
    "$(grep -E '^# (Corner|Off)' "$E2E_TMP/one.txt" | sort -u | paste -sd '|')"

# --from writes a lap again as the search with those settings would: the
# search's own lap comes back byte for byte.
/usr/bin/python3 "$src/tools/content/lap_guide.py" 1 --root "$src" --output "$E2E_TMP/guide1.json"
(cd "$src" && e2e_run_program "$SEARCH" 1 --guide "$E2E_TMP/guide1.json" --per-kind 2 --from "$E2E_TMP/one.txt") \
    >"$E2E_TMP/again.txt" 2>"$E2E_TMP/again.err"
e2e_check_eq "--from: the search's lap written again is the same script" "same" \
    "$(cmp -s "$E2E_TMP/one.txt" "$E2E_TMP/again.txt" && echo same)"

# The guide of level 10, whose goal lies just ahead of the start: a barrier
# for each of its four stages, its eight corners numbered in order.
/usr/bin/python3 "$src/tools/content/lap_guide.py" 10 --root "$src" --output "$E2E_TMP/guide10.json"
e2e_check_eq "level 10's guide: 4 barriers, corners 1 to 8" "4 [1, 2, 3, 4, 5, 6, 7, 8]" \
    "$(/usr/bin/python3 -c '
import json, sys
guide = json.load(open(sys.argv[1]))
print(len(guide["barriers"]), [corner["number"] for corner in guide["corners"]])' "$E2E_TMP/guide10.json" 2>&1)"

# search_run ARGS...: zambrello-search in the source folder, stdout and
# stderr in $E2E_TMP/run.out and .err; prints the exit status.
search_run() {
    local status=0
    (cd "$src" && e2e_run_program "$SEARCH" "$@") >"$E2E_TMP/run.out" 2>"$E2E_TMP/run.err" || status=$?
    echo "$status"
}
printf '{"level": 1}' >"$E2E_TMP/bad.json"
cases=(
    # arguments|exit status|the message on stderr
    "1 --guide $E2E_TMP/missing.json|1|File error: Cannot open $E2E_TMP/missing.json"
    "1 --guide $E2E_TMP/bad.json|1|Guide error: $E2E_TMP/bad.json: lap guide: name: missing"
    "1 --guide $E2E_TMP/guide10.json|1|Guide error: level 1: the lap guide has 4 barriers; the level has 2 stages"
    "10 --guide $E2E_TMP/guide10.json --max-time 3000 --per-kind 1|2|level 10: no clean lap within 00:03.00"
    "1 --guide $E2E_TMP/guide1.json --from $src/examples/level02.txt|2|level 1: no clean lap within 02:00.00"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected_status message <<<"$case"
    # shellcheck disable=SC2086
    status=$(search_run $arguments)
    e2e_check_eq "zambrello-search $arguments: status $expected_status, the message, no script" \
        "$expected_status yes 0" \
        "$status $(grep -qF -- "$message" "$E2E_TMP/run.err" && echo yes) $(wc -c <"$E2E_TMP/run.out")"
done

# A search out of memory ends with its message and status 1, not an abort:
# under 200 MB of address space a small search finds its lap, while 100,000
# cars of each kind run out.
if grep -qa __asan_init "$SEARCH"; then
    e2e_pass "out of memory: not tried, the sanitizer's shadow memory takes the address space a limit measures"
else
    status=$(ulimit -v $((200 * 1024)) && search_run 1 --guide "$E2E_TMP/guide1.json" --per-kind 2)
    e2e_check_eq "under the memory limit: a small search finds its lap" 0 "$status"
    status=$(ulimit -v $((200 * 1024)) && search_run 1 --guide "$E2E_TMP/guide1.json" --per-kind 100000)
    e2e_check_eq "out of memory: status 1, the message, no script" "1|Error: Out of memory|0" \
        "$status|$(cat "$E2E_TMP/run.err")|$(wc -c <"$E2E_TMP/run.out")"
fi

e2e_finish
