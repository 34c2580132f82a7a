// surface_pixel.cpp -- reading pixels of a software surface in its own format
#include "gfx/surface_pixel.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace {

// The memory place of the byte that a channel's 8-bit mask covers, or -1.
int32_t channelByte(const SDL_PixelFormat& format, Uint32 mask, Uint8 shift, Uint8 loss)
{
    if (loss != 0 || shift % 8 != 0 || shift / 8 >= format.BytesPerPixel || mask != Uint32{0xFF} << shift)
        return -1;
    // readPixel puts the first byte lowest on a little-endian machine, highest on a big-endian one.
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        return format.BytesPerPixel - 1 - shift / 8;
    return shift / 8;
}

}  // namespace

uint32_t readPixel(const SDL_Surface* surface, int32_t x, int32_t y)
{
    const int bytesPerPixel = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch
                     + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    switch (bytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        Uint16 value;
        memcpy(&value, p, sizeof value);
        return value;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
            return static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2];
        return static_cast<Uint32>(p[2]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[0];
    default: {
        Uint32 value;
        memcpy(&value, p, sizeof value);
        return value;
    }
    }
}

bool colourBytes(const SDL_PixelFormat& format, ColourBytes& bytes)
{
    if (format.palette || (format.BytesPerPixel != 3 && format.BytesPerPixel != 4))
        return false;
    bytes.red = channelByte(format, format.Rmask, format.Rshift, format.Rloss);
    bytes.green = channelByte(format, format.Gmask, format.Gshift, format.Gloss);
    bytes.blue = channelByte(format, format.Bmask, format.Bshift, format.Bloss);
    return bytes.red >= 0 && bytes.green >= 0 && bytes.blue >= 0;
}
