// font.cpp -- the bitmap font: cutting glyphs from the strip, measuring and placing text
//
// The strip is one column of square cells, one character each, in character-set
// order. Each cell is cropped to the columns that hold ink and becomes a
// texture of its own, so text is proportional. Measuring and drawing touch
// nothing but the tables filled here: one lookup and one drawer call per character.
#include "gfx/font.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "app/warning_box.h"
#include "gfx/glyph_scan.h"
#include "gfx/image_file.h"

Font::Font(const char* path, const char* charset) : imagePath(path)
{
    buildCharMap(charset ? charset : defaultCharset);
    setGlyphDrawer(drawSprite);
    loadGlyphs();
}

Font::~Font()
{
    for (uint32_t i = 0; i < glyphCount; ++i) {
        if (glyphs[i].texture != 0)
            deleteTexture(&glyphs[i].texture);
    }
}

void Font::setGlyphDrawer(GlyphDrawer drawer)
{
    if (drawer)
        glyphDrawer = drawer;
}

// A character that occurs twice uses its first cell. Glyph indices are 8 bits,
// so characters past the 256th of the set cannot have a cell of their own.
void Font::buildCharMap(const char* charset)
{
    charCount = static_cast<uint32_t>(strlen(charset));
    std::fill(std::begin(charToGlyph), std::end(charToGlyph), 0);
    for (uint32_t i = std::min<uint32_t>(charCount, 256); i-- > 0;)
        charToGlyph[static_cast<uint8_t>(charset[i])] = static_cast<uint8_t>(i);
}

void Font::loadGlyphs()
{
    SDL_Surface* strip = loadImageOrFail(imagePath.c_str(), "Cannot load font image: %s", imagePath.c_str());

    const int32_t side = strip->w;
    const uint32_t count = std::min<uint32_t>({charCount, stripCellCount(strip->w, strip->h), 256});
    if (count < 1) {
        SDL_FreeSurface(strip);
        fatalError("Error", "No characters in font");
    }
    lineHeight = side;

    for (uint32_t i = 0; i < count; ++i) {
        const GlyphCrop crop = findGlyphCrop(strip, i);
        Sprite& glyph = glyphs[i];
        glyph.width = crop.width;
        glyph.height = side;
        SDL_Rect rect = {static_cast<Sint16>(crop.left), static_cast<Sint16>(static_cast<int32_t>(i) * side),
                         static_cast<Uint16>(crop.width), static_cast<Uint16>(side)};
        glyph.texture = textureFromSurface(strip, glyph, &rect);
    }
    SDL_FreeSurface(strip);

    // Characters whose cell lies past the end of the strip measure and draw as
    // glyph 0, so no unfilled glyph record is ever read.
    glyphCount = count;
    for (uint8_t& glyphIndex : charToGlyph) {
        if (glyphIndex >= count)
            glyphIndex = 0;
    }
    loaded = 1;
}

int32_t Font::textWidth(const char* text) const
{
    if (!text)
        return 0;
    int32_t width = 0;
    for (const char* c = text; *c; ++c)
        width += glyphs[charToGlyph[static_cast<uint8_t>(*c)]].width + spacing;
    return width;
}

void Font::drawText(int32_t x, int32_t y, int flags, const char* text, float r, float g, float b, float a) const
{
    if (!text)
        return;
    // Integer division truncates toward zero, also for a negative width.
    if (flags & TextCenterX)
        x -= textWidth(text) / 2;
    else if (flags & TextRight)
        x -= textWidth(text);
    if (flags & TextCenterY)
        y -= lineHeight / 2;
    else if (flags & TextBottom)
        y -= lineHeight;

    for (const char* c = text; *c; ++c) {
        const Sprite& glyph = glyphs[charToGlyph[static_cast<uint8_t>(*c)]];
        glyphDrawer(glyph, static_cast<float>(x), static_cast<float>(y), r, g, b, a);
        x += glyph.width + spacing;
    }
}
