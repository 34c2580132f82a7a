// corner_map_test.cpp -- where a place lies on the track: its corner, its offset from the centre line, the line's
// heading
#include <gtest/gtest.h>

#include "search/corner_map.h"
#include "tests/search/ring_level.h"

namespace {

TEST(CornerMap, EachPlaceBelongsToTheCornerOfItsStretch)
{
    const CornerMap map(ringGuide(), 400, 300);
    const struct {
        float x, y;
        int32_t corner;
        double offsetPx;
        double lineHeading;
    } cases[] = {
        {300, 50, 1, 0, 0},         // the top lane's second half leads into corner 1
        {100, 50, 4, 0, 0},         // its first half leads out of corner 4
        {150, 70, 4, 20, 0},        // right of the line, driving right, is down the screen
        {350, 200, 2, 0, 1.5708},   // down the right side towards corner 2
        {330, 200, 2, 20, 1.5708},  // right of the line, driving down, is to the left
        {150, 240, 3, 10, 3.1416},  // along the bottom, driving left, into corner 3: right is up
    };
    for (const auto& c : cases) {
        const CornerMap::Place place = map.placeOf(c.x, c.y);
        EXPECT_EQ(place.corner, c.corner) << c.x << ", " << c.y;
        EXPECT_NEAR(place.offsetPx, c.offsetPx, 1.01) << c.x << ", " << c.y;
        EXPECT_NEAR(place.lineHeading, c.lineHeading, 0.001) << c.x << ", " << c.y;
    }
    EXPECT_EQ(map.cornerAt(200, 150), 0) << "the block's middle is off the track";
    EXPECT_EQ(map.cornerAt(-5, 50), 0) << "outside the level";
}

}  // namespace
