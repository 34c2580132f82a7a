// raster.cpp -- an 8-bit RGB picture in memory and the few shapes the run picture is drawn with
#include "sim/raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

std::vector<uint8_t> surfacePixels(SDL_Surface* surface, bool withAlpha)
{
    // SDL converts any format while blitting into a surface whose masks put
    // red, green, blue (and alpha) in that byte order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    const Uint32 masks[4] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    // A 24-bit pixel on a big-endian machine sits in the low three bytes, so the masks move down
    // one byte to keep red first in memory.
    const int shift = withAlpha ? 0 : 8;
#else
    const Uint32 masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    const int shift = 0;
#endif
    const int bytesPerPixel = withAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(surface->w) * bytesPerPixel;
    // Zero-filled, so a copy that cannot be made returns all-zero pixels.
    std::vector<uint8_t> pixels(rowBytes * surface->h, 0);
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, bytesPerPixel * 8,
                                             masks[0] >> shift, masks[1] >> shift, masks[2] >> shift,
                                             withAlpha ? masks[3] : 0);
    if (!copy)
        return pixels;
    // Nothing restores this setting, so the source surface keeps it after the call.
    SDL_SetAlpha(surface, 0, 255);  // copy colours and alpha as they are, no blending onto the copy
    SDL_BlitSurface(surface, nullptr, copy, nullptr);
    SDL_LockSurface(copy);
    // The copy's pitch may include padding past rowBytes, so rows are copied one at a time.
    for (int32_t y = 0; y < surface->h; ++y)
        memcpy(&pixels[y * rowBytes],
               static_cast<const uint8_t*>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch, rowBytes);
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return pixels;
}

Raster::Raster(int32_t width, int32_t height)
    : width(width), height(height), rgb(static_cast<size_t>(width) * height * 3, 0)
{
}

Raster Raster::fromSurface(SDL_Surface* surface)
{
    Raster raster(surface->w, surface->h);
    // Replaces the zeroed buffer with the surface's bytes; both are w * h * 3 bytes long.
    raster.rgb = surfacePixels(surface, false);
    return raster;
}

Rgb Raster::pixel(int32_t x, int32_t y) const
{
    // Unlike blend, nothing here clips: x must lie in [0, width) and y in [0, height).
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

void Raster::blend(int32_t x, int32_t y, Rgb colour, float opacity)
{
    if (x < 0 || y < 0 || x >= width || y >= height || opacity <= 0)
        return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    // Opacity above 1 counts as 1. At 0.25, black over a channel of 200 gives 200 * 0.75 = 150.
    const float keep = 1 - std::min(opacity, 1.0f);
    const uint8_t channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround(p[i] * keep + channels[i] * (1 - keep)));
}

void Raster::fillRect(int32_t left, int32_t top, int32_t w, int32_t h, Rgb colour, float opacity)
{
    for (int32_t y = top; y < top + h; ++y) {
        for (int32_t x = left; x < left + w; ++x)
            blend(x, y, colour, opacity);
    }
}

void Raster::fillDisc(float x, float y, float radius, Rgb colour)
{
    // The box is widened to whole pixels: x = 30 with radius 1.5 scans columns 28 to 32.
    const int32_t left = static_cast<int32_t>(std::floor(x - radius));
    const int32_t right = static_cast<int32_t>(std::ceil(x + radius));
    const int32_t top = static_cast<int32_t>(std::floor(y - radius));
    const int32_t bottom = static_cast<int32_t>(std::ceil(y + radius));
    for (int32_t py = top; py <= bottom; ++py) {
        for (int32_t px = left; px <= right; ++px) {
            // Each pixel is tested at its centre, half a pixel in from its corner.
            const float dx = px + 0.5f - x, dy = py + 0.5f - y;
            if (dx * dx + dy * dy <= radius * radius)
                blend(px, py, colour);
        }
    }
}

void Raster::drawLine(float x0, float y0, float x1, float y1, float radius, Rgb colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    // At least one step, so a zero-length line still stamps a disc. A length of 3.2 gives 4 steps:
    // 5 discs, 0.8 px apart.
    const int32_t stamps = std::max(1, static_cast<int32_t>(std::ceil(length)));
    for (int32_t i = 0; i <= stamps; ++i) {
        const float t = static_cast<float>(i) / stamps;
        fillDisc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, colour);
    }
}

std::vector<uint8_t> drawnOverNothing(int32_t width, int32_t height, const std::function<void(Raster&)>& draw)
{
    Raster overBlack(width, height);
    Raster overWhite(width, height);
    std::fill(overWhite.rgb.begin(), overWhite.rgb.end(), uint8_t{255});
    draw(overBlack);
    draw(overWhite);
    // Over a background B a colour C of opacity a gives a C + (1 - a) B: over
    // black a C, over white a C + (1 - a) 255.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    // Over white minus over black is (1 - a) 255 in each channel. The three are summed and
    // averaged, with +1 for rounding. An opaque pixel gives 0 and alpha 255; a summed difference
    // of 383 gives (383 + 1) / 3 = 128 and alpha 127.
    for (size_t pixel = 0; pixel < overBlack.rgb.size() / 3; ++pixel) {
        int backgroundShown = 0;
        for (size_t c = 0; c < 3; ++c)
            backgroundShown += overWhite.rgb[pixel * 3 + c] - overBlack.rgb[pixel * 3 + c];
        const int alpha = 255 - (backgroundShown + 1) / 3;
        // A pixel that was not drawn on stays 0, 0, 0, 0.
        if (alpha <= 0)
            continue;
        for (size_t c = 0; c < 3; ++c)
            rgba[pixel * 4 + c] =
                static_cast<uint8_t>(std::min(255, (overBlack.rgb[pixel * 3 + c] * 255 + alpha / 2) / alpha));
        rgba[pixel * 4 + 3] = static_cast<uint8_t>(alpha);
    }
    return rgba;
}
