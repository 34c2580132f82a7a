# race_text_areas.sh -- where the level maker thinks the race display's letters lie (tools/content/race_text.py)
# against a frame the game draws
#
# A grey level with the shipped font and car: race-frame-shot draws the race
# screen's frame at run time 0 (the clock 00:00.00, the destination "Goal"),
# and every pixel that differs from the grey, the car aside, must lie on a
# letter race_text.py places, while nearly all of its letters must show
# (a faint copy of the title can blend to the grey itself). The level maker keeps tracks from under those letters.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"

game=$E2E_TMP/game
mkdir -p "$game/data" "$game/examples"
cp "$E2E_SOURCE_DIR/data/font.png" "$E2E_SOURCE_DIR/data/vehicle.png" "$game/data/"
/usr/bin/convert -size 800x600 xc:'#808080' "$game/data/level01image.jpg"
/usr/bin/convert -size 800x600 xc:black +antialias -fill white \
    -draw 'rectangle 0,0 799,9' -draw 'rectangle 0,590 799,599' -draw 'rectangle 0,0 9,599' -draw 'rectangle 790,0 799,599' \
    -fill red -draw 'rectangle 600,200 610,400' -fill blue -draw 'point 400,300' -fill magenta -draw 'point 380,300' \
    "PNG24:$game/data/level01mask.png"
printf 'forward\n' >"$game/examples/level01.txt"
race_reference "$game" examples/level01.txt 0 "$E2E_TMP/frame.ppm"

# Prints: the pixels that changed off the letters, then the share of the letters' pixels that changed.
result=$(/usr/bin/python3 - "$E2E_SOURCE_DIR/tools/content" "$E2E_TMP/frame.ppm" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from PIL import Image, ImageChops
import race_text

frame = Image.open(sys.argv[2]).convert("RGB")
letters = Image.new("L", frame.size, 0)
for _, ink in race_text.text_ink(1, "examples/level01.txt", destinations=["Goal"], digits="0"):
    letters = ImageChops.lighter(letters, ink)
# A change from the grey background: more than the 1/255 of the font's invisible widening pixels.
difference = ImageChops.difference(frame, Image.new("RGB", frame.size, frame.getpixel((400, 150))))
changed = ImageChops.lighter(ImageChops.lighter(*difference.split()[:2]), difference.split()[2])
changed = changed.point(lambda level: 255 if level > 2 else 0)
changed.paste(0, (350, 250, 450, 350))  # the car at the start
off = ImageChops.subtract(changed, letters)
off_pixels = sum(1 for value in off.getdata() if value)
shown = ImageChops.multiply(changed, letters)
share = sum(1 for value in shown.getdata() if value) / max(1, sum(1 for value in letters.getdata() if value))
print(off_pixels, off.getbbox(), "%.3f" % share)
EOF
)
e2e_check_eq "every pixel the display draws lies on a letter the level maker places" "0 None" "${result% *}"
[ "$(echo "${result##* } >= 0.99" | bc)" -eq 1 ] && e2e_pass "the letters show: ${result##* } of their pixels" ||
    e2e_fail "only ${result##* } of the letters' pixels show in the frame"

e2e_finish
