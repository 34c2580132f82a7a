// png_fixture.h -- writing small PNG files for the mask loader's tests
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of packed 8-bit RGB pixels, row-major, that tests paint pixel by pixel.
struct RgbPicture {
    RgbPicture(int width, int height) : width(width), height(height), rgb(size_t(width) * height * 3) {}
    void set(int x, int y, uint8_t red, uint8_t green, uint8_t blue)
    {
        uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }
    int width;
    int height;
    std::vector<uint8_t> rgb;
};

enum class PngKind {
    Rgb,        // 8-bit truecolour, 24 bits per pixel
    Rgba,       // 8-bit truecolour with alpha (alpha 0 everywhere: it must play no part)
    Paletted,   // 8-bit palette, every pixel's colour kept
    Grey,       // 8-bit grey, from the red channel
};

// Writes the picture as a PNG of the given kind (uncompressed deflate blocks);
// false when the file cannot be written or a palette would need over 256 colours.
bool writePng(const std::string& path, const RgbPicture& picture, PngKind kind);
