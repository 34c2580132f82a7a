# race_text.py -- the race display's text over a level: the pixels its letters cover, placed as the game places them
#
# The game draws the title, the level text, the destination, the restart
# hint and the clock at fixed places (race/race_display.cpp) with the font
# strip data/font.png, which font_strip.py makes, and makes here the same: a
# glyph is its cell's columns that hold any alpha, a cell high, followed by
# the font's spacing (gfx/font.cpp). The letters are
# the glyphs' visible pixels; shadows and the title's wider copies count too.
# A text that changes is every text it can show: any digit in the clock, every
# destination. The level text shows the script's path as it was typed; the
# path here is the one the level maker writes and suggests,
# examples/levelNN.txt. tests/e2e/race_text_areas.sh holds this against a
# frame drawn by the game.

from PIL import Image

import font_strip

SPACING_PX = 1
# The strip widens glyphs with pixels of alpha 1 that show nothing (font_strip.py).
VISIBLE_ALPHA = 2
CENTRE_X, RIGHT, BOTTOM = 1, 2, 4
WIDTH_PX, HEIGHT_PX = 800, 600

TITLE = "Zambrello 1.0.1"
HINT = "Press space to reload and restart"
FINISHED = "Finished!"
DESTINATIONS = ["Checkpoint 1", "Checkpoint 2", "Checkpoint 3", "Goal", FINISHED]
# Where each text is, for a player who reads the message.
PLACES = {"the title": "in the top-left corner", "the level text": "in the top-right corner",
          "the destination": "in the bottom-left corner", "the restart hint": "in the middle of the bottom edge",
          "the clock": "in the bottom-right corner"}


class _Font:
    def __init__(self, strip):
        strip = strip.getchannel("A")
        self.line_height = side = strip.width
        self.glyphs = {}
        for index, char in enumerate(font_strip.CHARSET):
            cell = strip.crop((0, index * side, side, (index + 1) * side))
            box = cell.getbbox()
            # A cell without ink is a third of the cell wide, as the game makes it.
            self.glyphs[char] = cell.crop((box[0], 0, box[2], side)) if box else Image.new("L", (side // 3, side))

    def width(self, text, spacing):
        return sum(self.glyphs[char].width + spacing for char in text)

    def draw(self, ink, x, y, flags, text, spacing=SPACING_PX):
        """Marks the visible pixels of `text` in `ink`, aligned as drawText aligns it."""
        if flags & CENTRE_X:
            x -= self.width(text, spacing) // 2
        elif flags & RIGHT:
            x -= self.width(text, spacing)
        if flags & BOTTOM:
            y -= self.line_height
        for char in text:
            glyph = self.glyphs[char]
            ink.paste(255, (x, y), glyph.point(lambda alpha: 255 if alpha >= VISIBLE_ALPHA else 0))
            x += glyph.width + spacing


def _title(font, ink):
    # Three copies at spacings 1, 0 and -1, centred where the widest starts 16 px from the left edge.
    x = font.width(TITLE, 1) // 2 + 16
    for spacing in (1, 0, -1):
        font.draw(ink, x, 4, CENTRE_X, TITLE, spacing)


def _level_text(font, ink, level_number, script_path):
    font.draw(ink, 784, 10, RIGHT, "Level %d" % level_number)
    font.draw(ink, 784, 10 + font.line_height, RIGHT, script_path)


def _destination(font, ink, destinations):
    # The next destination over its shadow, with its label on the line above;
    # "Finished!" alone once the run is over.
    for text in destinations:
        if text == FINISHED:
            font.draw(ink, 32, 584, BOTTOM, text)
            continue
        font.draw(ink, 32, 584 - font.line_height, BOTTOM, "Destination:")
        font.draw(ink, 34, 586, BOTTOM, text)
        font.draw(ink, 32, 584, BOTTOM, text)


def _hint(font, ink):
    font.draw(ink, 400, 592, CENTRE_X | BOTTOM, HINT)


def _clock(font, ink, digits):
    # Minutes, seconds and hundredths centred 30 px apart, ":" and "." between them, over shadows 2 px right and down.
    for shift in (2, 0):
        for x, text in ((723, ":"), (753, ".")):
            font.draw(ink, x + shift, 584 + shift, CENTRE_X | BOTTOM, text)
        for x in (708, 738, 768):
            for digit in digits:
                font.draw(ink, x + shift, 584 + shift, CENTRE_X | BOTTOM, digit * 2)


def text_ink(level_number, script_path=None, destinations=DESTINATIONS, digits="0123456789"):
    """Each text of the race display on level `level_number` as (name, mode-L image: 255 on its letters)."""
    font = _Font(font_strip.render_strip())
    script_path = script_path or "examples/level%02d.txt" % level_number
    drawings = [("the title", lambda ink: _title(font, ink)),
                ("the level text", lambda ink: _level_text(font, ink, level_number, script_path)),
                ("the destination", lambda ink: _destination(font, ink, destinations)),
                ("the restart hint", lambda ink: _hint(font, ink)),
                ("the clock", lambda ink: _clock(font, ink, digits))]
    texts = []
    for name, drawing in drawings:
        ink = Image.new("L", (WIDTH_PX, HEIGHT_PX), 0)
        drawing(ink)
        texts.append((name, ink))
    return texts
