# content_examples.sh -- every shipped level has an example script that drives a clean lap to the finish
#
# Each examples/levelNN.txt loads without a message, never touches a wall (a
# wall stops the car dead), passes every checkpoint and finishes in the
# simulator in exactly the time its own header comment promises.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

levels=0
for picture in "$E2E_SOURCE_DIR"/data/level[0-9][0-9]image.jpg; do
    [ -e "$picture" ] || continue
    levels=$((levels + 1))
    number=$(basename "$picture" | sed 's/^level\([0-9]*\)image\.jpg$/\1/')
    level=$((10#$number))
    e2e_check_eq "levels are numbered from 1 without gaps" "$levels" "$level"
    script=examples/level$number.txt
    if [ ! -f "$E2E_SOURCE_DIR/$script" ]; then
        e2e_fail "level $level has no example script $script"
        continue
    fi
    out=$E2E_TMP/level$number
    status=$(sim_run "$E2E_SOURCE_DIR" "$out" "$level" "$script" --trace "$out.csv" --max-time 120000)
    e2e_check_eq "level $level: exit status" 0 "$status"
    e2e_check_eq "level $level: no message" "" "$(cat "$out.err")"

    promised=$(sed -n 's/^# Finishes in \([0-9]*:[0-9]*\.[0-9]*\)\.$/\1/p' "$E2E_SOURCE_DIR/$script")
    e2e_check_eq "level $level: finish time as the script says" \
        "Finished in $promised" "$(tail -n1 "$out.out" | sed 's/ (.*//')"

    # After its first step the car stands still only when a wall stopped it.
    e2e_check_eq "level $level: no wall touched" "" \
        "$(awk -F, 'NR > 2 && $5 == 0 && $7 == 0 {print "stopped at " $1 " ms"; exit}' "$out.csv")"
done
[ "$levels" -ge 5 ] || e2e_fail "only $levels levels shipped"
# No example for a level that does not exist.
e2e_check_eq "one example per level" "$levels" "$(find "$E2E_SOURCE_DIR/examples" -name 'level*.txt' | wc -l)"

e2e_finish
