// surface_pixel.h -- reading pixels of a software surface in its own format
#pragma once

#include <cstdint>

struct SDL_PixelFormat;
struct SDL_Surface;

// The raw value of the pixel at (x, y) of a locked surface of 1 to 4 bytes per
// pixel; SDL_GetRGB or SDL_GetRGBA with the surface's format decodes it.
uint32_t readPixel(const SDL_Surface* surface, int32_t x, int32_t y);

// Where red, green and blue lie within each pixel's bytes.
struct ColourBytes {
    int32_t red;
    int32_t green;
    int32_t blue;
};

// For a format of 3 or 4 bytes per pixel whose red, green and blue are each
// one whole byte (an 8-bit mask at a byte boundary), as the PNG and JPEG
// decoders give them: those bytes' places within a pixel, in memory order. A
// pixel's byte there is then exactly what SDL_GetRGB gives for that channel.
// False for every other format (paletted, 16-bit, channels of other widths).
bool colourBytes(const SDL_PixelFormat& format, ColourBytes& bytes);
