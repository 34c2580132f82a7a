// font.h -- the proportional bitmap font cut from a vertical strip of square cells
#pragma once

#include <cstdint>
#include <string>

#include "gfx/glyph_scan.h"
#include "gfx/sprite.h"

// Draws one glyph with its top-left corner at (x, y) in colour (r, g, b, a).
using GlyphDrawer = void (*)(const Sprite& glyph, float x, float y, float r, float g, float b, float a);

// Alignment flags of drawText, combined with OR. With no horizontal flag x is
// the left end, with no vertical flag y is the top of the line.
enum TextFlags : int {
    TextCenterX = 1,  // x is the horizontal centre
    TextRight = 2,    // x is the right end (TextCenterX wins)
    TextCenterY = 4,  // y is the vertical centre of the line
    TextBottom = 8,   // y is the bottom of the line (TextCenterY wins)
};

class Font {
public:
    // Loads the strip at `path`; `charset` null means defaultCharset. Shows a
    // message and ends the process when the strip cannot be used.
    Font(const char* path, const char* charset);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A null drawer keeps the present one.
    void setGlyphDrawer(GlyphDrawer drawer);
    // Width in pixels, the spacing after the last character included.
    int32_t textWidth(const char* text) const;
    void drawText(int32_t x, int32_t y, int flags, const char* text, float r, float g, float b, float a) const;

    int32_t spacing = 1;     // extra pixels after every glyph
    int32_t lineHeight = 0;  // the strip's cell side

private:
    void buildCharMap(const char* charset);
    void loadGlyphs();

    int32_t loaded = 0;
    std::string imagePath;
    uint8_t charToGlyph[256] = {};  // every entry below glyphCount once loaded
    Sprite glyphs[256];
    uint32_t charCount = 0;
    uint32_t glyphCount = 0;  // glyphs filled from the strip, the only ones ever read
    GlyphDrawer glyphDrawer = nullptr;
};
