// caption_font.cpp -- the game's font strip drawn in software, for captions on saved pictures
#include "sim/caption_font.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "app/warning_box.h"
#include "gfx/glyph_scan.h"
#include "gfx/image_file.h"

namespace {

// The strip as row-major RGBA bytes. A strip without an alpha channel counts
// every colour but black as ink, as the game's font does, and is made opaque
// there so that it draws the same way.
std::vector<uint8_t> stripPixels(SDL_Surface* strip)
{
    const bool hasAlpha = (strip->flags & SDL_SRCALPHA) != 0;
    std::vector<uint8_t> rgba = surfacePixels(strip, true);
    if (!hasAlpha) {
        for (size_t i = 0; i < rgba.size(); i += 4)
            rgba[i + 3] = (rgba[i] | rgba[i + 1] | rgba[i + 2]) ? 255 : 0;
    }
    return rgba;
}

}  // namespace

CaptionFont::CaptionFont(const char* path)
{
    SDL_Surface* strip = loadImageOrFail(path, "Cannot load font image: %s", path);
    const int32_t side = strip->w;
    const uint32_t count =
        std::min<uint32_t>({static_cast<uint32_t>(strlen(defaultCharset)), stripCellCount(strip->w, strip->h), 256});
    if (count < 1) {
        SDL_FreeSurface(strip);
        fatalError("Error", "No characters in font");
    }
    for (uint32_t i = 0; i < count; ++i) {
        const GlyphCrop crop = findGlyphCrop(strip, i);
        glyphs.push_back(Glyph{crop.left, static_cast<int32_t>(i) * side, crop.width});
    }
    rgba = stripPixels(strip);
    SDL_FreeSurface(strip);
    lineHeight = side;

    // A character that occurs twice uses its first cell.
    for (uint32_t i = count; i-- > 0;)
        charToGlyph[static_cast<uint8_t>(defaultCharset[i])] = static_cast<uint8_t>(i);
}

const CaptionFont::Glyph& CaptionFont::glyphFor(char c) const
{
    return glyphs[charToGlyph[static_cast<uint8_t>(c)]];
}

int32_t CaptionFont::textWidth(const char* text) const
{
    int32_t width = 0;
    for (const char* c = text; *c; ++c)
        width += glyphFor(*c).width + spacing;
    return width;
}

void CaptionFont::drawText(Raster& raster, int32_t x, int32_t y, const char* text, Rgb colour) const
{
    for (const char* c = text; *c; ++c) {
        const Glyph& glyph = glyphFor(*c);
        for (int32_t row = 0; row < lineHeight; ++row) {
            for (int32_t column = 0; column < glyph.width; ++column) {
                const size_t stripPixel = static_cast<size_t>(glyph.top + row) * lineHeight + glyph.left + column;
                const uint8_t* texel = &rgba[stripPixel * 4];
                const Rgb ink = {static_cast<uint8_t>(colour.r * texel[0] / 255),
                                 static_cast<uint8_t>(colour.g * texel[1] / 255),
                                 static_cast<uint8_t>(colour.b * texel[2] / 255)};
                raster.blend(x + column, y + row, ink, texel[3] / 255.0f);
            }
        }
        x += glyph.width + spacing;
    }
}
