// caption_font.h -- the game's font strip drawn in software, for captions on saved pictures
#pragma once

#include <cstdint>
#include <vector>

#include "sim/raster.h"

// Cut from the strip as the game's Font cuts it: square cells in the order of
// defaultCharset, each cropped to its columns with ink, an empty cell a blank
// a third of the side wide, one pixel of spacing after every glyph, and a
// character outside the set or past the strip's end drawn as the first cell.
class CaptionFont {
public:
    // Loads the strip at `path`; shows the game's message and ends the
    // process when it cannot be loaded or holds no cell.
    explicit CaptionFont(const char* path);

    int32_t textWidth(const char* text) const;
    // (x, y) is the top-left corner of the line; the colour is multiplied by
    // the strip's own colour and laid on with its alpha, as the game draws it.
    void drawText(Raster& raster, int32_t x, int32_t y, const char* text, Rgb colour) const;

    int32_t lineHeight = 0;  // the strip's cell side
    int32_t spacing = 1;

private:
    struct Glyph {
        int32_t left = 0;  // first column in the strip
        int32_t top = 0;   // first row in the strip
        int32_t width = 0;
    };
    const Glyph& glyphFor(char c) const;

    std::vector<uint8_t> rgba;  // the strip, row-major, lineHeight pixels wide
    std::vector<Glyph> glyphs;
    uint8_t charToGlyph[256] = {};
};
