// contest_picture_test.cpp -- a contest's best runs over the level: a colour each, the best on top, and the legend
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/caption_font.h"
#include "sim/contest_picture.h"
#include "sim/raster.h"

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
    drawContest(picture, font, runs);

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

}  // namespace
