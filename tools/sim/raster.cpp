// raster.cpp -- an 8-bit RGB picture in memory and the few shapes the run picture is drawn with
#include "tools/sim/raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The pixels are held in rows from top to bottom, with red, green and blue bytes for each pixel,
// and every byte starts at zero (black).
Raster::Raster(int32_t width, int32_t height)
    : width(width), height(height), rgb(static_cast<size_t>(width) * height * 3, 0)
{
}

// Copies any SDL surface through a temporary 24-bit surface; if that surface cannot be created,
// the raster is returned all black at the source's size.
Raster Raster::fromSurface(SDL_Surface* surface)
{
    // SDL converts any format while blitting into a surface whose masks put
    // red, green and blue in that byte order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    const Uint32 redMask = 0xFF0000, greenMask = 0x00FF00, blueMask = 0x0000FF;
#else
    const Uint32 redMask = 0x0000FF, greenMask = 0x00FF00, blueMask = 0xFF0000;
#endif
    Raster raster(surface->w, surface->h);
    SDL_Surface* rgbSurface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, 24, redMask, greenMask, blueMask, 0);
    if (!rgbSurface)
        return raster;
    SDL_SetAlpha(surface, 0, 255);  // copy the colours, do not blend them onto black
    SDL_BlitSurface(surface, nullptr, rgbSurface, nullptr);
    SDL_LockSurface(rgbSurface);
    // Rows are copied one at a time because the surface's pitch may be wider than width × 3; only
    // the first width × 3 bytes of each row are taken.
    for (int32_t y = 0; y < surface->h; ++y)
        memcpy(&raster.rgb[static_cast<size_t>(y) * surface->w * 3],
               static_cast<const uint8_t*>(rgbSurface->pixels) + y * rgbSurface->pitch,
               static_cast<size_t>(surface->w) * 3);
    SDL_UnlockSurface(rgbSurface);
    SDL_FreeSurface(rgbSurface);
    return raster;
}

// Unlike blend, this does not check bounds, so x and y must lie inside the raster.
Rgb Raster::pixel(int32_t x, int32_t y) const
{
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels outside the raster and opacity at or below zero change nothing, and opacity above 1
// counts as 1. Example: channel 100 under colour 200 at opacity 0.25 keeps 0.75, giving round(75 +
// 50) = 125.
void Raster::blend(int32_t x, int32_t y, Rgb colour, float opacity)
{
    if (x < 0 || y < 0 || x >= width || y >= height || opacity <= 0)
        return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    const float keep = 1 - std::min(opacity, 1.0f);
    const uint8_t channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround(p[i] * keep + channels[i] * (1 - keep)));
}

// A rectangle may reach past the edges because blend clips each pixel; a width or height of zero
// or less draws nothing.
void Raster::fillRect(int32_t left, int32_t top, int32_t w, int32_t h, Rgb colour, float opacity)
{
    for (int32_t y = top; y < top + h; ++y) {
        for (int32_t x = left; x < left + w; ++x)
            blend(x, y, colour, opacity);
    }
}

void Raster::fillDisc(float x, float y, float radius, Rgb colour)
{
    const int32_t left = static_cast<int32_t>(std::floor(x - radius));
    const int32_t right = static_cast<int32_t>(std::ceil(x + radius));
    const int32_t top = static_cast<int32_t>(std::floor(y - radius));
    const int32_t bottom = static_cast<int32_t>(std::ceil(y + radius));
    for (int32_t py = top; py <= bottom; ++py) {
        for (int32_t px = left; px <= right; ++px) {
            // A pixel is filled when its centre lies within the radius; the floor-to-ceil box
            // covers every such centre.
            const float dx = px + 0.5f - x, dy = py + 0.5f - y;
            if (dx * dx + dy * dy <= radius * radius)
                blend(px, py, colour);
        }
    }
}

void Raster::drawLine(float x0, float y0, float x1, float y1, float radius, Rgb colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Discs land at stamps + 1 evenly spaced points, no more than a pixel apart. Example: (0,0) to
    // (3,4) has length 5, so discs fall at t = 0, 0.2, …, 1.
    const int32_t stamps = std::max(1, static_cast<int32_t>(std::ceil(length)));
    for (int32_t i = 0; i <= stamps; ++i) {
        const float t = static_cast<float>(i) / stamps;
        fillDisc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, colour);
    }
}
