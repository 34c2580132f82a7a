// wall_stops.cpp -- when a step ends in a wall stop, and which stops make one series
#include "sim/wall_stops.h"

#include <cmath>

#include "vehicle/vehicle.h"

bool stoppedByWall(const Vehicle& car, float speedBeforeStep)
{
    return car.x == car.prevX && car.y == car.prevY && car.heading == car.prevHeading && car.speed == 0
           && car.brake != 0 && (speedBeforeStep != 0 || car.throttle != 0);
}

bool WallSeries::startsSeries(float x, float y, uint32_t timeMs)
{
    const bool starts =
        !anyStop || timeMs - lastMs > WallSeriesGapMs || std::hypot(x - lastX, y - lastY) >= SameWallPx;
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
