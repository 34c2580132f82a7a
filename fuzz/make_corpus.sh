#!/bin/bash
# make_corpus.sh -- writes the fuzz targets' seed inputs under fuzz/corpus/ from the game's own files
#
# Usage: bash fuzz/make_corpus.sh   (from anywhere; needs ImageMagick and Python's PIL)
# script/: the example scripts and small scripts with every kind of line end
# and bad line. mask/: level 1's mask, and small PNG and JPEG masks in every
# depth, a truncated one and spoiled ones among them, and a BMP and GIFs, which
# the picture reader refuses. glyph/: the first cells of the game's font strip
# in the glyph target's raw form (a format byte, a width byte, the pixel rows)
# at 1 to 4 bytes per pixel. png/: PNG files of every colour type and bit
# depth, interlaced or not, with transparency and text chunks, and the game's
# car and font. jpeg/: JPEG files baseline and progressive, colour, grey and
# CMYK, 4:4:4, 4:2:2 and 4:2:0, with restart markers, 1 x 1 to 800 x 600.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
corpus=$repo/fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus/script" "$corpus/mask" "$corpus/glyph" "$corpus/png" "$corpus/jpeg"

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
# Files that once stalled or crashed SDL_image; the picture reader refuses them now
# (GIF and BMP are no formats of the game's).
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
# PNG files written byte by byte, so that every colour type, bit depth and
# chunk is there exactly as meant. 7 x 5 pixels: rows end inside a byte at the
# low depths, and some interlace passes are short or empty.
/usr/bin/python3 - "$corpus/png" <<'PYTHON'
import struct
import sys
import zlib

out = sys.argv[1]
width, height = 7, 5
channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # grey, RGB, palette, grey and alpha, RGBA
depths = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def row(colour, depth, y, xs):
    """One filtered row: every second row uses the Sub filter, the rest none."""
    samples = [(x * 37 + y * 11 + c * 53) % (1 << depth) for x in xs for c in range(channels[colour])]
    if depth == 16:
        raw = b"".join(struct.pack(">H", v) for v in samples)
    elif depth == 8:
        raw = bytes(samples)
    else:
        bits = "".join(format(v, "0%db" % depth) for v in samples)
        bits += "0" * (-len(bits) % 8)
        raw = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    if y % 2 == 0:
        return b"\0" + raw
    step = max(1, channels[colour] * depth // 8)
    return b"\1" + bytes((raw[i] - (raw[i - step] if i >= step else 0)) & 255 for i in range(len(raw)))


def image_data(colour, depth, interlaced):
    if not interlaced:
        return b"".join(row(colour, depth, y, range(width)) for y in range(height))
    data = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        if len(xs):
            data += b"".join(row(colour, depth, y, xs) for y in range(y0, height, dy))
    return data


def png(name, colour, depth, interlaced=False, extra=b"", transparency=None):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, int(interlaced))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
    if colour == 3:
        data += chunk(b"PLTE", bytes((i * 40 % 256, i * 90 % 256, 255 - i * 16 % 256)[c]
                                     for i in range(1 << depth) for c in range(3)))
    if transparency is not None:
        data += chunk(b"tRNS", transparency)
    data += chunk(b"IDAT", zlib.compress(image_data(colour, depth, interlaced)))
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(data + chunk(b"IEND", b""))


for colour, colour_depths in depths.items():
    for depth in colour_depths:
        png(f"type{colour}_depth{depth}", colour, depth)
        png(f"type{colour}_depth{depth}_interlaced", colour, depth, interlaced=True)
png("palette_transparent", 3, 8, transparency=bytes((0, 128, 255)))
png("grey_colour_key", 0, 8, transparency=struct.pack(">H", 11))
png("rgb_colour_key", 2, 8, transparency=struct.pack(">HHH", 0, 11, 22))
text = (chunk(b"tEXt", b"Title\0A level") + chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"made for the fuzzer"))
        + chunk(b"iTXt", b"Author\0\0\0en\0\0Zambrello") + chunk(b"gAMA", struct.pack(">I", 45455))
        + chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)) + chunk(b"tIME", struct.pack(">HBBBBB", 2024, 1, 2, 3, 4, 5)))
png("rgb_text_chunks", 2, 8, extra=text)
png("rgba_text_chunks_interlaced", 6, 8, interlaced=True, extra=text)
PYTHON
cp "$repo/data/vehicle.png" "$repo/data/font.png" "$repo/data/level01mask.png" "$corpus/png/"
# Refused before decoding: a header that claims more pixels than a picture of the game may have.
/usr/bin/python3 "$spoil" png-size 100000 100000 "$corpus/png/type2_depth8.png" "$corpus/png/claims_100000x100000.png"

# JPEG files from PIL (libjpeg). A picture with soft gradients and a few hard
# edges, so that every block has work in it.
/usr/bin/python3 - "$corpus/jpeg" <<'PYTHON'
import io
import sys
from PIL import Image, ImageDraw

out = sys.argv[1]


def picture(width, height, mode="RGB"):
    image = Image.new("RGB", (width, height))
    image.putdata([(x * 255 // width, y * 255 // height, (x ^ y) * 4 % 256) for y in range(height) for x in range(width)])
    ImageDraw.Draw(image).rectangle((width // 4, height // 4, width // 2, height // 2), fill=(250, 250, 40))
    return image.convert(mode)


def save(name, image, **options):
    image.save(f"{out}/{name}.jpg", "JPEG", **options)


save("baseline_420", picture(40, 24), quality=75, subsampling=2)
save("baseline_422", picture(40, 24), quality=75, subsampling=1)
save("baseline_444", picture(40, 24), quality=90, subsampling=0)
save("optimized_tables", picture(40, 24), quality=75, optimize=True)
save("progressive_420", picture(40, 24), quality=75, subsampling=2, progressive=True)
save("progressive_444", picture(40, 24), quality=75, subsampling=0, progressive=True)
save("grey", picture(40, 24, "L"), quality=75)
save("grey_progressive", picture(40, 24, "L"), quality=75, progressive=True)
save("cmyk", picture(24, 16, "CMYK"), quality=75)
save("odd_size", picture(7, 5), quality=75, subsampling=2)
save("one_pixel", picture(1, 1), quality=75)
save("level_size", picture(800, 600), quality=30, subsampling=2)


def segments(data):
    """The marker segments before the scan, the scan header, and the scan's entropy-coded data."""
    at, parts = 2, []
    while data[at + 1] != 0xDA:
        length = int.from_bytes(data[at + 2:at + 4], "big")
        parts.append(data[at:at + 2 + length])
        at += 2 + length
    length = int.from_bytes(data[at + 2:at + 4], "big")
    return parts, data[at:at + 2 + length], data[at + 2 + length:data.rindex(b"\xff\xd9")]


def with_restarts(name, image, mcu, subsampling):
    """A restart marker after every MCU. Each MCU-sized tile is saved as a JPEG
    of its own with the same tables: its scan starts with the DC predictions at
    0 and ends padded to a whole byte, just as one restart interval does."""
    scans = []
    for top in range(0, image.height, mcu):
        for left in range(0, image.width, mcu):
            tile = io.BytesIO()
            image.crop((left, top, left + mcu, top + mcu)).save(tile, "JPEG", quality=75, subsampling=subsampling)
            parts, scan_header, scan = segments(tile.getvalue())
            scans.append(scan)
    head = b""
    for part in parts:
        if part[1] == 0xC0:  # the frame header: the whole picture's size
            part = part[:5] + image.height.to_bytes(2, "big") + image.width.to_bytes(2, "big") + part[9:]
        head += part
    body = b"".join(scan + (bytes((0xFF, 0xD0 + i % 8)) if i + 1 < len(scans) else b"") for i, scan in enumerate(scans))
    with open(f"{out}/{name}.jpg", "wb") as f:
        f.write(b"\xff\xd8" + head + b"\xff\xdd\x00\x04\x00\x01" + scan_header + body + b"\xff\xd9")


with_restarts("restarts_444", picture(24, 16), 8, 0)
with_restarts("restarts_420", picture(32, 32), 16, 2)
PYTHON
# The jpeg target's first finding: 195 bytes claiming 8763 x 3519 pixels, which
# took 11 s to decode and check; refused before decoding now.
base64 -d >"$corpus/jpeg/claims_8763x3519.jpg" <<'BASE64'
/9j/4AAAAAEAAQABAAD/2wBDAAgGBgcGBQgHBwcMCgwUDQwLCwwZEhMPFB0aH54aHRwcICQuJyAi
LCMcHCh+AQApLDk4NzI5Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwhMjIyLDIyMjJBMrIy
MjIyMjIyMiIyMjIyMjIyMjIyMjLRMjIyMjIyMjIyMjIyMjIyMjH/wAARCA2/IjsDASIAAhEBAxEB
KCkqNTb6/9oADAMBAAIRAwA/vyI7z//Z
BASE64

seeds() { find "$corpus/$1" -type f | wc -l; }
echo "seeds: $(seeds script) scripts, $(seeds mask) masks, $(seeds glyph) strips, $(seeds png) PNG files," \
    "$(seeds jpeg) JPEG files"
