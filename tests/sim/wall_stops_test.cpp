// wall_stops_test.cpp -- which wall stops make one series: the gap and the distance at their boundaries
#include <gtest/gtest.h>

#include "sim/wall_stops.h"

namespace {

TEST(WallSeries, AStopContinuesTheSeriesUpToTheGapAndUnderTheDistance)
{
    struct Case {
        const char* note;
        uint32_t laterMs;  // the second stop's time; the first is at 5000 ms
        float dx;          // and its distance from the first, in x
        bool startsSeries;
    } cases[] = {
        {"the next step, the same place", 5010, 0, false},
        {"exactly the gap later", 5000 + WallSeriesGapMs, 0, false},
        {"a step more than the gap", 5010 + WallSeriesGapMs, 0, true},
        {"just under the distance", 5010, SameWallPx - 0.01f, false},
        {"exactly the distance away", 5010, SameWallPx, true},
        {"exactly the gap and just under the distance", 5000 + WallSeriesGapMs, SameWallPx - 0.01f, false},
    };
    for (const Case& c : cases) {
        WallSeries series;
        EXPECT_TRUE(series.startsSeries(300, 200, 5000)) << c.note << ": the first stop starts one";
        EXPECT_EQ(series.startsSeries(300 + c.dx, 200, c.laterMs), c.startsSeries) << c.note;
    }
}

TEST(WallSeries, AStopRepeatedInPlaceKeepsTheSeriesGoing)
{
    WallSeries series;
    series.startsSeries(300, 200, 5000);
    series.repeatLastStop(9000);
    EXPECT_FALSE(series.startsSeries(300, 200, 9000 + WallSeriesGapMs)) << "the gap counts from the last repeat";
}

}  // namespace
