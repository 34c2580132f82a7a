// font.cpp -- the bitmap font: cutting glyphs from the strip, measuring and placing text
//
// The strip is one column of square cells, one character each, in character-set
// order. Each cell is cropped to the columns that hold ink and becomes a
// texture of its own, so text is proportional. Measuring and drawing touch
// nothing but the tables filled here: one lookup and one drawer call per character.
#include "gfx/font.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "app/warning_box.h"

namespace {

// The cropped glyphs are SDL_Rect values, whose y is a signed 16-bit field.
constexpr int32_t highestCellTop = 32767;

// The pixel at (x, y) in the surface's own format; the surface is locked.
Uint32 readPixel(const SDL_Surface* surface, int32_t x, int32_t y)
{
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch
                     + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2];
#else
        return static_cast<Uint32>(p[2]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[0];
#endif
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

// A strip with an alpha channel marks ink by alpha; one without it by any colour but black.
bool isInk(const SDL_Surface* surface, Uint32 pixel)
{
    Uint8 red, green, blue, alpha;
    SDL_GetRGBA(pixel, surface->format, &red, &green, &blue, &alpha);
    if (surface->flags & SDL_SRCALPHA)
        return alpha != 0;
    return red != 0 || green != 0 || blue != 0;
}

}  // namespace

const char defaultCharset[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "\xE5\xE4\xF6\xC5\xC4\xD6";

Font::Font(const char* path, const char* charset)
    : imagePath(path)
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
    SDL_Surface* strip = IMG_Load(imagePath.c_str());
    if (!strip)
        fatalError("Error", "Cannot load font image: %s", imagePath.c_str());

    int32_t side = strip->w;
    uint32_t cells = 0;
    if (side > 0) {
        cells = static_cast<uint32_t>(strip->h / side);
        cells = std::min<uint32_t>(cells, highestCellTop / side + 1);
    }
    uint32_t count = std::min<uint32_t>({charCount, cells, 256});
    if (count < 1) {
        SDL_FreeSurface(strip);
        fatalError("Error", "No characters in font");
    }
    lineHeight = side;

    for (uint32_t i = 0; i < count; ++i) {
        int32_t cellTop = static_cast<int32_t>(i) * side;
        int32_t left = side;
        int32_t right = 0;
        SDL_LockSurface(strip);
        for (int32_t y = cellTop; y < cellTop + side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                if (isInk(strip, readPixel(strip, x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        SDL_UnlockSurface(strip);

        int32_t cropLeft = 0;
        int32_t glyphWidth = side / 3;  // a cell without ink is a blank of a third of the side
        if (left <= right) {
            cropLeft = left;
            glyphWidth = right - left + 1;
        }
        Sprite& glyph = glyphs[i];
        glyph.width = glyphWidth;
        glyph.height = side;
        SDL_Rect crop = {static_cast<Sint16>(cropLeft), static_cast<Sint16>(cellTop),
                         static_cast<Uint16>(glyphWidth), static_cast<Uint16>(side)};
        glyph.texture = textureFromSurface(strip, glyph, &crop);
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

void Font::drawText(int32_t x, int32_t y, int flags, const char* text,
                    float r, float g, float b, float a) const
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
