// level_check_test.cpp -- the warnings of the level check on small painted masks, and band thickness
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "track/level.h"
#include "track/level_check.h"
#include "track/mask.h"
#include "track/mask_bands.h"

namespace {

// Mask colours as 0xRRGGBB.
const uint32_t black = 0x000000, blue = 0x0000FF, green = 0x00FF00, cyan = 0x00FFFF, red = 0xFF0000, magenta = 0xFF00FF,
               yellow = 0xFFFF00, white = 0xFFFFFF;

// A mask painted in RGB, then decoded and checked as the level check does.
struct Mask {
    int32_t width;
    int32_t height;
    // rgb holds width * height pixels as three bytes each, red first, row after row with no
    // padding, which is the layout decodeMask and countMaskClasses are handed here.
    std::vector<uint8_t> rgb;

    // The buffer starts all zero, so every pixel is black until painted.
    Mask(int32_t w, int32_t h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}

    // Inclusive corners.
    Mask& fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour)
    {
        // Both corners are inclusive and nothing checks them against the mask size, so callers
        // keep them inside; fill(40, 2, 47, 57) paints 8 x 56 = 448 pixels.
        for (int32_t y = top; y <= bottom; ++y) {
            for (int32_t x = left; x <= right; ++x) {
                uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                // The shifts pick the red, green and blue bytes of 0xRRGGBB, and storing into
                // uint8_t keeps only the low 8 bits, so cyan 0x00FFFF gives 0, 255, 255.
                p[0] = colour >> 16;
                p[1] = colour >> 8;
                p[2] = colour;
            }
        }
        // Returning the mask lets fills and points chain, as cleanLevel does.
        return *this;
    }
    Mask& point(int32_t x, int32_t y, uint32_t colour) { return fill(x, y, x, y, colour); }

    // Each call decodes a new Level from the current bytes, so painting after an earlier call is
    // seen; the class counts are taken from the RGB bytes themselves, not from the decoded cells.
    std::vector<std::string> warnings() const
    {
        Level level;
        decodeMask(level, width, height, rgb.data());
        return levelWarnings(level, countMaskClasses(width, height, rgb.data()));
    }
    std::vector<MaskBand> bands() const
    {
        Level level;
        decodeMask(level, width, height, rgb.data());
        // Bands are found on the decoded cells, in which start and marker pixels already read as
        // Open.
        return findMaskBands(level.mask, width, height);
    }
};

// A 120 x 60 straight with walls along the top and bottom, the car starting
// at (20, 30) facing right, three 8-pixel checkpoints and the goal.
Mask cleanLevel()
{
    Mask mask(120, 60);
    // Two-pixel walls on rows 0-1 and 58-59; the nearest wall pixel to the start at (20, 30) is on
    // row 58, 28 px away, beyond the 24 px probe.
    mask.fill(0, 0, 119, 1, white).fill(0, 58, 119, 59, white);
    // The marker lies left of the start, so the car faces right, away from it.
    mask.point(20, 30, blue).point(10, 30, magenta);
    // Each band is 8 columns across the 56 rows between the walls, 448 pixels, thicker than the 6
    // px minimum.
    mask.fill(40, 2, 47, 57, green).fill(60, 2, 67, 57, cyan).fill(80, 2, 87, 57, yellow);
    mask.fill(100, 2, 107, 57, red);
    return mask;
}

TEST(LevelCheck, ACleanLevelHasNoWarnings)
{
    EXPECT_EQ(cleanLevel().warnings(), std::vector<std::string>{});
    // The limits themselves pass: a band of exactly 6 px, a wall exactly 25 px from the start.
    Mask edges = cleanLevel();
    // Repainting columns 40-41 black leaves checkpoint 1 on columns 42-47, exactly 6 px thick.
    edges.fill(40, 2, 47, 57, black).fill(42, 2, 47, 57, green);
    // (45, 30) is 25 px right of the start, just outside the 24 px probe, and must raise no
    // warning.
    edges.point(45, 30, white);
    EXPECT_EQ(edges.warnings(), std::vector<std::string>{});
}

TEST(LevelCheck, EachFaultHasItsWarning)
{
    struct Case {
        const char* fault;
        void (*paint)(Mask&);
        std::vector<std::string> warnings;
    } cases[] = {
        {"no start pixel",
         [](Mask& m) { m.point(20, 30, black); },
         {"no start point (blue pixel): the car starts at (0, 0)"}},
        {"no marker pixel",
         [](Mask& m) { m.point(10, 30, black); },
         {"no heading marker (magenta pixel): the start heading is measured from (0, 0)"}},
        {"two start pixels",
         [](Mask& m) { m.point(22, 31, blue); },
         {"2 start points (blue pixels): the car starts at the last one, (22, 31)"}},
        {"three marker pixels",
         [](Mask& m) { m.point(5, 20, magenta).point(12, 40, magenta); },
         {"3 heading markers (magenta pixels): the last one, (12, 40), sets the heading"}},
        {"no goal",
         [](Mask& m) { m.fill(100, 2, 107, 57, black); },
         {"no goal (red pixels): the run can never finish"}},
        {"checkpoint 2 without 1",
         [](Mask& m) { m.fill(40, 2, 47, 57, black).fill(80, 2, 87, 57, black); },
         {"checkpoint 1 (green) is missing but checkpoint 2 (cyan) is there: the run can never finish"}},
        {"checkpoint 3 without 1 and 2",
         [](Mask& m) { m.fill(40, 2, 67, 57, black); },
         {"checkpoint 1 (green) is missing but checkpoint 3 (yellow) is there: the run can never finish",
          "checkpoint 2 (cyan) is missing but checkpoint 3 (yellow) is there: the run can never finish"}},
        {"wall 24 px ahead of the start",
         [](Mask& m) { m.point(44, 30, white); },
         {"the probe circle at the start point (20, 30) touches a wall: wall pixel (44, 30) is 24.0 px away, "
          "the probe reaches 24 px"}},
        {"wall diagonally behind the start",
         [](Mask& m) { m.point(3, 13, white); },
         {"the probe circle at the start point (20, 30) touches a wall: wall pixel (3, 13) is 22.6 px away, "
          "the probe reaches 24 px"}},
        {"start inside a wall",
         [](Mask& m) { m.fill(15, 25, 25, 35, white).point(20, 30, blue); },
         {"the probe circle at the start point (20, 30) touches a wall: wall pixel (19, 29) is 0.0 px away, "
          "the probe reaches 24 px"}},
        {"checkpoint 5 px thick",
         [](Mask& m) { m.fill(60, 2, 67, 57, black).fill(60, 2, 64, 57, cyan); },
         {"checkpoint 2 (cyan) band at (60, 2)-(64, 57) is 5.0 px thick: a car at full speed can jump over it; "
          "make it at least 6 px"}},
        {"goal a thin line across the track",
         [](Mask& m) { m.fill(100, 2, 107, 57, black).fill(100, 2, 101, 57, red); },
         {"goal (red) band at (100, 2)-(101, 57) is 2.0 px thick: a car at full speed can jump over it; "
          "make it at least 6 px"}},
        {"a stray checkpoint pixel",
         [](Mask& m) { m.point(30, 10, yellow); },
         {"checkpoint 3 (yellow) band at (30, 10)-(30, 10) is 1.0 px thick: a car at full speed can jump over "
          "it; make it at least 6 px"}},
    };
    // Each case starts from a new clean level, so exactly one fault is painted, and the whole list
    // of warnings must match in order; the checkpoint 3 case gives one warning for each missing
    // lower checkpoint.
    for (const Case& c : cases) {
        Mask mask = cleanLevel();
        c.paint(mask);
        EXPECT_EQ(mask.warnings(), c.warnings) << c.fault;
    }
}

TEST(LevelCheck, ClassCountsIncludeStartAndMarkerPixels)
{
    const std::array<int32_t, 8> counts = countMaskClasses(120, 60, cleanLevel().rgb.data());
    // The index is the colour's top bits read as red 4, green 2, blue 1: start 1, green 2, cyan 3,
    // red 4, marker 5, yellow 6, wall 7; index 0 is what remains, 7200 - 480 - 1792 - 2 = 4926.
    const std::array<int32_t, 8> expected = {120 * 60 - 480 - 4 * 448 - 2, 1, 448, 448, 448, 1, 448, 480};
    EXPECT_EQ(counts, expected);
}

TEST(MaskBands, ThicknessIsMeasuredAcrossTheBandWhateverItsDirection)
{
    struct Case {
        const char* shape;
        void (*paint)(Mask&);
        float thicknessPx;
    } cases[] = {
        {"vertical, 7 px", [](Mask& m) { m.fill(30, 0, 36, 59, green); }, 7},
        {"horizontal, 4 px", [](Mask& m) { m.fill(0, 20, 79, 23, green); }, 4},
        // Eleven diagonal lines of cells are 7.8 px across; measured along the
        // other diagonal, five or six cells of sqrt 2 px.
        {"diagonal, 11 cells wide",
         [](Mask& m) {
             // Cells with x - y from 5 to 15 run from the top row to the bottom row of the 80 x 60
             // mask; the expected 7.07107 is 5 x sqrt 2.
             for (int32_t y = 0; y < 60; ++y)
                 for (int32_t x = 0; x < 80; ++x)
                     if (x - y >= 5 && x - y <= 15)
                         m.point(x, y, green);
         },
         7.07107f},
        // A 1-pixel spur on an 8-pixel band changes nothing.
        {"ragged", [](Mask& m) { m.fill(30, 0, 37, 59, green).fill(38, 30, 45, 30, green); }, 8},
    };
    // Each shape goes on a new blank 80 x 60 mask, so it must come out as exactly one band; in the
    // ragged case the spur is a single row 8 px long joined to the band.
    for (const Case& c : cases) {
        Mask mask(80, 60);
        c.paint(mask);
        const std::vector<MaskBand> bands = mask.bands();
        ASSERT_EQ(bands.size(), 1u) << c.shape;
        EXPECT_NEAR(bands[0].thicknessPx, c.thicknessPx, 1e-4) << c.shape;
    }
}

TEST(MaskBands, EachConnectedAreaOfOneClassIsABand)
{
    Mask mask(80, 60);
    // Green on columns 10-17 and red on 18-19 touch, yet come out as two bands of 480 and 120
    // cells.
    mask.fill(10, 0, 17, 59, green).fill(18, 0, 19, 59, red);   // the goal touches checkpoint 1
    mask.fill(40, 0, 47, 20, cyan).fill(40, 30, 47, 59, cyan);  // a wall splits checkpoint 2
    mask.fill(40, 21, 47, 29, white);
    // (60, 10) meets the 2 x 2 block at (61, 11) only at a corner, and together they are one band
    // of 1 + 4 = 5 cells, bounds (60, 10)-(62, 12).
    mask.fill(60, 10, 60, 10, yellow).fill(61, 11, 62, 12, yellow);  // corner contact joins
    const std::vector<MaskBand> bands = mask.bands();
    // The expected order is by each band's first pixel in row-by-row scan: the three bands
    // starting on row 0 from left to right, then yellow from row 10, then the lower cyan from row
    // 30.
    ASSERT_EQ(bands.size(), 5u);
    struct Expected {
        uint8_t cell;
        int32_t left, top, right, bottom, cells;
        float thicknessPx;
    } expected[] = {
        {Checkpoint1, 10, 0, 17, 59, 480, 8},  // runs stop where the goal begins
        {Goal, 18, 0, 19, 59, 120, 2},
        {Checkpoint2, 40, 0, 47, 20, 168, 8},
        {Checkpoint3, 60, 10, 62, 12, 5, 1.41421f},
        {Checkpoint2, 40, 30, 47, 59, 240, 8},
    };
    // The assertion above stops the test unless there are 5 bands, the length of expected.
    for (size_t i = 0; i < bands.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(bands[i].cell, e.cell) << i;
        EXPECT_EQ(bands[i].left, e.left) << i;
        EXPECT_EQ(bands[i].top, e.top) << i;
        EXPECT_EQ(bands[i].right, e.right) << i;
        EXPECT_EQ(bands[i].bottom, e.bottom) << i;
        EXPECT_EQ(bands[i].cellCount, e.cells) << i;
        EXPECT_NEAR(bands[i].thicknessPx, e.thicknessPx, 1e-4) << i;
    }
}

}  // namespace
