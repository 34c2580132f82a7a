# level_targets.sh -- every shipped level's four target times: by one rule from a record lap that drives exactly the record
#
# For each levels/levelNN.toml: data/targets.json has the level's times, in
# order, and states make_targets.py's rule; the rule gives gold, silver and
# bronze from the record and the example's time; the best lap
# tools/content/best/levelNN.txt finishes a clean lap in exactly the record
# time, while the example reaches no target. Then the report's target line on
# a shipped level, and on a small level of the test's own, what a damaged
# targets file does to a run.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

src=$E2E_SOURCE_DIR
[ -f "$src/data/targets.json" ] || e2e_abort "no data/targets.json: run tools/content/make_targets.py --search"

# targets_of N EXAMPLE_MS: "BRONZE SILVER GOLD RECORD" of level N in the
# shipped file, then the same as make_targets.py's rule sets them from that
# record and the example's time; "missing" for a level the file does not list.
targets_of() {
    /usr/bin/python3 - "$src" "$1" "$2" <<'EOF'
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tools", "content"))
import make_targets
entry = json.load(open(os.path.join(sys.argv[1], "data", "targets.json")))["levels"].get(str(int(sys.argv[2])))
if entry is None:
    print("missing")
else:
    ruled = make_targets.target_times(entry["record_ms"], int(sys.argv[3]))
    keys = ("bronze_ms", "silver_ms", "gold_ms", "record_ms")
    print(*[entry[key] for key in keys], *[ruled[key] for key in keys])
EOF
}

e2e_check_eq "data/targets.json states make_targets.py's rule" "True" "$(/usr/bin/python3 - "$src" <<'EOF'
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tools", "content"))
import make_targets
print(json.load(open(os.path.join(sys.argv[1], "data", "targets.json")))["rule"] == make_targets.RULE)
EOF
)"

# json_targets FILE: "TARGETS TARGET_REACHED" of the run in a --json output, as Python prints them.
json_targets() {
    /usr/bin/python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))
print(run["targets"], run["target_reached"])' "$1" 2>&1
}

# clock MS: the report's MM:SS.hh.
clock() {
    printf '%02d:%02d.%02d' $(($1 / 60000)) $(($1 / 1000 % 60)) $(($1 / 10 % 100))
}

# The rule itself, on times of our own: gold 2.5 % over the record rounded
# up to a step, bronze a step under the example, silver halfway from gold to
# the example rounded up to a step; an example too close to the record
# leaves no room for the order and is refused.
rule_cases=(
    # record example|bronze silver gold record, or the problem
    "7000 9350|9340 8270 7180 7000"
    "4000 5000|4990 4550 4100 4000"
    "5450 7230|7220 6410 5590 5450"
    "9000 9200|bronze 9190, silver 9220, gold 9230 and record 9000 ms do not fall in that order"
)
for case in "${rule_cases[@]}"; do
    read -r record_ms example_ms <<<"${case%%|*}"
    e2e_check_eq "the rule for record $record_ms and example $example_ms" "${case#*|}" \
        "$(/usr/bin/python3 - "$src" "$record_ms" "$example_ms" <<'EOF'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tools", "content"))
import make_targets
times = make_targets.target_times(int(sys.argv[2]), int(sys.argv[3]))
print(make_targets.rule_problem(times) or " ".join(str(times[key]) for key in ("bronze_ms", "silver_ms", "gold_ms",
                                                                                     "record_ms")))
EOF
)"
done

levels=0
for description in "$src"/levels/level*.toml; do
    [ -e "$description" ] || continue
    levels=$((levels + 1))
    nn=$(basename "$description" .toml)
    nn=${nn#level}
    n=$((10#$nn))
    status=$(sim_run "$src" "$E2E_TMP/example$nn" "$n" "examples/level$nn.txt" --quiet)
    example_ms=$(sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p' "$E2E_TMP/example$nn.out")
    e2e_check_eq "level $n: the example finishes" "0 yes" "$status $([ -n "$example_ms" ] && echo yes)"
    read -r bronze silver gold record ruled_bronze ruled_silver ruled_gold ruled_record \
        <<<"$(targets_of "$n" "${example_ms:-0}")"
    if [ "$bronze" == missing ]; then
        e2e_fail "level $n: no entry in data/targets.json"
        continue
    fi
    if [ "$bronze" -gt "$silver" ] && [ "$silver" -gt "$gold" ] && [ "$gold" -gt "$record" ] && [ "$record" -gt 0 ]
    then
        e2e_pass "level $n: bronze > silver > gold > record > 0"
    else
        e2e_fail "level $n: bronze > silver > gold > record > 0: got $bronze, $silver, $gold, $record"
    fi
    e2e_check_eq "level $n: gold, silver and bronze by the rule from the record and the example" \
        "$ruled_bronze $ruled_silver $ruled_gold $ruled_record" "$bronze $silver $gold $record"
    # Gold 2 to 3 % over the record (3 % and a step of rounding at most).
    if [ $((gold * 100)) -ge $((record * 102)) ] && [ $((gold * 100)) -le $((record * 103 + 1000)) ]; then
        e2e_pass "level $n: gold 2 to 3 % over the record"
    else
        e2e_fail "level $n: gold $gold ms is not 2 to 3 % over the record, $record ms"
    fi

    best=tools/content/best/level$nn.txt
    status=$(sim_run "$src" "$E2E_TMP/best$nn" "$n" "$best")
    e2e_check_eq "level $n: $best finishes, nothing on stderr" "0 []" "$status [$(cat "$E2E_TMP/best$nn.err")]"
    e2e_check_eq "level $n: $best equals the record in exactly the record time, the result last" \
        "$(printf '%s\n' "Target reached: the record ($(clock "$record")), equalled" \
            "Finished in $(clock "$record") ($record ms)")" \
        "$(tail -n2 "$E2E_TMP/best$nn.out")"
    e2e_check_eq "level $n: $best touches no wall" "" "$(grep ' wall ' "$E2E_TMP/best$nn.out")"

    if [ "${example_ms:-0}" -gt "$bronze" ]; then
        e2e_pass "level $n: the example reaches no target"
    else
        e2e_fail "level $n: the example ($example_ms ms) reaches a target (bronze $bronze ms)"
    fi
done
[ "$levels" -ge 5 ] || e2e_fail "only $levels level descriptions in levels/"

# Level 1's best lap started three seconds late finishes three seconds
# after the record and after bronze: the report names none reached and
# bronze to beat. The same run as JSON, and the two ranked, carry the same
# targets. (The first step runs every command up to the first wait, so a
# "wait 3010" on top moves those commands by 300 steps; the first wait,
# 10 ms shorter, moves every later one by 300 steps too.)
read -r bronze silver gold record _ <<<"$(targets_of 1 0)"
awk 'BEGIN { print "wait 3010" }
     /^wait / && !shifted { print "wait " ($2 - 10); shifted = 1; next }
     { print }' "$src/tools/content/best/level01.txt" >"$E2E_TMP/late.txt"
status=$(sim_run "$src" "$E2E_TMP/late" 1 "$E2E_TMP/late.txt")
late_ms=$((record + 3000))
e2e_check_eq "level 1, started late: finishes 3 s after the record, after bronze" \
    "0 Finished in $(clock "$late_ms") ($late_ms ms) yes" \
    "$status $(tail -n1 "$E2E_TMP/late.out") $([ "$late_ms" -gt "$bronze" ] && echo yes)"
e2e_check_eq "level 1, started late: no target reached, bronze next, the result last" \
    "Target reached: none; next to beat: bronze $(clock "$bronze")" "$(tail -n2 "$E2E_TMP/late.out" | head -n1)"
sim_run "$src" "$E2E_TMP/json" 1 tools/content/best/level01.txt --json >/dev/null
e2e_check_eq "level 1 --json: the level's targets and the one reached" \
    "{'bronze_ms': $bronze, 'silver_ms': $silver, 'gold_ms': $gold, 'record_ms': $record} record" \
    "$(json_targets "$E2E_TMP/json.out")"
sim_run "$src" "$E2E_TMP/rank" --rank 1 "$E2E_TMP/late.txt" tools/content/best/level01.txt >/dev/null
e2e_check_eq "level 1 --rank: the target each run reached, after the result" \
    "Place Result Target / 1 $(clock "$record") record / 2 $(clock "$late_ms") -" \
    "$(awk '{ printf "%s%s %s %s", (NR > 1 ? " / " : ""), $1, $2, $3 }' "$E2E_TMP/rank.out")"

# A level of our own, where "forward" finishes in 810 ms: targets set round
# that time, then a targets file that is damaged or cannot be read. A damaged
# file costs the run its targets, with a warning, never the run itself.
work=$E2E_TMP/own
sim_make_level "$work" 1 -fill red -draw 'rectangle 120,0 125,119'
printf 'forward\n' >"$work/forward.txt"
# targets_file BRONZE SILVER GOLD [RECORD]
targets_file() {
    printf '{"levels": {"1": {"bronze_ms": %d, "silver_ms": %d, "gold_ms": %d%s}}}\n' "$1" "$2" "$3" \
        "${4:+, \"record_ms\": $4}" >"$work/data/targets.json"
}
report_cases=(
    # bronze silver gold [record]: the target line
    "900 820 810|Target reached: gold (00:00.81)"
    "900 810 800|Target reached: silver (00:00.81); next to beat: gold 00:00.80"
    "810 800 790|Target reached: bronze (00:00.81); next to beat: silver 00:00.80"
    "800 790 780|Target reached: none; next to beat: bronze 00:00.80"
    "900 820 810 800|Target reached: gold (00:00.81); next to beat: the record 00:00.80"
    "900 830 820 810|Target reached: the record (00:00.81), equalled"
    "900 850 830 820|Target reached: the record (00:00.82), beaten by 0.01 s: a new record, share your script!"
)
for case in "${report_cases[@]}"; do
    read -r -a times <<<"${case%%|*}"
    targets_file "${times[@]}"
    status=$(sim_run "$work" "$E2E_TMP/own" 1 forward.txt)
    e2e_check_eq "own level, targets ${times[*]}: the target line before the result" \
        "$(printf '%s\n' 0 "forward.txt:1: 00:00.81 finished" "${case#*|}" "Finished in 00:00.81 (810 ms)")" \
        "$(printf '%s\n%s' "$status" "$(cat "$E2E_TMP/own.out")")"
done

targets_file 900 850 830 820
sim_run "$work" "$E2E_TMP/record" 1 forward.txt --json >/dev/null
e2e_check_eq "own level --json: the record among the targets, and reached" \
    "{'bronze_ms': 900, 'silver_ms': 850, 'gold_ms': 830, 'record_ms': 820} record" \
    "$(json_targets "$E2E_TMP/record.out")"
sim_run "$work" "$E2E_TMP/record-rank" --rank 1 forward.txt >/dev/null
e2e_check_eq "own level --rank: the record in the Target column" "record" \
    "$(awk 'NR == 2 { print $3 }' "$E2E_TMP/record-rank.out")"

silver_after_bronze='{"levels": {"1": {"bronze_ms": 800, "silver_ms": 900, "gold_ms": 700}}}'
damaged_cases=(
    # what data/targets.json is: the PROBLEM of "data/targets.json: warning: PROBLEM; no target times", if any
    'not JSON|{"levels": |not JSON (an error at byte 12)'
    'silver after bronze|'"$silver_after_bronze"'|level 1: the times must fall from bronze_ms to silver_ms to gold_ms'
    'a folder|DIR|cannot be read: not a regular file'
    'a FIFO without a writer, which must not hang the run|FIFO|cannot be read: not a regular file'
    'past 1 MiB|LARGE|cannot be read: larger than 1 MiB'
    'a number too large for a double|{"rule": 1e400, "levels": {}}|not JSON (number overflow parsing '"'1e400'"')'
    'missing|NONE|'
    'without this level|{"levels": {"2": {"bronze_ms": 800, "silver_ms": 790, "gold_ms": 780}}}|'
)
for case in "${damaged_cases[@]}"; do
    IFS='|' read -r note text problem <<<"$case"
    warning=${problem:+data/targets.json: warning: $problem; no target times}
    rm -rf "$work/data/targets.json"
    case $text in
    DIR) mkdir "$work/data/targets.json" ;;
    FIFO) mkfifo "$work/data/targets.json" ;;
    LARGE) truncate -s $((1024 * 1024 + 1)) "$work/data/targets.json" ;;
    NONE) ;;
    *) printf '%s' "$text" >"$work/data/targets.json" ;;
    esac
    status=$(sim_run "$work" "$E2E_TMP/damaged" 1 forward.txt)
    e2e_check_eq "targets file $note: the run as without targets" \
        "$(printf '%s\n' 0 "forward.txt:1: 00:00.81 finished" "Finished in 00:00.81 (810 ms)")" \
        "$(printf '%s\n%s' "$status" "$(cat "$E2E_TMP/damaged.out")")"
    e2e_check_eq "targets file $note: the warning" "$warning" "$(cat "$E2E_TMP/damaged.err")"
    status=$(sim_run "$work" "$E2E_TMP/damaged" 1 forward.txt --json)
    e2e_check_eq "targets file $note: --json has null targets" "0 None None" \
        "$status $(json_targets "$E2E_TMP/damaged.out")"
done

e2e_finish
