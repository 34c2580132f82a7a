# race_missing_files.sh -- a level or picture that is not there ends the game with its message and
# status 1; with several missing, the first in loading order (level, car, font) is the one reported
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"

# level | files removed from data/ | the one line on stderr
cases=(
    "99||Error: Cannot load image: data/level99image.jpg"
    "1|vehicle.png|Error: Cannot load image: data/vehicle.png"
    "1|font.png|Error: Cannot load font image: data/font.png"
    "1|font.png vehicle.png|Error: Cannot load image: data/vehicle.png"
    "1|font.png level01mask.png|Error: Cannot load level 1 mask file data/level01mask.png"
)
number=0
for case in "${cases[@]}"; do
    IFS='|' read -r level removed message <<<"$case"
    number=$((number + 1))
    game=$E2E_TMP/game$number
    race_make_game "$game" "$E2E_SOURCE_DIR/examples/level01.txt"
    for file in $removed; do
        rm "$game/data/$file"
    done
    e2e_run_game "$game" "$E2E_TMP/run$number" "$level" route.txt
    e2e_check_eq "level $level without [$removed]: exit status" 1 "$E2E_EXIT_STATUS"
    e2e_check_eq "level $level without [$removed]: message" "$message" "$(cat "$E2E_TMP/run$number.err")"
done
e2e_finish
