#!/bin/bash
# step_instructions.sh -- instructions per Vehicle::step, its probe included, counted by callgrind
#
#   bash bench/step_instructions.sh BUILD_DIR SOURCE_DIR [STEPS]
#
# Runs zambrello-sim under valgrind's callgrind, collecting only inside
# Vehicle::step and what it calls: the due commands, the motion with its
# cosine and sine, and the level's 16-point probe. Two kinds of driving:
#   races: each shipped level driven to the finish by its example script,
#          straights and corners as a player drives them;
#   wall:  level 1 for STEPS steps (default 60,000, ten minutes) with a script
#          that drives, turns and reverses into the barriers and never finishes,
#          so nearly every step has a contact to report.
# Prints the instructions per step of each. An instruction count does not
# depend on how busy the machine is, unlike a time.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR [STEPS]}" && pwd)
source_dir=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR [STEPS]}" && pwd)
steps=${3:-60000}
work=$(mktemp -d /tmp/zambrello-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT

# count LEVEL SCRIPT [SIMULATOR OPTIONS]: prints "INSTRUCTIONS STEPS" for one run.
count() {
    local level=$1 script=$2 run_ms
    shift 2
    (cd "$source_dir" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        --toggle-collect='Vehicle::step(*' "$build_dir/zambrello-sim" "$level" "$script" "$@") \
        >"$work/sim.out" 2>"$work/valgrind.log" || true
    run_ms=$(sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p; s/^Not finished after \([0-9]*\):\([0-9]*\)\.\([0-9]*\) .*/\1 \2 \3/p' \
        "$work/sim.out" | awk 'NF == 1 { print $1 } NF == 3 { print ($1 * 60 + $2) * 1000 + $3 * 10 }')
    [ -n "$run_ms" ] || { echo "step_instructions: the run failed:" >&2; cat "$work/sim.out" "$work/valgrind.log" >&2; exit 1; }
    echo "$(sed -n 's/^summary: *//p' "$work/callgrind.out") $((run_ms / 10))"
}

races_instructions=0
races_steps=0
for script in "$source_dir"/examples/level[0-9][0-9].txt; do
    level=$(basename "$script" .txt | sed 's/^level0*//')
    read -r instructions level_steps <<<"$(count "$level" "$script")"
    races_instructions=$((races_instructions + instructions))
    races_steps=$((races_steps + level_steps))
done

printf 'forward\nwait 3000\nleft\nwait 2000\nright\nwait 4000\nreverse\nwait 3000\nforward\n' >"$work/wall.txt"
read -r wall_instructions wall_steps <<<"$(count 1 "$work/wall.txt" --max-time $((steps * 10)))"

awk -v ri="$races_instructions" -v rs="$races_steps" -v wi="$wall_instructions" -v ws="$wall_steps" 'BEGIN {
    printf "races (the example scripts, %d steps): %.1f instructions per step\n", rs, ri / rs
    printf "wall (level 1, %d steps, contacts nearly every step): %.1f instructions per step\n", ws, wi / ws
}'
