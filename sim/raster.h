// raster.h -- an 8-bit RGB picture in memory and the few shapes the run picture is drawn with
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Surface;

// The surface's pixels, whatever its format, as row-major bytes: red, green,
// blue, and alpha too when `withAlpha` is set. All zero if no work surface can
// be made.
std::vector<uint8_t> surfacePixels(SDL_Surface* surface, bool withAlpha);

struct Rgb {
    uint8_t r, g, b;
};

// Pixel (x, y) covers [x, x + 1) x [y, y + 1) in level coordinates, so a car
// at (30.0, 60.0) sits on the corner of pixel (30, 60). Anything drawn outside
// the picture is clipped.
class Raster {
public:
    Raster(int32_t width, int32_t height);
    // A copy of the surface's pixels, whatever its format.
    static Raster fromSurface(SDL_Surface* surface);

    Rgb pixel(int32_t x, int32_t y) const;
    // Mixes the colour into the pixel; opacity 0 leaves it, 1 replaces it.
    void blend(int32_t x, int32_t y, Rgb colour, float opacity = 1);
    void fillRect(int32_t left, int32_t top, int32_t width, int32_t height, Rgb colour, float opacity = 1);
    // Every pixel whose centre lies within `radius` of (x, y).
    void fillDisc(float x, float y, float radius, Rgb colour);
    // A line `radius` thick on each side: discs stamped along it a pixel apart.
    void drawLine(float x0, float y0, float x1, float y1, float radius, Rgb colour);

    int32_t width;
    int32_t height;
    std::vector<uint8_t> rgb;  // row-major red, green, blue triples
};

// What `draw` draws, on a transparent picture: row-major red, green, blue and
// alpha bytes, the colours not premultiplied. Drawn once over black and once
// over white, the two give each pixel's opacity (how much of the background
// still shows) and colour, whatever blending the drawing does.
std::vector<uint8_t> drawnOverNothing(int32_t width, int32_t height, const std::function<void(Raster&)>& draw);
