// probe.cpp -- the collision probe: 16 mask samples on a circle around the car
//
// The sample angle is accumulated in float, 0.39269909 (pi/8) per sample, and
// each cosine and sine is rounded to float before use. Those 16 float pairs do
// not depend on the car, so they are worked out once; the samples are then
// bit for bit what computing them per call would give.
#include <cmath>

#include "track/level.h"
#include "vehicle/vehicle.h"

namespace {

constexpr int SampleCount = 16;

struct SampleDirections {
    float cosTheta[SampleCount];
    float sinTheta[SampleCount];

    SampleDirections()
    {
        float theta = 0;
        for (int k = 0; k < SampleCount; ++k) {
            cosTheta[k] = static_cast<float>(std::cos(static_cast<double>(theta)));
            sinTheta[k] = static_cast<float>(std::sin(static_cast<double>(theta)));
            theta = static_cast<float>(static_cast<double>(theta) + 0.39269909f);
        }
    }
};

const SampleDirections directions;

// centre + radius x direction, rounded to float, clamped to 0..last, truncated.
int sampleIndex(float centre, float radius, float direction, float last)
{
    float c = static_cast<float>(static_cast<double>(centre) + static_cast<double>(radius) * direction);
    if (c < 0)
        c = 0;
    else if (c > last)
        c = last;
    return static_cast<int>(c);
}

}  // namespace

void Level::probe(Vehicle& vehicle)
{
    const float x = vehicle.x;
    const float y = vehicle.y;
    const float r = vehicle.probeRadius;
    // Levels are made at the window's 800 x 600; a smaller mask is clamped to
    // its own size so that no sample lies outside it.
    const float lastColumn = static_cast<float>((maskWidth < 800 ? maskWidth : 800) - 1);
    const float lastRow = static_cast<float>((maskHeight < 600 ? maskHeight : 600) - 1);

    // Every sample is read and reported, in order; a contact never ends the probe.
    for (int k = 0; k < SampleCount; ++k) {
        const int i = sampleIndex(x, r, directions.cosTheta[k], lastColumn);
        const int j = sampleIndex(y, r, directions.sinTheta[k], lastRow);
        switch (mask[j * maskWidth + i]) {
        case Checkpoint1:
            vehicle.passCheckpoint(1);
            break;
        case Checkpoint2:
            vehicle.passCheckpoint(2);
            break;
        case Checkpoint3:
            vehicle.passCheckpoint(3);
            break;
        case Goal:
            vehicle.reachGoal(checkpointCount);
            break;
        case Wall:
            vehicle.hitWall();
            break;
        default:
            break;
        }
    }
}
