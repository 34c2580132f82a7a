// wall_stops.h -- when a step ends in a wall stop, and which stops make one series
#pragma once

#include <cstdint>

class Vehicle;

// A wall hit puts the car back at the pose it started the step with, at speed
// 0 with the brake on. A car that stood still and was not driven ends a step
// the same way, so a step counts as a stop only when the car was moving or
// had the throttle on.
bool stoppedByWall(const Vehicle& car, float speedBeforeStep);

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
