// contest_picture_test.cpp -- a contest's best runs over the level: a colour each, the best on top, and the legend
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/caption_font.h"
#include "sim/contest_picture.h"
#include "sim/raster.h"
#include "test_level.h"

namespace {

bool operator==(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::string text(Rgb colour)
{
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

// A straight path from (x0, y0) to (x1, y1), a point per pixel.
std::vector<RunPoint> straightPath(float x0, float y0, float x1, float y1)
{
    std::vector<RunPoint> points;
    for (int i = 0; i <= 100; ++i)
        points.push_back({x0 + (x1 - x0) * i / 100, y0 + (y1 - y0) * i / 100, 2});
    return points;
}

// Whether any pixel in the rectangle has the colour.
bool anyPixel(const Raster& picture, int left, int top, int width, int height, Rgb colour)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (picture.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST(ContestPicture, EachRunInItsColourTheBestOnTopAndALegendLinePerRun)
{
    const Rgb grey = {100, 100, 100}, white = {255, 255, 255};
    Raster picture(400, 300);
    picture.fillRect(0, 0, picture.width, picture.height, grey);
    const CaptionFont font("data/font.png");
    // The winner across the picture at y 50; the second crosses it going down at x 300.
    const std::vector<PicturedRun> runs = {
        {1, "00:09.02", "entries/ann.txt", straightPath(20, 50, 380, 50), true},
        {2, "DNF 1/2", "entries/bob.txt", straightPath(300, 20, 300, 150), false},
    };
    TestLevel level(400, 300, 20, 50, 1);
    level.fill(0, 0, 399, 299, Wall);  // no track anywhere: the legend in its first corner
    drawContest(picture, font, runs, level);

    struct Case {
        int x, y;
        Rgb colour;
        const char* note;
    } cases[] = {
        {100, 50, pictureRunColour(0), "the best run's path"},
        {300, 100, pictureRunColour(1), "the second's path"},
        {300, 50, pictureRunColour(0), "where they cross, the best on top"},
        {100, 47, {0, 0, 0}, "the dark edge beside a path"},
        {100, 80, grey, "the level picture elsewhere"},
        {300, 150, pictureRunColour(1), "an unfinished run's end: a disc of its colour"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(picture.pixel(c.x, c.y)), text(c.colour)) << c.note << " at (" << c.x << ", " << c.y << ")";
    EXPECT_TRUE(anyPixel(picture, 372, 42, 16, 16, white)) << "a chequered square where the best run finished";
    EXPECT_NE(text(picture.pixel(300, 154)), text(pictureRunColour(1))) << "the disc is ringed in black";

    // The legend: a line per run from the bottom-left corner up, a bar of the
    // run's colour, then white text on the darkened picture.
    const int rowHeight = font.lineHeight + 2;
    const int legendTop = picture.height - 2 * rowHeight - 8;
    EXPECT_TRUE(anyPixel(picture, 0, legendTop, 24, rowHeight + 4, pictureRunColour(0))) << "the first line's bar";
    EXPECT_TRUE(anyPixel(picture, 0, legendTop + rowHeight, 24, rowHeight + 4, pictureRunColour(1)))
        << "the second line's bar";
    EXPECT_FALSE(anyPixel(picture, 0, legendTop + rowHeight, 24, rowHeight + 4, pictureRunColour(0)))
        << "the first run's colour only on its own line";
    const int textWidth = font.textWidth("2  DNF 1/2  entries/bob.txt");
    EXPECT_TRUE(anyPixel(picture, 24, legendTop, textWidth, rowHeight, white)) << "the first line's text";
    EXPECT_TRUE(anyPixel(picture, 24, legendTop + rowHeight, textWidth, rowHeight, white)) << "the second line's text";
    const Rgb band = picture.pixel(24 + textWidth + 2, picture.height - 3);
    EXPECT_LT(band.r, 50) << "the band darkens the picture behind the legend: " << text(band);
    EXPECT_EQ(text(picture.pixel(24 + textWidth + 40, picture.height - 3)), text(grey)) << "and ends after the text";
    EXPECT_FALSE(anyPixel(picture, 0, 0, 400, 40, white) || anyPixel(picture, 0, 60, 400, legendTop - 61, white))
        << "nothing white above the legend but the start ring and the finish, at y 42 to 58";
}

// Level 6's checkpoint 3 lay under the legend: it goes to the corner where
// it covers the fewest cells of track, the bottom-left one when they tie.
TEST(ContestPicture, TheLegendGoesWhereItCoversTheFewestCellsOfTrack)
{
    const CaptionFont font("data/font.png");
    const std::vector<PicturedRun> runs = {
        {1, "00:09.02", "a.txt", straightPath(150, 150, 250, 150), true},
        {2, "00:09.50", "b.txt", straightPath(150, 160, 250, 160), true},
    };
    struct Wall {
        int32_t left, top, right, bottom;
    };
    struct Case {
        const char* note;
        std::vector<Wall> walls;        // the rest is track
        int32_t legendLeft, legendTop;  // the corner's quarter of the picture
    } cases[] = {
        {"track everywhere: a tie", {}, 0, 150},
        {"track in the bottom-left quarter only", {{0, 0, 399, 149}, {200, 150, 399, 299}}, 200, 150},
        {"track along the bottom only", {{0, 0, 399, 149}}, 0, 0},
        {"wall in the top-right corner only", {{200, 0, 399, 100}}, 200, 0},
    };
    for (const Case& c : cases) {
        Raster picture(400, 300);
        TestLevel level(400, 300, 150, 150, 0);
        for (const Wall& wall : c.walls)
            level.fill(wall.left, wall.top, wall.right, wall.bottom, MaskCell::Wall);
        drawContest(picture, font, runs, level);
        bool inCorner = false, elsewhere = false;
        for (int32_t y = 0; y < 300; ++y) {
            for (int32_t x = 0; x < 400; ++x) {
                // The legend's bars: the runs' colours, away from their paths.
                const Rgb colour = picture.pixel(x, y);
                if (!(colour == pictureRunColour(0)) || (y > 140 && y < 170 && x > 140 && x < 260))
                    continue;
                const bool inside = x >= c.legendLeft && x < c.legendLeft + 200 && y >= c.legendTop
                                    && y < c.legendTop + 150;
                (inside ? inCorner : elsewhere) = true;
            }
        }
        EXPECT_TRUE(inCorner && !elsewhere) << c.note;
    }
}

}  // namespace
