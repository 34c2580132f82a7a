// run_log.h -- what a run did, step by step, for drawing it afterwards
#pragma once

#include <cstdint>
#include <vector>

class Vehicle;

// The car's centre after a step (the start pose first), and its speed there.
struct RunPoint {
    float x;
    float y;
    float speedPxPerStep;
};

enum class RunEventKind { WallHit, Checkpoint, Finish };

struct RunEvent {
    RunEventKind kind;
    float x;  // the car's centre after the step
    float y;
    int32_t checkpoint;  // the checkpoint counted, for Checkpoint events
};

// Fed around every step of a run. A wall hit is read from the car itself: a
// hit puts it back at the pose it started the step with, at speed 0 with the
// brake on. A car that stood still and was not driven ends a step the same
// way, so a step counts as a hit only when the car was moving or had the
// throttle on. A car pushing on against a wall is stopped again every few
// steps at almost the same place; those hits share one event.
class RunLog {
public:
    explicit RunLog(const Vehicle& startedCar);
    void beforeStep(const Vehicle& car);
    void afterStep(const Vehicle& car);

    std::vector<RunPoint> points;
    std::vector<RunEvent> events;

private:
    float speedBeforeStep = 0;
    int32_t checkpointsBeforeStep = 0;
    bool finishedBeforeStep = false;
    bool hitWallBefore = false;
    float lastWallHitX = 0;
    float lastWallHitY = 0;
};
