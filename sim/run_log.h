// run_log.h -- the path of a run, step by step, for drawing it afterwards
#pragma once

#include <vector>

#include "sim/script_run.h"

// The car's centre after a step (the start pose first), and its speed there.
struct RunPoint {
    float x;
    float y;
    float speedPxPerStep;
};

// Watches a run and keeps its path. What happened along it (checkpoints, wall
// stops, the finish) is in the run's result, the same events the report
// prints, so the picture and the report always agree.
class RunLog : public RunObserver {
public:
    void started(const Vehicle& car) override;
    void stepped(const Vehicle& car) override;

    std::vector<RunPoint> points;
};
