// run_picture_test.cpp -- the coordinate grid under a run picture: its lines, their strength and labels; drawing on a
// transparent layer
#include <gtest/gtest.h>

#include <cmath>

#include "sim/caption_font.h"
#include "sim/raster.h"
#include "sim/run_picture.h"

namespace {

// A grey picture with the grid drawn on it, in the game's own font.
struct GridPicture {
    GridPicture() : picture(330, 260)
    {
        picture.fillRect(0, 0, picture.width, picture.height, grey);
        drawGrid(picture, font);
    }
    const Rgb grey = {100, 100, 100};
    CaptionFont font{"data/font.png"};
    Raster picture;
};

TEST(RunPictureGrid, LightLinesEveryFiftyPixelsStrongerEveryHundred)
{
    GridPicture grid;
    struct Case {
        int x, y;
        int red;  // white over the grey, 0.25 or 0.45 of the way
        const char* note;
    } cases[] = {
        {25, 120, 100, "between the lines"},
        {50, 120, 139, "a line every 50 px, across"},
        {250, 120, 139, "the last one across"},
        {25, 150, 139, "a line every 50 px, down"},
        {100, 120, 170, "every 100 px stronger, across"},
        {25, 200, 170, "every 100 px stronger, down"},
        {0, 120, 100, "none on the edge"},
        {51, 120, 100, "one pixel wide"},
    };
    for (const Case& c : cases) {
        const Rgb pixel = grid.picture.pixel(c.x, c.y);
        EXPECT_EQ(pixel.r, c.red) << c.note << " at (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(pixel.g, pixel.r) << c.note;
        EXPECT_EQ(pixel.b, pixel.r) << c.note;
    }
}

TEST(RunPictureGrid, EveryHundredPixelsIsLabelledBesideItsLine)
{
    GridPicture grid;
    // White label text near the top of each 100 px column and the left of each
    // 100 px row; none beside the 50 px lines.
    auto whiteIn = [&grid](int left, int top, int width, int height) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const Rgb p = grid.picture.pixel(x, y);
                if (p.r == 255 && p.g == 255 && p.b == 255)
                    return true;
            }
        }
        return false;
    };
    const int labelHeight = grid.font.lineHeight + 2;
    EXPECT_TRUE(whiteIn(101, 0, grid.font.textWidth("100") + 3, labelHeight)) << "100 across";
    EXPECT_TRUE(whiteIn(301, 0, grid.font.textWidth("300") + 3, labelHeight)) << "300 across";
    EXPECT_TRUE(whiteIn(0, 101, grid.font.textWidth("200") + 3, labelHeight)) << "100 down";
    EXPECT_TRUE(whiteIn(0, 201, grid.font.textWidth("200") + 3, labelHeight)) << "200 down";
    EXPECT_FALSE(whiteIn(51, 0, 40, labelHeight)) << "no label at 50 across";
    EXPECT_FALSE(whiteIn(0, 51, 40, labelHeight)) << "no label at 50 down";
    EXPECT_FALSE(whiteIn(0, 0, 45, 45)) << "no label at the origin";
}

}  // namespace

// The grid drawn on nothing and laid over the grey (as the page lays its
// layer over the game) gives the grid drawn on the grey, within the rounding
// of 8-bit alpha; where nothing was drawn the layer is clear.
TEST(RunPictureLayer, ALayerDrawnOverNothingLaidOverAPictureIsTheDrawingOnIt)
{
    GridPicture grid;
    const std::vector<uint8_t> layer = drawnOverNothing(grid.picture.width, grid.picture.height,
                                                        [&grid](Raster& picture) { drawGrid(picture, grid.font); });
    int differing = 0, clear = 0;
    for (int32_t y = 0; y < grid.picture.height; ++y) {
        for (int32_t x = 0; x < grid.picture.width; ++x) {
            const uint8_t* pixel = &layer[(static_cast<size_t>(y) * grid.picture.width + x) * 4];
            const float alpha = pixel[3] / 255.0f;
            clear += pixel[3] == 0;
            const Rgb drawn = grid.picture.pixel(x, y);
            const uint8_t expected[] = {drawn.r, drawn.g, drawn.b};
            for (int c = 0; c < 3; ++c) {
                const float laid = pixel[c] * alpha + grid.grey.r * (1 - alpha);
                differing += std::fabs(laid - expected[c]) > 1.5f;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(clear, grid.picture.width * grid.picture.height / 2) << "most of the picture is between the lines";
    EXPECT_EQ(layer[3], 0) << "no line on the edge";
}
