// lap_field_test.cpp -- a car's progress: the shortest way still to drive, forwards round the lap, stage by stage
#include <gtest/gtest.h>

#include <stdexcept>

#include "search/lap_field.h"
#include "tests/search/ring_level.h"

namespace {

TEST(LapField, ProgressGrowsForwardsRoundTheLapAndFallsBackwards)
{
    RingLevel level;
    const LapField field(level, ringGuide().barriers);
    const struct {
        float x, y;
        const char* where;
    } forwards[] = {
        {170, 50, "just behind the start"}, {200, 50, "the start"},         {300, 50, "along the top"},
        {350, 150, "down the right side"},  {250, 250, "along the bottom"},
    };
    for (size_t i = 1; i < std::size(forwards); ++i)
        EXPECT_LT(field.progressAt(forwards[i - 1].x, forwards[i - 1].y, 0),
                  field.progressAt(forwards[i].x, forwards[i].y, 0))
            << forwards[i - 1].where << " before " << forwards[i].where;
    EXPECT_NEAR(field.progressAt(200, 50, 0), 0, 1) << "the lap starts at the start";
}

TEST(LapField, TheLapGoesRoundThroughTheCheckpointThoughTheGoalLiesJustBehind)
{
    RingLevel level;
    const LapField field(level, ringGuide().barriers);
    // The car's centre keeps 24 px from the block, so the way round is a
    // rectangle 267 x 167 px with its corners rounded off (827 px), less the
    // 55 px from the goal to the start, and a little for the start lying
    // 16 px off that line and the grid's path lengths. The goal's own way,
    // backwards, would be 55 px.
    EXPECT_GT(field.lapPx(), 760);
    EXPECT_LT(field.lapPx(), 820);
}

TEST(LapField, ProgressRunsOnSmoothlyWhereTheCheckpointCounts)
{
    RingLevel level;
    const LapField field(level, ringGuide().barriers);
    // The checkpoint counts once the probe, 24 px ahead, touches the band
    // at x 205: the car is then near x 229. Before the checkpoint counts and
    // after, the progress is nearly the same there.
    for (float y : {240.0f, 250.0f, 260.0f}) {
        for (float x : {226.0f, 229.0f, 232.0f})
            EXPECT_NEAR(field.progressAt(x, y, 0), field.progressAt(x, y, 1), 1) << x << ", " << y;
    }
    // After the checkpoint, the way leads on to the goal, past the start.
    EXPECT_LT(field.progressAt(100, 250, 1), field.progressAt(50, 150, 1));
    EXPECT_LT(field.progressAt(50, 150, 1), field.progressAt(120, 50, 1));
    EXPECT_NEAR(field.progressAt(120, 50, 1), field.lapPx() - 20, 2) << "20 px before the goal band";
}

TEST(LapField, WithoutABarrierForEveryStageItRefusesTheGuide)
{
    RingLevel level;
    EXPECT_THROW(LapField(level, {{160, 8, 160, 92}}), std::runtime_error);
    // With the bottom lane walled left of checkpoint 1, a barrier ahead of
    // the start leaves no way to it.
    level.fill(150, 210, 155, 289, Wall);
    EXPECT_THROW(LapField(level, {{330, 8, 330, 92}, {242, 208, 242, 292}}), std::runtime_error);
}

}  // namespace
