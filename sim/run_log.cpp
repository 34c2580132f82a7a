// run_log.cpp -- what a run did, step by step, for drawing it afterwards
#include "sim/run_log.h"

#include <cmath>

#include "vehicle/vehicle.h"

namespace {

// Hits closer than this to the previous one are the same contact.
constexpr float sameWallHitPx = 4;

bool stoppedByWall(const Vehicle& car, float speedBeforeStep)
{
    return car.x == car.prevX && car.y == car.prevY && car.heading == car.prevHeading && car.speed == 0
           && car.brake != 0 && (speedBeforeStep != 0 || car.throttle != 0);
}

}  // namespace

RunLog::RunLog(const Vehicle& startedCar)
{
    points.push_back({startedCar.x, startedCar.y, startedCar.speed});
}

void RunLog::beforeStep(const Vehicle& car)
{
    speedBeforeStep = car.speed;
    checkpointsBeforeStep = car.checkpointsPassed;
    finishedBeforeStep = car.finished;
}

void RunLog::afterStep(const Vehicle& car)
{
    points.push_back({car.x, car.y, std::fabs(car.speed)});
    for (int32_t n = checkpointsBeforeStep + 1; n <= car.checkpointsPassed; ++n)
        events.push_back({RunEventKind::Checkpoint, car.x, car.y, n});
    if (car.finished && !finishedBeforeStep)
        events.push_back({RunEventKind::Finish, car.x, car.y, 0});
    if (stoppedByWall(car, speedBeforeStep)) {
        if (!hitWallBefore || std::hypot(car.x - lastWallHitX, car.y - lastWallHitY) >= sameWallHitPx)
            events.push_back({RunEventKind::WallHit, car.x, car.y, 0});
        hitWallBefore = true;
        lastWallHitX = car.x;
        lastWallHitY = car.y;
    }
}
