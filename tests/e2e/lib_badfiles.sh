# lib_badfiles.sh -- a game folder whose levels are bad or unusual files, for the badfiles_* tests
#
# Source it after lib_e2e.sh. badfiles_make_folder DIR writes DIR/data with
# the car, the font and one level per case below, and DIR/forward.txt, a
# script that drives straight on. Level 1 is the well-made reference: an
# 800 x 600 JPEG picture and a 24-bit PNG mask with walls round the edge, the
# start at (100, 300) facing right, checkpoint 1 at x 400 and the goal at x 700.
# The variables below are for the scripts that source this file.
# shellcheck shell=bash disable=SC2034

# Levels that load and play: "level|what". Every one but the last finishes at
# level 1's time; the last is a smaller level of its own.
BADFILES_PLAYING=(
    "2|mask with 16 bits per channel"
    "4|mask file holding a JPEG"
    "5|picture file holding a PNG"
    "8|picture cut short in its JPEG data"
    "7|400 x 300 level"
)
BADFILES_SMALL_LEVEL=7

# Levels that end with a message and status 1: "level|what|last line on stderr".
# Pictures are PNG or JPEG by their content; any other format is refused as a
# file that cannot be loaded. A file that is no regular file or is larger than
# 64 MiB is refused unread, and one whose header claims more than 2048 x 2048
# pixels undecoded, with the reason after the message. The PNG and JPEG
# decoders refuse a picture 0 pixels wide or high.
BADFILES_FATAL=(
    "3|mask file holding a BMP|Error: Cannot load level 3 mask file data/level03mask.png"
    "6|picture file holding a BMP|Error: Cannot load image: data/level06image.jpg"
    "11|truncated PNG mask|Error: Cannot load level 11 mask file data/level11mask.png"
    "12|zero-byte picture|Error: Cannot load image: data/level12image.jpg"
    "13|zero-byte mask|Error: Cannot load level 13 mask file data/level13mask.png"
    "14|8-bit grey mask|Error: Level 14 mask file data/level14mask.png bits per pixel <= 8"
    "15|PNG mask whose image chunk claims 2 GB|Error: Cannot load level 15 mask file data/level15mask.png"
    "16|GIF picture|Error: Cannot load image: data/level16image.jpg"
    "17|GIF picture cut short in an extension|Error: Cannot load image: data/level17image.jpg"
    "18|mask that is a link to /dev/zero|Error: Cannot load level 18 mask file data/level18mask.png (not a regular file)"
    "19|picture that is a FIFO without a writer|Error: Cannot load image: data/level19image.jpg (not a regular file)"
    "20|sparse 65 MiB picture|Error: Cannot load image: data/level20image.jpg (larger than 64 MiB)"
    "21|PNG picture 0 pixels wide|Error: Cannot load image: data/level21image.jpg"
    "22|JPEG mask 0 pixels high|Error: Cannot load level 22 mask file data/level22mask.png"
    "23|JPEG picture claiming 8763 x 3519 pixels|Error: Cannot load image: data/level23image.jpg (more than 2048 x 2048 pixels)"
    "24|PNG mask claiming 100000 x 100000 pixels|Error: Cannot load level 24 mask file data/level24mask.png (more than 2048 x 2048 pixels)"
)

# badfiles_mask W H OUTPUT...: the reference layout at W x H; OUTPUT is
# ImageMagick's output options and file.
badfiles_mask() {
    local w=$1 h=$2
    shift 2
    /usr/bin/convert -size "${w}x${h}" xc:black +antialias -fill white \
        -draw "rectangle 0,0 $((w - 1)),9" -draw "rectangle 0,$((h - 10)) $((w - 1)),$((h - 1))" \
        -draw "rectangle 0,0 9,$((h - 1))" -draw "rectangle $((w - 10)),0 $((w - 1)),$((h - 1))" \
        -fill lime -draw "rectangle $((w / 2)),$((h / 3)) $((w / 2 + 5)),$((2 * h / 3))" \
        -fill red -draw "rectangle $((w * 7 / 8)),$((h / 3)) $((w * 7 / 8 + 20)),$((2 * h / 3))" \
        -fill blue -draw "point 100,$((h / 2))" -fill magenta -draw "point 80,$((h / 2))" -strip "$@"
}

# badfiles_picture WxH OUTPUT: a level picture of that size.
badfiles_picture() { /usr/bin/convert -size "$1" xc:'#3060a0' -fill '#d0a040' -draw 'rectangle 200,150 300,250' "$2"; }

badfiles_make_folder() {
    local data=$1/data
    mkdir -p "$data"
    cp "$E2E_SOURCE_DIR/data/font.png" "$E2E_SOURCE_DIR/data/vehicle.png" "$data/"
    printf 'forward\n' >"$1/forward.txt"

    badfiles_picture 800x600 "JPEG:$data/level01image.jpg"
    badfiles_mask 800 600 "PNG24:$data/level01mask.png"
    local level
    for level in 02 03 04 11 13 14 15 18 22 24; do
        cp "$data/level01image.jpg" "$data/level${level}image.jpg"
    done
    for level in 05 06 08 12 16 17 19 20 21 23; do
        cp "$data/level01mask.png" "$data/level${level}mask.png"
    done

    badfiles_mask 800 600 -depth 16 "PNG48:$data/level02mask.png"
    badfiles_mask 800 600 "BMP3:$data/level03mask.png"
    badfiles_mask 800 600 -quality 100 -sampling-factor 1x1 "JPEG:$data/level04mask.png"
    badfiles_picture 800x600 "PNG24:$data/level05image.jpg"
    badfiles_picture 800x600 "BMP3:$data/level06image.jpg"
    head -c 20000 "$data/level01image.jpg" >"$data/level08image.jpg"
    badfiles_picture 800x600 "GIF:$data/level16image.jpg"
    badfiles_picture 400x300 "JPEG:$data/level07image.jpg"
    badfiles_mask 400 300 "PNG24:$data/level07mask.png"

    head -c 1000 "$data/level01mask.png" >"$data/level11mask.png"
    : >"$data/level12image.jpg"
    : >"$data/level13mask.png"
    badfiles_mask 800 600 -colorspace Gray -depth 8 -define png:color-type=0 "PNG:$data/level14mask.png"
    local spoil=$E2E_SOURCE_DIR/tests/e2e/badfiles_spoil.py
    /usr/bin/python3 "$spoil" png-huge-chunk "$data/level01mask.png" "$data/level15mask.png"
    /usr/bin/python3 "$spoil" gif-cut-extension "$data/level16image.jpg" "$data/level17image.jpg"

    ln -s /dev/zero "$data/level18mask.png"
    mkfifo "$data/level19image.jpg"
    cp "$data/level01image.jpg" "$data/level20image.jpg"
    truncate -s 65M "$data/level20image.jpg"
    /usr/bin/python3 "$spoil" png-size 0 600 "$data/level05image.jpg" "$data/level21image.jpg"
    /usr/bin/python3 "$spoil" jpeg-size 800 0 "$data/level04mask.png" "$data/level22mask.png"
    /usr/bin/python3 "$spoil" jpeg-size 8763 3519 "$data/level01image.jpg" "$data/level23image.jpg"
    /usr/bin/python3 "$spoil" png-size 100000 100000 "$data/level01mask.png" "$data/level24mask.png"
}
