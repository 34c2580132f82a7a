// wall_stops.cpp -- when a step ends in a wall stop, and which stops make one series
#include "sim/wall_stops.h"

bool WallSeries::startsSeries(float x, float y, uint32_t timeMs)
{
    const bool starts = !anyStop || timeMs - lastMs > WallSeriesGapMs
                        || squaredDistancePx(lastX, lastY, x, y) >= static_cast<double>(SameWallPx) * SameWallPx;
    anyStop = true;
    lastX = x;
    lastY = y;
    lastMs = timeMs;
    return starts;
}

void WallSeries::repeatLastStop(uint32_t timeMs)
{
    lastMs = timeMs;
}
