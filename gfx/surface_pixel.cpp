// surface_pixel.cpp -- reading one pixel of a software surface in its own format
#include "gfx/surface_pixel.h"

#include <SDL.h>

#include <cstring>

uint32_t readPixel(const SDL_Surface* surface, int32_t x, int32_t y)
{
    const int bytesPerPixel = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytesPerPixel;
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
