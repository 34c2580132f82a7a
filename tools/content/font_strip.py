# font_strip.py -- renders data/font.png, the game's bitmap font strip, and its licence note
#
# The game cuts its font from a vertical strip of square cells, one character
# per cell from the top down, and crops every cell to the columns that hold a
# pixel with non-zero alpha. So the ink is white, its coverage is the alpha,
# and faint edge pixels are dropped: they would widen the crop and open gaps.

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
FONT_NAME = "DejaVu Sans Condensed Bold"
COPYRIGHT_FILE = "/usr/share/doc/fonts-dejavu-core/copyright"

# An 18 px cell (the game's line height) with 14 px type keeps the digits
# 9 px wide, so each two-digit field of the clock stays inside its 15 px slot
# plus the gaps beside it.
CELL_PX = 18
FONT_SIZE_PX = 14
# Coverage below this (of 255) is edge fuzz, not ink.
MIN_ALPHA = 48
# Alpha of the invisible pixels that widen a glyph's crop: every digit gets
# the same width, so the running clock does not shift sideways as its digits
# change, and every glyph gets one column of room on its right, so that text
# drawn with a spacing of -1 (the title's brightest pass) still does not
# run its letters together.
SPAN_ALPHA = 1
RIGHT_BEARING_PX = 1

# Printable ASCII, then a-ring, a-diaeresis, o-diaeresis, A-ring, A-diaeresis, O-diaeresis.
CHARSET = [chr(code) for code in range(0x20, 0x7F)] + [chr(code) for code in (0xE5, 0xE4, 0xF6, 0xC5, 0xC4, 0xD6)]


def _ink_rows(font):
    """Top and bottom rows (relative to the drawing origin) that any glyph reaches."""
    top, bottom = None, None
    for char in CHARSET[1:]:
        box = font.getbbox(char)
        top = box[1] if top is None else min(top, box[1])
        bottom = box[3] if bottom is None else max(bottom, box[3])
    return top, bottom


def _cell_coverage(font, char, origin_y):
    coverage = Image.new("L", (CELL_PX, CELL_PX), 0)
    left, _, right, _ = font.getbbox(char)
    origin_x = (CELL_PX - (right - left)) // 2 - left
    ImageDraw.Draw(coverage).text((origin_x, origin_y), char, fill=255, font=font)
    return coverage.point(lambda a: a if a >= MIN_ALPHA else 0)


def _widen_to(coverage, left, right):
    """Marks columns left and right with invisible ink on the cell's bottom row."""
    for x in (left, right):
        if coverage.getpixel((x, CELL_PX - 1)) == 0:
            coverage.putpixel((x, CELL_PX - 1), SPAN_ALPHA)


def render_strip():
    font = ImageFont.truetype(FONT_FILE, FONT_SIZE_PX)
    top, bottom = _ink_rows(font)
    if bottom - top > CELL_PX:
        raise ValueError("font too tall for its cell: %d rows" % (bottom - top))
    # One baseline for all cells: the tallest and deepest glyphs just fit.
    origin_y = -top + (CELL_PX - (bottom - top)) // 2

    # Transparent pixels stay white too, so filtering never darkens the edges.
    strip = Image.new("RGBA", (CELL_PX, CELL_PX * len(CHARSET)), (255, 255, 255, 0))
    cells = [_cell_coverage(font, char, origin_y) for char in CHARSET]
    digit_boxes = [cells[CHARSET.index(digit)].getbbox() for digit in "0123456789"]
    digit_width = max(box[2] - box[0] for box in digit_boxes)
    for digit, box in zip("0123456789", digit_boxes):
        left = (box[0] + box[2] - digit_width) // 2
        _widen_to(cells[CHARSET.index(digit)], left, left + digit_width - 1)
    for coverage in cells[1:]:
        left, _, right, _ = coverage.getbbox()
        _widen_to(coverage, left, min(CELL_PX - 1, right - 1 + RIGHT_BEARING_PX))

    for index, coverage in enumerate(cells):
        glyph = Image.new("RGBA", (CELL_PX, CELL_PX), (255, 255, 255, 0))
        glyph.putalpha(coverage)
        strip.paste(glyph, (0, index * CELL_PX))
    return strip


def licence_text():
    """The font's copyright and licence, from the Debian package's copyright file."""
    with open(COPYRIGHT_FILE, encoding="utf-8") as source:
        lines = source.read().splitlines()
    # Keep the header and the stanza for the font files themselves; the
    # packaging's own stanza (Files: debian/*) does not apply.
    kept = []
    for line in lines:
        if line.startswith("Files:") and line.strip() != "Files: *":
            break
        kept.append(line)
    note = [
        "data/font.png is rendered from %s (%s)," % (FONT_NAME, FONT_FILE),
        "Debian package fonts-dejavu-core, by tools/content/font_strip.py.",
        "The font's copyright and licence follow.",
        "",
    ]
    return "\n".join(note + kept).rstrip() + "\n"


def write(data_dir):
    render_strip().save(data_dir + "/font.png", optimize=True)
    with open(data_dir + "/font.LICENSE", "w", encoding="utf-8") as out:
        out.write(licence_text())
