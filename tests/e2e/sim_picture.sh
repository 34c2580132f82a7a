# sim_picture.sh -- zambrello-sim --picture: the level picture with the run drawn over it, as a PNG
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
# Level 1: a straight run from (30, 60) to the right over checkpoint 1 (x 70-72)
# into the goal (x 120). Level 2: a wall at x 120. Level 3: a long straight
# where the car is still speeding up when it reaches the goal at x 590.
sim_make_level "$work" 1 -fill lime -draw 'rectangle 70,0 72,119' -fill red -draw 'rectangle 120,0 125,119'
sim_make_level "$work" 2 -fill white -draw 'rectangle 120,0 125,119'
SIM_LEVEL_SIZE=600x80 sim_make_bare_level "$work" 3 -fill red -draw 'rectangle 590,0 599,79' \
    -fill blue -draw 'point 30,40' -fill magenta -draw 'point 20,40'
sim_add_font "$work"
printf 'forward\n' >"$work/forward.txt"

# rgb FILE X Y: the pixel as "R,G,B".
rgb() { e2e_pixel "$@"; }
# channel COLOUR N: the Nth (1-3) number of "R,G,B".
channel() { echo "$1" | cut -d, -f"$2"; }
# near COLOUR EXPECTED: whether each channel of COLOUR is within 4 of EXPECTED's (JPEG noise), both "R,G,B".
near() {
    local r g b er eg eb
    IFS=, read -r r g b <<<"$1"
    IFS=, read -r er eg eb <<<"$2"
    [ $((r - er)) -ge -4 ] && [ $((r - er)) -le 4 ] && [ $((g - eg)) -ge -4 ] && [ $((g - eg)) -le 4 ] &&
        [ $((b - eb)) -ge -4 ] && [ $((b - eb)) -le 4 ]
}
# The grey of the level pictures.
grey=$(rgb "$work/data/level01image.jpg" 150 10)

status=$(sim_run "$work" "$E2E_TMP/run" 1 forward.txt --picture run.png)
picture=$work/run.png
e2e_check_eq "run: exit status and result line" "0 Finished in 00:00.81 (810 ms)" \
    "$status $(tail -n1 "$E2E_TMP/run.out")"
e2e_check_eq "run: nothing on stderr" "" "$(cat "$E2E_TMP/run.err")"
e2e_check_eq "a PNG of the level's size" "PNG 160x120" "$(/usr/bin/identify -format '%m %wx%h' "$picture" 2>&1)"
e2e_check_eq "every row decodes" "ok" \
    "$(/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).load(); print("ok")' \
        "$picture" 2>&1)"

# Away from the path the level picture shows unchanged.
for point in "150 10" "60 20" "60 88"; do
    read -r x y <<<"$point"
    near "$(rgb "$picture" "$x" "$y")" "$grey" && e2e_pass "picture kept at ($point)" ||
        e2e_fail "picture kept at ($point): $(rgb "$picture" "$x" "$y"), level picture $grey"
done
# Along the car's line, between the markers, the path: bright blue to cyan at
# about 1.2 px per step. Its dark edge lies 3 px off the centre line.
for x in 62 70 78; do
    colour=$(rgb "$picture" "$x" 60)
    [ "$(channel "$colour" 3)" -ge 200 ] && [ "$(channel "$colour" 1)" -le 40 ] &&
        e2e_pass "path at ($x, 60)" || e2e_fail "path at ($x, 60): $colour"
    e2e_check_eq "path edge at ($x, 57)" "0,0,0" "$(rgb "$picture" "$x" 57)"
done
# Checkpoint 1 counts in step 40, with the car at x 46.4: a green disc there.
e2e_check_eq "checkpoint marker" "0,255,0" "$(rgb "$picture" 46 60)"
# The finish, step 81 at x 96.42: a chequered square from (88, 52), 4-pixel checks.
e2e_check_eq "finish square, white check" "255,255,255" "$(rgb "$picture" 89 53)"
e2e_check_eq "finish square, black check" "0,0,0" "$(rgb "$picture" 93 53)"
e2e_check_eq "finish square, next row" "255,255,255" "$(rgb "$picture" 93 57)"
# The start: a white ring round a black centre.
e2e_check_eq "start ring" "255,255,255,0,0,0" "$(rgb "$picture" 26 60),$(rgb "$picture" 30 60)"
# The caption band darkens the bottom-left corner, and white text is on it.
band=$(rgb "$picture" 1 118)
[ "$(channel "$band" 1)" -le 90 ] && e2e_pass "caption band" || e2e_fail "caption band: $band"
e2e_check_eq "caption text" 1 \
    "$(/usr/bin/convert "$picture" -crop 160x26+0+94 -format '%[fx:maxima.r == 1 && maxima.g == 1 && maxima.b == 1]' info:)"
e2e_check_eq "nothing white above the caption but the markers" 0 \
    "$(/usr/bin/convert "$picture" -crop 160x40+0+0 -format '%[fx:maxima.r == 1]' info:)"

# Against a wall: the car stops with its probe at x 120 (centre about 96),
# pushes on and is stopped again and again; one white cross marks the place.
status=$(sim_run "$work" "$E2E_TMP/wall" 2 forward.txt --max-time 3000 --picture wall.png --trace wall.csv)
e2e_check_eq "wall: not finished, pinned there" "2 Not finished after 00:00.98 (0 of 0 checkpoints)" \
    "$status $(tail -n1 "$E2E_TMP/wall.out")"
hit_x=$(awk -F, 'NR > 1 && $5 == 0 {printf "%d", $2; exit}' "$work/wall.csv")
[ -n "$hit_x" ] && [ "$hit_x" -ge 90 ] && [ "$hit_x" -le 96 ] &&
    e2e_pass "wall: the car is first stopped at x $hit_x" || e2e_fail "wall: first stop at x [$hit_x]"
e2e_check_eq "wall: cross centre" "255,255,255" "$(rgb "$work/wall.png" "$hit_x" 60)"
e2e_check_eq "wall: cross arms" "255,255,255,255,255,255" \
    "$(rgb "$work/wall.png" $((hit_x - 4)) 56),$(rgb "$work/wall.png" $((hit_x + 4)) 64)"
e2e_check_eq "wall: no cross further back" "0,0,0" "$(rgb "$work/wall.png" $((hit_x - 12)) 57)"

# --grid: a light grid under the path, a line every 50 px, a stronger one
# every 100 px with its coordinate in white beside it: white over the grey a
# quarter of the way, and 0.45 of the way.
status=$(sim_run "$work" "$E2E_TMP/grid" 1 forward.txt --picture grid.png --grid)
e2e_check_eq "grid: the run as without it" "0 Finished in 00:00.81 (810 ms)" "$status $(tail -n1 "$E2E_TMP/grid.out")"
grid=$work/grid.png
g=$(channel "$grey" 1)
line=$(((g * 75 + 255 * 25 + 50) / 100))
strong=$(((g * 55 + 255 * 45 + 50) / 100))
for case in "50 30 $line" "150 30 $line" "10 50 $line" "100 30 $strong" "100 75 $strong" "30 30 $g" "51 30 $g"; do
    read -r x y level <<<"$case"
    near "$(rgb "$grid" "$x" "$y")" "$level,$level,$level" && e2e_pass "grid: ($x, $y) at $level" ||
        e2e_fail "grid: ($x, $y) should be $level: $(rgb "$grid" "$x" "$y")"
    near "$(rgb "$picture" "$x" "$y")" "$grey" && e2e_pass "no grid without --grid at ($x, $y)" ||
        e2e_fail "no grid without --grid at ($x, $y): $(rgb "$picture" "$x" "$y")"
done
e2e_check_eq "grid: the label 100 beside its line" 1 \
    "$(/usr/bin/convert "$grid" -crop 30x20+101+0 -format '%[fx:maxima.r == 1 && maxima.g == 1 && maxima.b == 1]' info:)"
e2e_check_eq "grid: no label beside the 50 px line" 0 \
    "$(/usr/bin/convert "$grid" -crop 40x20+51+0 -format '%[fx:maxima.r == 1]' info:)"
e2e_check_eq "grid: under the path" "$(rgb "$picture" 50 60)" "$(rgb "$grid" 50 60)"

# The colour follows the speed: slow (blue) soon after the start, fast (red
# over yellow) near the end of the long straight.
status=$(sim_run "$work" "$E2E_TMP/long" 3 forward.txt --picture long.png)
e2e_check_eq "long straight: finished" 0 "$status"
e2e_check_eq "long straight: the picture's size" "600x80" "$(/usr/bin/identify -format '%wx%h' "$work/long.png")"
slow=$(rgb "$work/long.png" 60 40)
fast=$(rgb "$work/long.png" 540 40)
[ "$(channel "$slow" 3)" -ge 200 ] && [ "$(channel "$slow" 1)" -le 40 ] && e2e_pass "slow part blue" ||
    e2e_fail "slow part blue: $slow"
[ "$(channel "$fast" 1)" -ge 250 ] && [ "$(channel "$fast" 3)" -le 40 ] && [ "$(channel "$fast" 2)" -le 160 ] &&
    e2e_pass "fast part red" || e2e_fail "fast part red: $fast"

# The caption is cut from the strip as the game's font cuts it. The test strip
# of the game fixture has 16-pixel cells; cell i (character 32 + i) holds ink
# 2 + i % 10 columns wide, and the space's empty cell is a blank of 16 / 3 = 5.
# Every glyph is followed by one pixel, and the dark band reaches 4 pixels
# past the text on both sides.
e2e_make_fixture "$E2E_TMP/game"
cp -r "$work" "$E2E_TMP/strip"
cp "$E2E_TMP/game/data/font.png" "$E2E_TMP/strip/data/font.png"
status=$(sim_run "$E2E_TMP/strip" "$E2E_TMP/strip" 3 forward.txt --picture strip.png)
result=$(tail -n1 "$E2E_TMP/strip.out")
band_width=$(printf '%s' "$result" | od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' |
    awk '{ width += ($1 == 32 ? 5 : 2 + ($1 - 32) % 10) + 1 } END { print width + 8 }')
shot=$E2E_TMP/strip/strip.png
edge="$(rgb "$shot" $((band_width - 1)) 79) | $(rgb "$shot" "$band_width" 79)"
near "$(rgb "$shot" "$band_width" 79)" "$grey" && [ "$(channel "$(rgb "$shot" $((band_width - 1)) 79)" 1)" -le 60 ] &&
    e2e_pass "caption band ends at x $band_width for [$result]" ||
    e2e_fail "caption band should end at x $band_width for [$result]: $edge"

e2e_finish
