# sim_check.sh -- zambrello-sim --check: a level's report, one warning per kind of fault, the shipped levels
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/check
# The clean level: walls along the top and bottom, the start at (30, 60) with
# the marker behind it, checkpoint 1 (x 60-67) and the goal (x 120-127).
walls=(-fill white -draw 'rectangle 0,0 159,1' -draw 'rectangle 0,118 159,119')
start=(-fill blue -draw 'point 30,60')
marker=(-fill magenta -draw 'point 20,60')
checkpoint=(-fill lime -draw 'rectangle 60,2 67,117')
goal=(-fill red -draw 'rectangle 120,2 127,117')

# check_level LABEL EXPECTED_STATUS EXPECTED_STDERR DRAW...: makes level 1 and checks it.
check_level() {
    local label=$1 expected_status=$2 expected_err=$3 status
    shift 3
    rm -rf "$work"
    sim_make_bare_level "$work" 1 "$@"
    status=$(sim_run "$work" "$E2E_TMP/check" --check 1)
    e2e_check_eq "$label: exit status" "$expected_status" "$status"
    e2e_check_eq "$label: warnings" "$expected_err" "$(cat "$E2E_TMP/check.err")"
}

check_level "clean" 0 "" "${walls[@]}" "${start[@]}" "${marker[@]}" "${checkpoint[@]}" "${goal[@]}"
e2e_check_eq "clean: the report" "$(printf '%s\n' "Level 1: 160x120" \
    "Start point: (30, 60), facing right (0.0 degrees)" "Checkpoints: 1" "Goal: yes" "No problems found")" \
    "$(cat "$E2E_TMP/check.out")"

w="data/level01mask.png: warning:"
check_level "no start" 2 "$w no start point (blue pixel): the car starts at (0, 0)" \
    "${walls[@]}" "${marker[@]}" "${checkpoint[@]}" "${goal[@]}"
e2e_check_eq "no start: the report" "$(printf '%s\n' "Level 1: 160x120" "Start point: none" \
    "Checkpoints: 1" "Goal: yes" "1 warning")" "$(cat "$E2E_TMP/check.out")"
check_level "no marker" 2 "$w no heading marker (magenta pixel): the start heading is measured from (0, 0)" \
    "${walls[@]}" "${start[@]}" "${checkpoint[@]}" "${goal[@]}"
e2e_check_eq "no marker: the way the car faces is unknown" \
    "Start point: (30, 60), facing unknown (no heading marker)" "$(grep Start "$E2E_TMP/check.out")"
check_level "two start pixels" 2 "$w 2 start points (blue pixels): the car starts at the last one, (40, 70)" \
    "${walls[@]}" "${start[@]}" -draw 'point 40,70' "${marker[@]}" "${checkpoint[@]}" "${goal[@]}"
check_level "two marker pixels" 2 "$w 2 heading markers (magenta pixels): the last one, (30, 70), sets the heading" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" -draw 'point 30,70' "${checkpoint[@]}" "${goal[@]}"
e2e_check_eq "two marker pixels: the last one sets the heading" "Start point: (30, 60), facing up (-90.0 degrees)" \
    "$(grep Start "$E2E_TMP/check.out")"
# The way the car faces, in words, for a marker on each side of the start.
for case in "40,60|left (180.0" "30,50|down (90.0" "20,70|up-right (-45.0" "40,50|down-left (135.0"; do
    check_level "marker at (${case%%|*})" 0 "" "${walls[@]}" "${start[@]}" -fill magenta -draw "point ${case%%|*}" \
        "${checkpoint[@]}" "${goal[@]}"
    e2e_check_eq "marker at (${case%%|*}): the car faces" "Start point: (30, 60), facing ${case#*|} degrees)" \
        "$(grep Start "$E2E_TMP/check.out")"
done
check_level "no goal" 2 "$w no goal (red pixels): the run can never finish" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" "${checkpoint[@]}"
e2e_check_eq "no goal: the report says so" "Goal: no" "$(grep Goal "$E2E_TMP/check.out")"
check_level "checkpoint 2 without 1" 2 \
    "$w checkpoint 1 (green) is missing but checkpoint 2 (cyan) is there: the run can never finish" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" -fill cyan -draw 'rectangle 60,2 67,117' "${goal[@]}"
check_level "checkpoint 3 without 2" 2 \
    "$w checkpoint 2 (cyan) is missing but checkpoint 3 (yellow) is there: the run can never finish" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" "${checkpoint[@]}" -fill yellow -draw 'rectangle 90,2 97,117' \
    "${goal[@]}"
check_level "wall within the probe radius of the start" 2 \
    "$w the probe circle at the start point (30, 60) touches a wall: wall pixel (13, 43) is 22.6 px away, the probe reaches 24 px" \
    "${walls[@]}" -draw 'point 13,43' "${start[@]}" "${marker[@]}" "${checkpoint[@]}" "${goal[@]}"
check_level "thin checkpoint" 2 \
    "$w checkpoint 1 (green) band at (60, 2)-(62, 117) is 3.0 px thick: a car at full speed can jump over it; make it at least 6 px" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" -fill lime -draw 'rectangle 60,2 62,117' "${goal[@]}"
check_level "thin goal" 2 \
    "$w goal (red) band at (120, 2)-(124, 117) is 5.0 px thick: a car at full speed can jump over it; make it at least 6 px" \
    "${walls[@]}" "${start[@]}" "${marker[@]}" "${checkpoint[@]}" -fill red -draw 'rectangle 120,2 124,117'
check_level "several faults, each reported" 2 \
    "$(printf '%s\n' "$w no heading marker (magenta pixel): the start heading is measured from (0, 0)" \
        "$w no goal (red pixels): the run can never finish")" \
    "${walls[@]}" "${start[@]}" "${checkpoint[@]}"

status=$(sim_run "$E2E_SOURCE_DIR" "$E2E_TMP/shipped" --check 3)
e2e_check_eq "shipped level 3: where the car starts and the way it faces" \
    "Start point: (290, 542), facing right (0.0 degrees)" "$(grep Start "$E2E_TMP/shipped.out")"

# Every shipped level passes.
for mask in "$E2E_SOURCE_DIR"/data/level[0-9]*mask.png; do
    number=$(basename "$mask" | sed 's/^level0*\([0-9][0-9]*\)mask\.png$/\1/')
    status=$(sim_run "$E2E_SOURCE_DIR" "$E2E_TMP/shipped" --check "$number")
    e2e_check_eq "shipped level $number passes" "0 No problems found []" \
        "$status $(tail -n1 "$E2E_TMP/shipped.out") [$(cat "$E2E_TMP/shipped.err")]"
done

e2e_finish
