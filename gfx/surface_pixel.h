// surface_pixel.h -- reading one pixel of a software surface in its own format
#pragma once

#include <cstdint>

struct SDL_Surface;

// The raw value of the pixel at (x, y) of a locked surface of 1 to 4 bytes per
// pixel; SDL_GetRGB or SDL_GetRGBA with the surface's format decodes it.
uint32_t readPixel(const SDL_Surface* surface, int32_t x, int32_t y);
