// run_log.h -- the path of a run, step by step, for drawing it afterwards
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/script_run.h"

// The car's centre after a step (the start pose first), and its speed there.
struct RunPoint {
    float x;
    float y;
    float speedPxPerStep;
};

// The most points a path keeps: 6 MiB, every step of 87 minutes of run time.
constexpr size_t MostRunPoints = size_t{1} << 19;
static_assert(MostRunPoints % 2 == 0, "halving keeps the even points");

// Watches a run and keeps its path. What happened along it (checkpoints, wall
// stops, the finish) is in the run's result, the same events the report
// prints, so the picture and the report always agree. A run of up to
// MostRunPoints steps keeps every one; a longer one (any --max-time is
// allowed) keeps every second point once the path is full, then every
// fourth, and so on, so that its memory stays bounded whatever the run's
// length. The last step is always kept.
class RunLog : public RunObserver {
public:
    void started(const Vehicle& car) override;
    void stepped(const Vehicle& car) override;

    // The path, the start first and the last step last; the log is empty after.
    std::vector<RunPoint> takePoints();

private:
    void add(const RunPoint& point);

    std::vector<RunPoint> points;
    uint64_t stride = 1;   // a point is kept every this many
    uint64_t offered = 0;  // points seen, the start included
    std::optional<RunPoint> lastSkipped;
};
