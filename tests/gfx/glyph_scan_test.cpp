// glyph_scan_test.cpp -- counting a strip's cells and finding the ink of a cell in every pixel size
//
// These need no window: the scan reads an SDL surface and nothing else.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "gfx/glyph_scan.h"

namespace {

TEST(StripCellCount, WholeCellsOnlyAndEveryTopRowWithinSixteenBits)
{
    struct Case {
        int32_t width, height;
        uint32_t cells;
    } cases[] = {
        {16, 1000, 62},                  // the last 8 rows are no cell
        {16, 16, 1},       {16, 15, 0},  // shorter than one cell
        {18, 1818, 101},                 // the game's strip
        {1, 40000, 32768},               // cell 32767 starts at row 32767, the last that fits
        {3, 40000, 10923},               // cell 10922 starts at row 32766
        {0, 10, 0},        {10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripCellCount(c.width, c.height), c.cells) << c.width << " x " << c.height;
}

// A strip of two 8-pixel cells in each pixel size SDL has, with ink at columns
// 2 and 5 of cell 1 and none in cell 0. Cell 1's last row is the last row of
// the surface, so a read past a cell's end would leave the pixels.
TEST(FindGlyphCrop, FindsTheInkInEveryPixelSize)
{
    struct Format {
        const char* what;
        int bits;
        Uint32 red, green, blue, alpha;
        Uint32 inkValue;
    } formats[] = {
        {"8-bit grey palette", 8, 0, 0, 0, 0, 200},
        {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F, 0, 0x0001},  // the faintest blue
        {"16-bit 4444 with alpha", 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0x1000},
        {"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0x010000},
        {"32-bit", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0x00000100},
        {"32-bit with alpha, black ink", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0xFF000000},
    };
    const int side = 8;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        const int bytesPerPixel = f.bits / 8;
        const int pitch = side * bytesPerPixel;
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * side * 2, 0);
        for (size_t column : {2, 5}) {
            uint8_t* pixel = &pixels[static_cast<size_t>(side * 2 - 1) * pitch + column * bytesPerPixel];
            for (int byte = 0; byte < bytesPerPixel; ++byte)
                pixel[byte] = static_cast<uint8_t>(f.inkValue >> (8 * byte));
        }
        SDL_Surface* strip =
            SDL_CreateRGBSurfaceFrom(pixels.data(), side, side * 2, f.bits, pitch, f.red, f.green, f.blue, f.alpha);
        ASSERT_NE(strip, nullptr);
        if (f.bits == 8) {
            std::vector<SDL_Color> grey(256);
            for (int i = 0; i < 256; ++i)
                grey[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 0};
            SDL_SetColors(strip, grey.data(), 0, 256);
        }
        if (f.alpha != 0)
            SDL_SetAlpha(strip, SDL_SRCALPHA, 255);

        const GlyphCrop blank = findGlyphCrop(strip, 0);
        EXPECT_EQ(blank.left, 0);
        EXPECT_EQ(blank.width, side / 3);
        const GlyphCrop ink = findGlyphCrop(strip, 1);
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.width, 4);
        SDL_FreeSurface(strip);
    }
}

}  // namespace
