// wall_side_test.cpp -- which side of the car met a wall, from the probe samples that lie on it
#include <gtest/gtest.h>

#include <string>

#include "sim/wall_side.h"
#include "test_level.h"

namespace {

constexpr float Pi = 3.14159265f;

// The probe round (100, 60), 24 px: the samples 0, 1 and 15 (x + 24, x +
// 22.2) reach a wall from x 122; sample 14 alone (x + 17, y - 17) a wall
// above y 45 and right of x 115; the samples 3 to 5 (y + 22.2, y + 24) one
// below y 82.
TEST(WallSide, TheMeanDirectionOfTheSamplesOnAWallInTheCarsFrame)
{
    struct Case {
        const char* note;
        int32_t left, top, right, bottom;  // the wall
        float headingRadians;
        const char* side;
    } cases[] = {
        {"facing the wall", 122, 0, 199, 119, 0, "ahead"},
        {"backing into it", 122, 0, 199, 119, Pi, "behind"},
        {"facing down the screen: the wall on the east is on the left", 122, 0, 199, 119, Pi / 2, "left"},
        {"facing up", 122, 0, 199, 119, -Pi / 2, "right"},
        {"up is left of a car facing right", 115, 0, 199, 44, 0, "ahead-left"},
        {"below, facing right", 0, 82, 199, 119, 0, "right"},
        {"below, facing up and left", 0, 82, 199, 119, -3 * Pi / 4, "behind-left"},
        {"an unwrapped heading, two turns and a quarter on", 0, 82, 199, 119, 4 * Pi + Pi / 2, "ahead"},
        {"facing the wall, turned a tenth of a half turn away", 122, 0, 199, 119, Pi / 10, "ahead"},
        {"facing the wall, turned a fifth of a half turn away", 122, 0, 199, 119, Pi / 5, "ahead-left"},
        {"out of reach", 125, 0, 199, 119, 0, ""},
    };
    for (const Case& c : cases) {
        TestLevel level(200, 120, 100, 60, 0);
        level.fill(c.left, c.top, c.right, c.bottom, Wall);
        EXPECT_EQ(std::string(wallSide(level, 100, 60, c.headingRadians)), c.side) << c.note;
    }
}

}  // namespace
