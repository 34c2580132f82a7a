#!/bin/bash
# make_corpus.sh -- writes the fuzz targets' seed inputs under fuzz/corpus/ from the game's own files
#
# Usage: bash fuzz/make_corpus.sh   (from anywhere; needs ImageMagick and Python's PIL)
# script/: the example scripts and small scripts with every kind of line end
# and bad line. mask/: level 1's mask, and small masks in every format and
# depth SDL_image reads, a truncated one and spoiled ones among them. glyph/: the first cells
# of the game's font strip in the glyph target's raw form (a format byte, a
# width byte, the pixel rows) at 1 to 4 bytes per pixel.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
corpus=$repo/fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus/script" "$corpus/mask" "$corpus/glyph"

# Scripts.
cp "$repo"/examples/level0*.txt "$corpus/script/"
printf 'forward\r\nwait 1000\r\nright\r\nwait 500\r\nstraight\r\n' >"$corpus/script/crlf.txt"
printf 'forward\rwait 1000\rleft\rwait 250\rbrake' >"$corpus/script/cr_no_end.txt"
printf '# comment\n  # not a comment\nwait\nwait 0\nwait -5\nwait abc\nwait 20ms\nForward\nforwardx\n\t\n' \
    >"$corpus/script/bad_lines.txt"
printf '\xEF\xBB\xBFforward\nwait 99999999999999999999\nreverse\nwait 2147483647\nbrake\n' \
    >"$corpus/script/bom_huge_waits.txt"
printf 'forward\nwait 300\x00right\nwait 100\n' >"$corpus/script/nul.txt"
printf 'reverse and a note\nleft\t\twait\nwait 5 5 5\nrelease\n' >"$corpus/script/trailing_words.txt"

# Masks: walls round a 40 x 30 field, start and marker, three checkpoints and the goal.
convert=/usr/bin/convert
small=(-size 40x30 xc:black +antialias -fill white -draw 'rectangle 0,0 39,1' -draw 'rectangle 0,28 39,29'
    -fill lime -draw 'rectangle 12,2 13,27' -fill cyan -draw 'rectangle 20,2 21,27'
    -fill yellow -draw 'rectangle 28,2 29,27' -fill red -draw 'rectangle 34,2 35,27'
    -fill blue -draw 'point 6,15' -fill magenta -draw 'point 4,15' -strip)
cp "$repo/data/level01mask.png" "$corpus/mask/level01mask.png"
"$convert" "${small[@]}" "PNG24:$corpus/mask/rgb.png"
"$convert" "${small[@]}" -alpha set -channel A -fx 'i/w' "PNG32:$corpus/mask/rgba.png"
"$convert" "${small[@]}" -depth 16 "PNG48:$corpus/mask/rgb16.png"
"$convert" "${small[@]}" -colorspace Gray -depth 8 -define png:color-type=0 "PNG:$corpus/mask/grey.png"
"$convert" "${small[@]}" "PNG8:$corpus/mask/paletted.png"
"$convert" "${small[@]}" "BMP3:$corpus/mask/bmp24.bmp"
"$convert" "${small[@]}" -quality 90 "JPEG:$corpus/mask/jpeg.jpg"
"$convert" "${small[@]}" "GIF:$corpus/mask/gif.gif"
head -c 200 "$corpus/mask/rgb.png" >"$corpus/mask/truncated.png"
# Files that once stalled or crashed SDL_image; the picture reader refuses them now.
spoil=$repo/tests/e2e/badfiles_spoil.py
/usr/bin/python3 "$spoil" png-huge-chunk "$corpus/mask/rgb.png" "$corpus/mask/huge_chunk.png"
/usr/bin/python3 "$spoil" gif-cut-extension "$corpus/mask/gif.gif" "$corpus/mask/gif_cut_extension.gif"
/usr/bin/python3 "$spoil" gif-empty-image "$corpus/mask/gif.gif" "$corpus/mask/gif_empty_image.gif"

# Glyph strips in the glyph target's raw form.
/usr/bin/python3 - "$repo/data/font.png" "$corpus/glyph" <<'PYTHON'
import sys
from PIL import Image

strip = Image.open(sys.argv[1]).convert("RGBA")
side = strip.width
cells = strip.crop((0, 0, side, side * 6))  # the space, "!", '"', "#", "$", "%"

def write(name, format_byte, rows):
    with open(f"{sys.argv[2]}/{name}", "wb") as out:
        out.write(bytes([format_byte, side - 1]) + rows)

pixels = list(cells.getdata())
ink = [(r, g, b) if a else (0, 0, 0) for r, g, b, a in pixels]
# Format byte: (bytes per pixel - 1), plus 4 for an alpha channel.
write("rgba32", 3 | 4, bytes(c for r, g, b, a in pixels for c in (r, g, b, a)))
write("rgb32", 3, bytes(c for r, g, b in ink for c in (b, g, r, 0)))
write("rgb24", 2, bytes(c for r, g, b in ink for c in (b, g, r)))
rgb565 = [(r >> 3) << 11 | (g >> 2) << 5 | b >> 3 for r, g, b in ink]
write("rgb16", 1, b"".join(v.to_bytes(2, "little") for v in rgb565))
write("grey8", 0, bytes(max(p) for p in ink))
PYTHON
echo "seeds: $(ls "$corpus/script" | wc -l) scripts, $(ls "$corpus/mask" | wc -l) masks, $(ls "$corpus/glyph" | wc -l) strips"
