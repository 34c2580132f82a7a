// beam_search.h -- the lap search: a beam of cars stepped under every pair of controls, the furthest of each kind kept
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/car_controls.h"

class Level;
class LapField;
class CornerMap;

struct BeamSettings {
    // After each step the beam keeps, of each kind of car, the carsPerKind
    // furthest along the lap. A car's kind is its speed, its place across the
    // track and its heading to the track, in bands of these sizes.
    uint32_t carsPerKind = 128;
    float speedBandPxPerStep = 0.25f;
    uint32_t acrossBands = 8;  // across the track's width
    float headingBandDegrees = 15;
    // Of the cars kept by kind, at most this many stay, those furthest along;
    // 0 for no such limit. With one kind holding all, the beam keeps the
    // beamWidth furthest cars of all.
    uint32_t beamWidth = 0;
    // Cars that share a cell of this size in position, heading and speed (and
    // have passed as many checkpoints, and have the same throttle setting)
    // are one: the one furthest along stays.
    float cellPx = 2;
    float cellDegrees = 1.5f;
    float cellSpeedPxPerStep = 0.05f;
    uint32_t maxTimeMs = 120000;  // no lap is looked for past this run time
    unsigned threads = 1;         // threads that step the cars; the lap found is the same for any number
};

// The smallest cells the search tells apart: a cell's number along each
// axis must fit in 14 bits.
constexpr float LeastCellPx = 0.1f;
constexpr float LeastCellDegrees = 0.05f;
constexpr float LeastCellSpeedPxPerStep = 0.001f;

struct LapFound {
    bool finished = false;
    uint32_t finishTimeMs = 0;
    // Each step's controls, from the first step (10 ms) to the one that finishes.
    std::vector<Controls> controls;
    uint32_t commands = 0;  // control changes along it: the script's commands
    uint64_t carSteps = 0;  // car steps the search drove
    size_t widestBeam = 0;  // the most cars kept after a step
};

// The fastest clean lap (no wall touched, not even in the step that
// finishes) the beam finds on the level: progress measured by `field`, the
// place across the track and the heading to it by `corners`.
LapFound searchLap(Level& level, const LapField& field, const CornerMap& corners, const BeamSettings& settings);

// Where the car is before each step of a drive under `controls` from the
// level's start: where that step's commands run. Stops at a wall.
struct BeamPlace {
    float x, y;
};
std::vector<BeamPlace> placesBeforeSteps(Level& level, const LapField& field, const std::vector<Controls>& controls);
