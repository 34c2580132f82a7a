// probe.cpp -- the collision probe: 16 mask samples on a circle around the car
//
// Where the samples fall is worked out first, all 16 from the position read
// once at the start (track/probe_samples.h); then the cells are read and
// reported in order. A wall hit moves the car back, but the remaining samples
// still come from the position read at the start.
#include "track/level.h"
#include "track/probe_samples.h"
#include "vehicle/vehicle.h"

namespace {

void reportContact(Vehicle& vehicle, uint8_t cell, int32_t checkpointCount)
{
    switch (cell) {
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

// Every sample is reported, in order; a contact never ends the probe. Kept
// out of line, so that the common case above keeps nothing for it.
[[gnu::noinline]] void reportContacts(Vehicle& vehicle, const uint8_t* mask, const int32_t index[ProbeSampleCount],
                                      int32_t checkpointCount)
{
#pragma GCC unroll 16
    for (int k = 0; k < ProbeSampleCount; ++k) {
        if (const uint8_t cell = mask[index[k]]; cell != Open)
            reportContact(vehicle, cell, checkpointCount);
    }
}

}  // namespace

void Level::probe(Vehicle& vehicle)
{
    // Most steps touch nothing: one test for all 16 cells first.
    int32_t index[ProbeSampleCount];
    if (probeSampleContacts(mask, maskWidth, maskHeight, vehicle.x, vehicle.y, vehicle.probeRadius, index))
        reportContacts(vehicle, mask, index, checkpointCount);
}
