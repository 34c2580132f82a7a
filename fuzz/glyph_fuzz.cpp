// glyph_fuzz.cpp -- any small picture as a font strip: counting its cells and scanning each for ink
//
// The first byte picks the pixel format (1 to 4 bytes per pixel, with or
// without an alpha channel), the second the strip's width (1 to 64 pixels);
// the rest are the pixel rows, as many whole rows as there are. The pixels are
// copied into a buffer of exactly the picture's size, so reading past it is a
// finding.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "gfx/glyph_scan.h"

namespace {

struct PixelFormat {
    int bitsPerPixel;
    Uint32 red, green, blue, alpha;
};

// Without alpha, then with it; paletted surfaces take no masks.
const PixelFormat formats[2][4] = {
    {{8, 0, 0, 0, 0},
     {16, 0xF800, 0x07E0, 0x001F, 0},
     {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
     {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {{8, 0, 0, 0, 0},
     {16, 0x0F00, 0x00F0, 0x000F, 0xF000},
     {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
     {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int bytesPerPixel = data[0] % 4 + 1;
    const bool withAlpha = (data[0] & 4) != 0;
    const PixelFormat& format = formats[withAlpha][bytesPerPixel - 1];
    const int32_t width = data[1] % 64 + 1;
    const size_t pitch = static_cast<size_t>(width) * bytesPerPixel;
    const int32_t height = static_cast<int32_t>((size - 2) / pitch);
    if (height == 0)
        return 0;

    std::vector<uint8_t> pixels(data + 2, data + 2 + pitch * height);
    SDL_Surface* strip = SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, format.bitsPerPixel,
                                                  static_cast<int>(pitch), format.red, format.green, format.blue,
                                                  format.alpha);
    FUZZ_CHECK(strip != nullptr);
    if (withAlpha)
        SDL_SetAlpha(strip, SDL_SRCALPHA, 255);

    const uint32_t cells = stripCellCount(width, height);
    // Every counted cell lies in the strip, and its top row fits SDL_Rect's 16-bit y.
    FUZZ_CHECK(cells <= static_cast<uint32_t>(height / width));
    FUZZ_CHECK(cells == 0 || (cells - 1) * width <= 32767);
    for (uint32_t cell = 0; cell < cells && cell < 256; ++cell) {
        const GlyphCrop crop = findGlyphCrop(strip, cell);
        FUZZ_CHECK(crop.left >= 0 && crop.width >= 0 && crop.left + crop.width <= width);
        FUZZ_CHECK(crop.width >= 1 || width < 3);
    }
    SDL_FreeSurface(strip);
    return 0;
}
