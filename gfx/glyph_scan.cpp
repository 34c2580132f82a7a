// glyph_scan.cpp -- the cells of a font strip: their characters and the columns of ink in each
//
// Pure surface reading, no OpenGL, so the scan can be checked on any picture.
#include "gfx/glyph_scan.h"

#include <SDL.h>

#include <algorithm>

#include "gfx/surface_pixel.h"

const char defaultCharset[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "\xE5\xE4\xF6\xC5\xC4\xD6";

namespace {

// The cropped glyphs are SDL_Rect values, whose y is a signed 16-bit field.
constexpr int32_t highestCellTop = 32767;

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

uint32_t stripCellCount(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const uint32_t cells = static_cast<uint32_t>(height / width);
    return std::min<uint32_t>(cells, highestCellTop / width + 1);
}

GlyphCrop findGlyphCrop(SDL_Surface* strip, uint32_t cell)
{
    const int32_t side = strip->w;
    const int32_t cellTop = static_cast<int32_t>(cell) * side;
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

    if (left > right)
        return GlyphCrop{0, side / 3};
    return GlyphCrop{left, right - left + 1};
}
