#!/bin/bash
# step_instructions.sh -- instructions per step of zambrello-sim, counted by callgrind
#
#   bash bench/step_instructions.sh BUILD_DIR SOURCE_DIR [STEPS]
#
# Three kinds of driving:
#   races:  each shipped level driven to the finish by its example script,
#           straights and corners as a player drives them;
#   wall:   level 1 for STEPS steps (default 60,000, ten minutes) with a script
#           that drives, turns and reverses into the barriers and never
#           finishes, so nearly every step has a contact to report;
#   circle: level 1 for STEPS steps, circling at half a pixel per step with
#           full steering clear of every wall, so the heading changes at every
#           step and its cosine and sine are new each time.
# For each, two figures per step:
#   step:  inside Vehicle::step and what it calls (the due commands, the
#          motion with its cosine and sine, the level's 16-point probe);
#   whole: the whole simulator, its loop and the run's bookkeeping included:
#          the instructions of the run less those of the same run stopped
#          after its first step (loading the level and the script), divided
#          by the steps between them.
# An instruction count does not depend on how busy the machine is, unlike a time.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR [STEPS]}" && pwd)
source_dir=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR [STEPS]}" && pwd)
steps=${3:-60000}
work=$(mktemp -d /tmp/zambrello-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT

# instructions [CALLGRIND OPTIONS] -- LEVEL SCRIPT MAX_TIME_MS: prints "INSTRUCTIONS STEPS" for one run.
instructions() {
    local callgrind_options=() run_ms
    while [ "$1" != -- ]; do
        callgrind_options+=("$1")
        shift
    done
    shift
    (cd "$source_dir" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        "${callgrind_options[@]}" "$build_dir/zambrello-sim" "$1" "$2" --max-time "$3") \
        >"$work/sim.out" 2>"$work/valgrind.log" || true
    run_ms=$(sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p; s/^Not finished after \([0-9]*\):\([0-9]*\)\.\([0-9]*\) .*/\1 \2 \3/p' \
        "$work/sim.out" | awk 'NF == 1 { print $1 } NF == 3 { print ($1 * 60 + $2) * 1000 + $3 * 10 }')
    [ -n "$run_ms" ] || { echo "step_instructions: the run failed:" >&2; cat "$work/sim.out" "$work/valgrind.log" >&2; return 1; }
    echo "$(sed -n 's/^summary: *//p' "$work/callgrind.out") $((run_ms / 10))"
}

# count LEVEL SCRIPT MAX_TIME_MS: prints "STEP_INSTRUCTIONS STEPS WHOLE_INSTRUCTIONS
# WHOLE_STEPS": all the steps inside Vehicle::step, and the whole simulator's
# for the steps after the first.
count() {
    local step whole base step_instructions steps
    step=$(instructions --toggle-collect='Vehicle::step(*' -- "$@") || exit 1
    whole=$(instructions -- "$@") || exit 1
    base=$(instructions -- "$1" "$2" 10) || exit 1  # the same run, one step long
    read -r step_instructions steps <<<"$step"
    echo "$step_instructions $steps $((${whole% *} - ${base% *})) $((steps - 1))"
}

# report NAME STEP_INSTRUCTIONS STEPS WHOLE_INSTRUCTIONS WHOLE_STEPS
report() {
    awk -v name="$1" -v si="$2" -v sn="$3" -v wi="$4" -v wn="$5" 'BEGIN {
        printf "%s: step %.1f, whole %.1f instructions per step\n", name, si / sn, wi / wn
    }'
}

# The examples: their steps and instructions added up over the five races.
totals=(0 0 0 0)
for script in "$source_dir"/examples/level[0-9][0-9].txt; do
    level=$(basename "$script" .txt | sed 's/^level0*//')
    counts=$(count "$level" "$script" 600000) || exit 1
    read -ra race <<<"$counts"
    for i in 0 1 2 3; do
        totals[i]=$((totals[i] + race[i]))
    done
done
report "races (the example scripts, ${totals[1]} steps)" "${totals[@]}"

printf 'forward\nwait 3000\nleft\nwait 2000\nright\nwait 4000\nreverse\nwait 3000\nforward\nwait 2000000000\nbrake\n' >"$work/wall.txt"
counts=$(count 1 "$work/wall.txt" $((steps * 10))) || exit 1
read -ra wall <<<"$counts"
report "wall (level 1, $steps steps, contacts nearly every step)" "${wall[@]}"

# Half a pixel per step after 25 steps, straight on to the end of the top
# straight, then full steering right for good: a circle about 57 pixels
# across in the open part of the track's right-hand bend.
printf 'forward\nwait 250\nrelease\nwait 7000\nright\n' >"$work/circle.txt"
counts=$(count 1 "$work/circle.txt" $((steps * 10))) || exit 1
read -ra circle <<<"$counts"
report "circle (level 1, $steps steps, a new heading every step after the first 725)" "${circle[@]}"
