# content_in_game.sh -- the game shows every shipped level as its picture, with the car at the start and the texts
#
# Runs the real game in a window on each level with a script that leaves the
# car standing, and compares a screenshot with the level's picture file: they
# agree except where the car and the texts are drawn.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"

printf '# Stand still.\n' >"$E2E_TMP/stand.txt"

# differing PICTURE_A PICTURE_B GEOMETRY: pixels of the crop that differ by more than JPEG noise.
differing() {
    /usr/bin/convert "$1" -crop "$3" +repage "$E2E_TMP/crop_a.png"
    /usr/bin/convert "$2" -crop "$3" +repage "$E2E_TMP/crop_b.png"
    /usr/bin/compare -metric AE -fuzz 8% "$E2E_TMP/crop_a.png" "$E2E_TMP/crop_b.png" null: 2>&1 | cut -d' ' -f1
}

for picture in "$E2E_SOURCE_DIR"/data/level[0-9][0-9]image.jpg; do
    [ -e "$picture" ] || continue
    number=$(basename "$picture" | sed 's/^level\([0-9]*\)image\.jpg$/\1/')
    level=$((10#$number))
    start=$(/usr/bin/convert "$E2E_SOURCE_DIR/data/level${number}mask.png" -fill black +opaque '#0000FF' \
        -format '%@' info:)  # 1x1+X+Y
    start_x=$(echo "$start" | cut -d+ -f2)
    start_y=$(echo "$start" | cut -d+ -f3)

    e2e_start_game "$E2E_SOURCE_DIR" "$E2E_TMP/game$number" "$level" "$E2E_TMP/stand.txt"
    window=$(e2e_wait_window "$E2E_GAME_PID")
    if [ -z "$window" ]; then
        e2e_fail "level $level: no window ($(cat "$E2E_TMP/game$number.err"))"
        continue
    fi
    shot=$E2E_TMP/shot$number.png
    e2e_wait_drawn "$window" "$shot" || e2e_fail "level $level: nothing drawn"
    sleep 1
    e2e_screenshot "$window" "$shot"
    e2e_keys "$window" Escape
    # Waited for in this shell, the game's parent, so that its status can be had.
    e2e_wait_exit "$E2E_GAME_PID" 20 >"$E2E_TMP/status"
    e2e_check_eq "level $level: Escape ends the game" 0 "$(cat "$E2E_TMP/status")"
    e2e_check_eq "level $level: no message" "" "$(cat "$E2E_TMP/game$number.err")"

    # The car (24 x 40 px) stands on the start point.
    car=$(differing "$shot" "$picture" "48x48+$((start_x - 24))+$((start_y - 24))")
    [ "$car" -gt 300 ] || e2e_fail "level $level: no car at ($start_x, $start_y): $car pixels differ"
    # "Level N" and the script path, top right; the clock, bottom right.
    labels=$(differing "$shot" "$picture" "200x40+584+8")
    [ "$labels" -gt 100 ] || e2e_fail "level $level: no labels: $labels pixels differ"
    clock=$(differing "$shot" "$picture" "100x30+680+560")
    [ "$clock" -gt 100 ] || e2e_fail "level $level: no clock: $clock pixels differ"
    # Everything else is the picture itself.
    whole=$(differing "$shot" "$picture" "800x600+0+0")
    [ "$whole" -lt 12000 ] || e2e_fail "level $level: screen is not the level's picture: $whole pixels differ"
    e2e_pass "level $level: car $car, labels $labels, clock $clock, whole window $whole differing pixels"
done

e2e_finish
