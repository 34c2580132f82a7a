// ring_level.h -- a small ring track for the lap search's tests, with its lap guide
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "search/lap_guide.h"
#include "tests/sim/test_level.h"

// 400 x 300: a 10 px wall round the edge and a block from (90, 90) to
// (309, 209) leave a ring 80 px wide, driven clockwise. The car starts on
// the top lane at (200, 50) facing right; checkpoint 1 crosses the bottom
// lane at x 200 to 205, and the goal crosses the top lane at x 140 to 145,
// just behind the start: the lap is nearly a whole loop, while the goal is
// 55 px away the other way.
struct RingLevel : TestLevel {
    RingLevel() : TestLevel(400, 300, 200, 50, 1)
    {
        fill(0, 0, 399, 9, Wall).fill(0, 290, 399, 299, Wall).fill(0, 0, 9, 299, Wall).fill(390, 0, 399, 299, Wall);
        fill(90, 90, 309, 209, Wall);
        fill(200, 210, 205, 289, Checkpoint1).fill(140, 10, 145, 89, Goal);
    }
};

// The ring's guide: the centre line round the rectangle (50, 50) to (350,
// 250), corner 1 the top right one, numbered clockwise, each point belonging
// to the nearest corner along the line; the stages' barriers 40 px behind
// the start and behind checkpoint 1.
inline LapGuide ringGuide()
{
    LapGuide guide;
    guide.level = 1;
    guide.name = "Ring";
    guide.widthPx = 80;
    guide.barriers = {{160, 8, 160, 92}, {242, 208, 242, 292}};
    guide.corners = {{1, "right", 90, 1}, {2, "right", 90, 1}, {3, "right", 90, 1}, {4, "right", 90, 1}};
    const double cornersXY[4][2] = {{350, 50}, {350, 250}, {50, 250}, {50, 50}};
    double distancePx = 0;
    for (int side = 0; side < 4; ++side) {
        const double* from = cornersXY[(side + 3) % 4];
        const double* to = cornersXY[side];
        const double lengthPx = std::hypot(to[0] - from[0], to[1] - from[1]);
        for (double along = 0; along < lengthPx; along += 2) {
            const double t = along / lengthPx;
            // The first half of a side leads out of the corner before it.
            const int corner = (t < 0.5 ? (side + 3) % 4 : side) + 1;
            guide.points.push_back(
                {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, distancePx + along, corner});
        }
        distancePx += lengthPx;
    }
    return guide;
}
