// wall_side.h -- where on the car a wall was met: ahead, behind, left, right, or between two of them
#pragma once

class Level;
class Vehicle;

// The side of the car whose probe samples lie on wall cells, for the probe
// round (x, y) and the car's heading then: each such sample's direction from
// the car's centre, turned into the car's frame; their mean, to the nearest
// eighth of a turn, names the side: "ahead", "ahead-right", "right",
// "behind-right", "behind", "behind-left", "left" or "ahead-left" (right is
// clockwise on the screen, the way the heading grows). "" when no sample
// lies on a wall.
const char* wallSide(const Level& level, float x, float y, float headingRadians);

// The side of the car that met the wall in the step the car just drove. A
// hit puts the car back at the pose the step found, so the place the probe
// looked from is gone from it: `replay` is a car at that pose, speed and
// controls with the step's commands applied, and its motion is driven again
// here, on a level with nothing in it, to find that place.
const char* wallSideOfStep(const Level& level, Vehicle& replay, unsigned timeMs);
