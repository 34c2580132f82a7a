// levels_test.cpp -- the shipped levels: numbering, mask files, start pose, checkpoints, goal and walls
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "tests/data/shipped_content.h"
#include "track/level.h"

namespace {

using content::levelPath;
using content::PixelImage;
using content::readImage;
using content::shippedLevels;

// Loads each shipped level's mask through Level and checks what a run relies on: levels numbered
// without gaps, exact colour codes in the mask files, a start pose clear of walls, a goal plus
// every checkpoint up to the level's count, checkpoint counts that never fall from one level to
// the next, and wall along the whole window border. The helpers read mask cells by row-major index
// and clamp points to the playfield, and masks are loaded at the picture's size, so nothing is
// drawn.
constexpr int32_t playfieldWidth = 800;
constexpr int32_t playfieldHeight = 600;
// The start checks sample circles at this radius and at 4 px beyond it.
constexpr float probeRadius = 24.0f;

uint8_t cellAt(const Level& level, int32_t x, int32_t y)
{
    // Row-major and unchecked, so callers keep x below maskWidth and y below maskHeight; for
    // example, (799, 599) reads index 599*800+799 = 479999.
    return level.mask[static_cast<size_t>(y) * level.maskWidth + x];
}

// The cell under a point, clamped to the playfield the way the probe does.
uint8_t cellNear(const Level& level, float x, float y)
{
    // Clamping before the cast keeps negative and too-large coordinates inside the mask: x = -5
    // gives column 0 and x = 812.3 gives column 799.
    const int32_t column = static_cast<int32_t>(std::fmin(std::fmax(x, 0.0f), playfieldWidth - 1.0f));
    const int32_t row = static_cast<int32_t>(std::fmin(std::fmax(y, 0.0f), playfieldHeight - 1.0f));
    return cellAt(level, column, row);
}

void loadLevelMask(Level& level, int number)
{
    // Only the picture's width and height are used here, to size the mask.
    const PixelImage picture = readImage(levelPath(number, "image", "jpg"));
    level.loadMask(number, picture.width, picture.height);
}

std::map<uint8_t, int> cellCounts(const Level& level)
{
    std::map<uint8_t, int> counts;
    // Counts every cell value; operator[] on the map yields 0 for a code never seen, so later
    // lookups of missing codes read 0.
    for (int32_t i = 0; i < level.maskWidth * level.maskHeight; ++i)
        ++counts[level.mask[i]];
    return counts;
}

TEST(ShippedLevels, AreNumberedFromOneWithoutGapsAndAtLeastFive)
{
    const std::vector<int> levels = shippedLevels();
    ASSERT_GE(levels.size(), 5u) << "levels are found from data/level01image.jpg on";
    for (int number : levels)
        EXPECT_TRUE(content::fileExists(levelPath(number, "mask", "png"))) << "level " << number << " has no mask";
    // A file past the first missing number could never be played.
    for (int number = static_cast<int>(levels.size()) + 1; number < 100; ++number) {
        EXPECT_FALSE(content::fileExists(levelPath(number, "image", "jpg"))) << "stray level " << number;
        EXPECT_FALSE(content::fileExists(levelPath(number, "mask", "png"))) << "stray level " << number;
    }
}

TEST(ShippedLevels, PicturesAndMasksLoadThroughTheGameLoaderWithoutAMessage)
{
    for (int number : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const PixelImage picture = readImage(levelPath(number, "image", "jpg"));
        EXPECT_EQ(picture.width, playfieldWidth);
        EXPECT_EQ(picture.height, playfieldHeight);
        // Any problem with the mask shows a message and ends the process.
        EXPECT_EXIT(
            {
                Level level;
                level.loadMask(number, picture.width, picture.height);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "^$");
    }
}

TEST(ShippedLevels, MasksHoldOnlyExactCodeColoursWithOneStartAndOneMarkerPixel)
{
    for (int number : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const PixelImage mask = readImage(levelPath(number, "mask", "png"));
        EXPECT_GT(mask.bitsPerPixel, 8) << "a paletted mask is refused by the game";
        int starts = 0, markers = 0, blended = 0;
        for (const content::Pixel& p : mask.pixels) {
            // Smoothed edges would put stray classes along every border.
            const bool exact = (p.r == 0 || p.r == 255) && (p.g == 0 || p.g == 255) && (p.b == 0 || p.b == 255);
            blended += exact ? 0 : 1;
            // Pure blue marks the start and magenta the marker, and each must appear exactly once.
            starts += (p.r == 0 && p.g == 0 && p.b == 255) ? 1 : 0;
            markers += (p.r == 255 && p.g == 0 && p.b == 255) ? 1 : 0;
        }
        EXPECT_EQ(blended, 0);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(markers, 1);
    }
}

TEST(ShippedLevels, CarStartsOnOpenTrackFacingAlongIt)
{
    for (int number : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        Level level;
        loadLevelMask(level, number);
        ASSERT_TRUE(level.startX != level.markerX || level.startY != level.markerY);
        // Nothing within the probe circle (plus a margin) is wall, so the
        // first step cannot be undone.
        for (float radius : {probeRadius, probeRadius + 4.0f}) {
            for (int k = 0; k < 32; ++k) {
                // There are 32 samples, each 11.25 degrees apart, covering the whole circle at
                // both radii.
                const double angle = k * M_PI / 16;
                EXPECT_NE(
                    cellNear(level, level.startX + radius * std::cos(angle), level.startY + radius * std::sin(angle)),
                    Wall)
                    << "radius " << radius << ", angle " << k << " x pi/16";
            }
        }
        // Straight ahead is track for a good run-up.
        for (float ahead = 0; ahead <= 80; ahead += 4) {
            // There are 21 samples from probeRadius to probeRadius + 80 px along startHeading, 4
            // px apart.
            EXPECT_NE(cellNear(level, level.startX + (ahead + probeRadius) * std::cos(level.startHeading),
                               level.startY + (ahead + probeRadius) * std::sin(level.startHeading)),
                      Wall)
                << ahead << " px ahead";
        }
    }
}

TEST(ShippedLevels, HaveAGoalAndCheckpointsNumberedFromOneInOrder)
{
    // These are the cell codes of checkpoints 1 to 3, indexed from 0 by k below.
    const uint8_t checkpointCells[] = {Checkpoint1, Checkpoint2, Checkpoint3};
    std::vector<int32_t> checkpointCounts;
    for (int number : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        Level level;
        loadLevelMask(level, number);
        std::map<uint8_t, int> counts = cellCounts(level);
        EXPECT_GT(counts[Goal], 0);
        EXPECT_GT(counts[Open], 0);
        EXPECT_GT(counts[Wall], 0);
        // The highest colour sets the count; every lower one must be there
        // too or the run could never reach the goal.
        for (int32_t k = 0; k < level.checkpointCount; ++k)
            EXPECT_GT(counts[checkpointCells[k]], 0) << "checkpoint " << k + 1;
        // Counts are kept in level order so the progression can be checked after the loop.
        checkpointCounts.push_back(level.checkpointCount);
    }
    ASSERT_FALSE(checkpointCounts.empty());
    EXPECT_LE(checkpointCounts.front(), 1) << "the first level is the easy one";
    EXPECT_EQ(checkpointCounts.back(), 3) << "the last level uses all three checkpoints";
    // Each level needs at least as many checkpoints as the one before: 0, 1, 1, 2, 3 passes, while
    // 1, 2, 1, 3 fails at index 2, which is reported as level 3.
    for (size_t i = 1; i < checkpointCounts.size(); ++i)
        EXPECT_GE(checkpointCounts[i], checkpointCounts[i - 1])
            << "level " << i + 1 << " has fewer than the one before";
}

TEST(ShippedLevels, WindowBorderIsWallAndOneLevelRunsAlongIt)
{
    // The probe clamps to the border pixels, so an open border pixel would
    // let the car leave the window.
    constexpr int32_t nearEdgePx = 10;
    int levelsAlongTheEdge = 0;
    for (int number : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        Level level;
        loadLevelMask(level, number);
        int openBorder = 0, trackNearEdge = 0;
        for (int32_t y = 0; y < level.maskHeight; ++y) {
            for (int32_t x = 0; x < level.maskWidth; ++x) {
                // This is the distance to the nearest window edge, and it is 0 on the border; for
                // example, x = 3 and y = 300 on an 800x600 mask give min(3, 796, 300, 299) = 3.
                const int32_t edgeDistance =
                    std::min(std::min(x, level.maskWidth - 1 - x), std::min(y, level.maskHeight - 1 - y));
                const bool wall = cellAt(level, x, y) == Wall;
                openBorder += (edgeDistance == 0 && !wall) ? 1 : 0;
                // Any non-wall cell within 10 px of an edge counts this level as running along the
                // border.
                trackNearEdge += (edgeDistance < nearEdgePx && !wall) ? 1 : 0;
            }
        }
        EXPECT_EQ(openBorder, 0);
        levelsAlongTheEdge += trackNearEdge > 0 ? 1 : 0;
    }
    EXPECT_GE(levelsAlongTheEdge, 1) << "no level uses the window's edge as its wall";
}

}  // namespace
