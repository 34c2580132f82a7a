# content_levels.sh -- every shipped level is made from its description by make_level.py, byte for byte
#
# Runs the real command on each levels/levelNN.toml, two at a time, into a
# scratch folder, with this build's simulator for its check and its drive,
# and compares the picture, the mask and the example script it writes with
# the shipped data/ and examples/ files. Every shipped level has a
# description, and every description a shipped level.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

made=$E2E_TMP/made
numbers=()
running=()
for description in "$E2E_SOURCE_DIR"/levels/level*.toml; do
    [ -e "$description" ] || continue
    number=$(basename "$description" .toml)
    number=${number#level}
    numbers+=("$number")
    out=$E2E_TMP/level$number
    (
        cd "$E2E_TMP" || exit
        status=0
        /usr/bin/python3 "$E2E_SOURCE_DIR/tools/content/make_level.py" "$description" --data-dir "$made/data" \
            --examples-dir "$made/examples" --sim "$SIM" >"$out.out" 2>"$out.err" || status=$?
        echo "$status" >"$out.status"
    ) &
    running+=($!)
    # Two at a time: the machine the suite runs on has two cores.
    if [ "${#running[@]}" -eq 2 ]; then
        wait "${running[@]}"
        running=()
    fi
done
[ "${#running[@]}" -eq 0 ] || wait "${running[@]}"
[ "${#numbers[@]}" -ge 5 ] || e2e_fail "only ${#numbers[@]} level descriptions in levels/"

for number in "${numbers[@]}"; do
    out=$E2E_TMP/level$number
    e2e_check_eq "level $number: exit status" 0 "$(cat "$out.status")"
    e2e_check_eq "level $number: no message" "" "$(cat "$out.err")"
    # The command says so when the simulator's check is clean and it drives
    # the script in the time the script's header promises.
    promised=$(sed -n 's/^# Finishes in \(.*\)\.$/\1/p' "$made/examples/level$number.txt")
    e2e_check_eq "level $number: checked and driven in the simulator" \
        "no problems found / Finished in $promised" \
        "$(sed -n 's/^  zambrello-sim --check [0-9]*: //p' "$out.out") / $(sed -n 's/^  zambrello-sim drives it: \(.*\) (.*/\1/p' "$out.out")"
    for file in "data/level${number}image.jpg" "data/level${number}mask.png" "examples/level$number.txt"; do
        if cmp -s "$made/$file" "$E2E_SOURCE_DIR/$file"; then
            e2e_pass "level $number: $file made byte for byte"
        else
            e2e_fail "level $number: $file differs from the one that levels/level$number.toml makes"
        fi
    done
done

for picture in "$E2E_SOURCE_DIR"/data/level*image.jpg; do
    number=$(basename "$picture" image.jpg)
    number=${number#level}
    [ -f "$E2E_SOURCE_DIR/levels/level$number.toml" ] || e2e_fail "level $number has no description levels/level$number.toml"
done

e2e_finish
