// run_log_test.cpp -- the picture's path of a run: every step of a short run, a bounded path of any longer one
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "sim/run_log.h"
#include "vehicle/vehicle.h"

namespace {

// The car's x is the number of the step, so each kept point says which step it is.
std::vector<RunPoint> pathOf(uint64_t steps)
{
    RunLog log;
    Vehicle car;
    log.started(car);
    for (uint64_t step = 1; step <= steps; ++step) {
        car.x = static_cast<float>(step);
        log.stepped(car);
    }
    return log.takePoints();
}

// Any --max-time is allowed; a point per step of the longest would take gigabytes.
TEST(RunLog, AnyRunKeepsAtMostTheBoundEvenlySpacedFromTheStartToTheLastStep)
{
    struct Case {
        uint64_t steps;
        size_t points;    // kept, the start included
        uint64_t stride;  // steps between kept points, but for the last one
    } cases[] = {
        {MostRunPoints - 2, MostRunPoints - 1, 1},                     // every step, as before
        {MostRunPoints - 1, MostRunPoints / 2 + 1, 2},                 // full: every second step, the last kept too
        {5 * MostRunPoints + 12345, 5 * MostRunPoints / 8 + 1545, 8},  // halved twice more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps");
        const std::vector<RunPoint> points = pathOf(c.steps);
        ASSERT_EQ(points.size(), c.points);
        EXPECT_EQ(points.front().x, 0) << "the start";
        EXPECT_EQ(points.back().x, static_cast<float>(c.steps)) << "the last step";
        std::set<float> gaps;
        for (size_t i = 1; i + 1 < points.size(); ++i)
            gaps.insert(points[i].x - points[i - 1].x);
        EXPECT_EQ(gaps, std::set<float>{static_cast<float>(c.stride)});
    }
}

}  // namespace
