// run_log.cpp -- the path of a run, step by step, for drawing it afterwards
#include "sim/run_log.h"

#include <cmath>

#include "vehicle/vehicle.h"

void RunLog::started(const Vehicle& car)
{
    points.push_back({car.x, car.y, std::fabs(car.speed)});
}

void RunLog::stepped(const Vehicle& car)
{
    points.push_back({car.x, car.y, std::fabs(car.speed)});
}
