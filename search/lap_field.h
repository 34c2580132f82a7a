// lap_field.h -- how far along the lap a car is: the shortest way it still has to drive, through the checkpoints in
// order
#pragma once

#include <cstdint>
#include <vector>

#include "search/lap_guide.h"

class Level;

// The lap is cut into stages: from the start to checkpoint 1, from there to
// checkpoint 2, ..., from the last checkpoint to the goal. In each stage the
// way still to drive is the shortest path, through every place the car's
// centre can be without its probe touching a wall, to that stage's band,
// then on through the next stages' bands to the goal. A path may not cross its stage's
// barrier, a line across the track just behind where the stage begins, so
// it runs forwards round the track, never back past the stage's start: the
// lap follows the checkpoints' order even where the goal or the next
// checkpoint lies just behind the car.
//
// Measured so, a car gains by turning in towards a corner's inside and loses
// by running wide out of it, so the cars furthest along are those on a good
// line, not merely the fastest.
class LapField {
public:
    // One barrier per stage, from the guide: the level's checkpoints and one
    // more. Throws std::runtime_error when the counts differ, or when the
    // start cannot reach the goal.
    LapField(Level& level, const std::vector<GuideBarrier>& barriers);

    // The progress of a car at (x, y) that has passed `checkpointsPassed`:
    // the shortest lap less the way still to drive from there, in px.
    double progressAt(float x, float y, int32_t checkpointsPassed) const;
    // The shortest lap from the level's start, in px.
    double lapPx() const { return lapLengthPx; }

private:
    double toGoAt(float x, float y, size_t stage) const;

    int32_t width;
    int32_t height;
    // Per stage, per pixel (row-major): the way still to drive from the
    // pixel's centre, through the stage's band and on to the goal, px;
    // infinite where the car cannot be, or cannot get on.
    std::vector<std::vector<float>> toGoPx;
    double lapLengthPx = 0;
};
