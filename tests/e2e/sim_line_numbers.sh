# sim_line_numbers.sh -- the simulator says in which line of the script each skipped line is
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
sim_make_level "$work" 1 -fill red -draw 'rectangle 120,0 125,119'

# The same script with each line-end style: blank lines, comments and good
# commands between the bad lines, and no line end after the last one.
lines=("# start" "forward" "" "Forward" "" "" "# a comment" "wait 1e3" "wait" "  # indented" "straight" "brake!")
expected_for() {
    printf '%s:4: Error: Invalid command: Forward\n' "$1"
    printf '%s:9: Error: Invalid wait command: wait\n%s:9: Error: Invalid command: wait\n' "$1" "$1"
    printf '%s:10: Error: Invalid command:   # indented\n' "$1"
    printf '%s:12: Error: Invalid command: brake!' "$1"
}
for style in lf:'\n' crlf:'\r\n' cr:'\r'; do
    name=${style%%:*}
    line_end=${style#*:}
    script="$name.txt"
    : >"$work/$script"
    for ((i = 0; i < ${#lines[@]}; i++)); do
        printf '%s' "${lines[i]}" >>"$work/$script"
        [ "$i" -lt $((${#lines[@]} - 1)) ] && printf '%b' "$line_end" >>"$work/$script"
    done
    status=$(sim_run "$work" "$E2E_TMP/$name" 1 "$script")
    e2e_check_eq "$name: the good lines still drive to the goal" "0 Finished in 00:00.81 (810 ms)" \
        "$status $(tail -n1 "$E2E_TMP/$name.out")"
    e2e_check_eq "$name: each skipped line with its line number" "$(expected_for "$script")" \
        "$(cat "$E2E_TMP/$name.err")"
done

# The path is printed as given on the command line.
mkdir -p "$work/scripts"
printf 'forward\n\nfly\n' >"$work/scripts/bad one.txt"
status=$(sim_run "$work" "$E2E_TMP/path" 1 "scripts/bad one.txt")
e2e_check_eq "path as given" "scripts/bad one.txt:3: Error: Invalid command: fly" "$(cat "$E2E_TMP/path.err")"

e2e_finish
