// wall_stops.h -- when a step ends in a wall stop, and which stops make one series
#pragma once

#include <cstdint>

#include "vehicle/vehicle.h"

// A wall hit puts the car back at the pose it started the step with, at speed
// 0 with the brake on. A car that stood still and was not driven ends a step
// the same way, so a step counts as a stop only when the car was moving or
// had the throttle on. Inline: a run asks after every step.
inline bool stoppedByWall(const Vehicle& car, float speedBeforeStep)
{
    return car.x == car.prevX && car.y == car.prevY && car.heading == car.prevHeading && car.speed == 0
           && car.brake != 0 && (speedBeforeStep != 0 || car.throttle != 0);
}

// The square of the distance between two points of the level, in double,
// where the differences of two float coordinates and their squares are
// exact: compared with a squared distance, it needs no square root and no
// library call at every step.
inline double squaredDistancePx(float x0, float y0, float x1, float y1)
{
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    return dx * dx + dy * dy;
}

// A car pushing on against a wall is stopped again every step or few steps
// at almost the same place (hundredths of a pixel apart). A stop within
// SameWallPx of the previous stop and at most WallSeriesGapMs after it
// continues that stop's series; any other starts a new one.
constexpr float SameWallPx = 4;
constexpr uint32_t WallSeriesGapMs = 1000;

class WallSeries {
public:
    // Notes a stop; true when it starts a new series.
    bool startsSeries(float x, float y, uint32_t timeMs);
    // Notes the last stop repeated in place at every step up to timeMs, which
    // keeps its series going.
    void repeatLastStop(uint32_t timeMs);

private:
    bool anyStop = false;
    float lastX = 0;
    float lastY = 0;
    uint32_t lastMs = 0;
};
