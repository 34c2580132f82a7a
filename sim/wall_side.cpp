// wall_side.cpp -- where on the car a wall was met: ahead, behind, left, right, or between two of them
#include "sim/wall_side.h"

#include <cmath>
#include <cstdint>

#include "track/level.h"
#include "track/probe_samples.h"
#include "vehicle/vehicle.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A level of one open cell: the probe of a car anywhere on it, clamped to
// that cell, touches nothing.
struct EmptyLevel : Level {
    EmptyLevel()
    {
        maskWidth = 1;
        maskHeight = 1;
        mask = new uint8_t[1]{Open};
    }
};

}  // namespace

const char* wallSide(const Level& level, float x, float y, float headingRadians)
{
    static const char* const sides[] = {"ahead",  "ahead-right", "right", "behind-right",
                                        "behind", "behind-left", "left",  "ahead-left"};
    int32_t index[ProbeSampleCount];
    probeSampleContacts(level.mask, level.maskWidth, level.maskHeight, x, y, Vehicle::probeRadius, index);
    // Sample k lies at k sixteenths of a turn, clockwise from +x.
    auto relativeAngle = [headingRadians](int k) { return k * 2 * Pi / ProbeSampleCount - headingRadians; };
    double sumX = 0, sumY = 0;
    int firstTouched = -1;
    for (int k = 0; k < ProbeSampleCount; ++k) {
        if (level.mask[index[k]] != Wall)
            continue;
        sumX += std::cos(relativeAngle(k));
        sumY += std::sin(relativeAngle(k));
        if (firstTouched < 0)
            firstTouched = k;
    }
    if (firstTouched < 0)
        return "";
    // Opposite samples cancel out: a car wedged between two walls is said to
    // meet the first one the probe reported.
    const double angle = std::hypot(sumX, sumY) < 1e-6 ? relativeAngle(firstTouched) : std::atan2(sumY, sumX);
    const long eighth = std::lround(std::remainder(angle, 2 * Pi) / (Pi / 4));
    return sides[((eighth % 8) + 8) % 8];
}

const char* wallSideOfStep(const Level& level, Vehicle& replay, unsigned timeMs)
{
    static const EmptyLevel nothing;
    replay.clearCommands();
    replay.step(timeMs, const_cast<EmptyLevel&>(nothing));
    return wallSide(level, replay.x, replay.y, replay.heading);
}
