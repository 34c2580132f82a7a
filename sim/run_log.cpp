// run_log.cpp -- the path of a run, step by step, for drawing it afterwards
#include "sim/run_log.h"

#include <cmath>

#include "vehicle/vehicle.h"

void RunLog::started(const Vehicle& car)
{
    add({car.x, car.y, std::fabs(car.speed)});
}

void RunLog::stepped(const Vehicle& car)
{
    add({car.x, car.y, std::fabs(car.speed)});
}

std::vector<RunPoint> RunLog::takePoints()
{
    if (lastSkipped)
        points.push_back(*lastSkipped);
    std::vector<RunPoint> path;
    path.swap(points);
    stride = 1;
    offered = 0;
    lastSkipped.reset();
    return path;
}

void RunLog::add(const RunPoint& point)
{
    if (offered++ % stride != 0) {
        lastSkipped = point;
        return;
    }
    lastSkipped.reset();
    points.push_back(point);
    if (points.size() < MostRunPoints)
        return;
    // Point i was seen at i x stride; keeping the even ones keeps those seen
    // at multiples of the doubled stride. The newest is odd (MostRunPoints
    // is even): it waits as the last one skipped.
    for (size_t i = 0; 2 * i < points.size(); ++i)
        points[i] = points[2 * i];
    points.resize(points.size() / 2);
    lastSkipped = point;
    stride *= 2;
}
