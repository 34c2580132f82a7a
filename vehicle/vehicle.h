// vehicle.h -- the script-driven car: its commands, pose, controls and run progress
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/sprite_data.h"
#include "vehicle/drive_command.h"
#include "vehicle/heading_trig.h"

class Level;

// Clamps (a - lo) / (hi - lo) to 0..1.
float ramp(float a, float lo, float hi);

class Vehicle {
public:
    Vehicle();
    virtual ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // Puts the car at rest at the pose, controls released, first command due at `time`.
    void reset(uint32_t time, float x, float y, float heading);
    // One fixed step at run time `time` (ms): due commands, motion, then the level's probe.
    void step(uint32_t time, Level& level);
    // Draws the car rotated to its heading; between begin2D and end2D. The
    // game library's (gfx/level_and_car_draw.cpp): the core has no GL.
    void draw();
    void setSprite(const Sprite& picture);

    void clearCommands();
    // Takes ownership of the command; the cursor does not move.
    void appendCommand(DriveCommand* command);

    // Control operations, called by the commands.
    void delay(uint32_t milliseconds);
    void driveForward();
    void releaseThrottle();
    void driveReverse();
    void applyBrake();
    void steerLeft();
    void steerStraight();
    void steerRight();

    // Collision callbacks, called by Level::probe inside step.
    void passCheckpoint(int n);
    void reachGoal(int checkpointCount);
    void hitWall();

    std::vector<std::unique_ptr<DriveCommand>> commands;
    size_t cursor = 0;             // index of the next command; commands.size() when none is left
    uint32_t nextCommandTime = 0;  // run time (ms) at which the command at the cursor may run
    Sprite sprite;
    float x = 0;  // centre, level pixels
    float y = 0;
    float heading = 0;  // radians, 0 = +x, growing clockwise on screen
    float prevX = 0;
    float prevY = 0;
    float prevHeading = 0;
    float speed = 0;       // pixels per step along the heading
    int32_t steering = 0;  // -1 left, 0 straight, 1 right
    int32_t throttle = 0;  // -1 reverse, 0 released, 1 forward
    int32_t brake = 0;
    int32_t checkpointsPassed = 0;
    uint32_t time = 0;  // run time of the current step, ms
    bool finished = false;
    uint32_t finishTime = 0;

    // The same for every car, so the step's arithmetic takes them as constants.
    static constexpr float maxSpeed = 5.0f;          // px/step: 500 px/s at 100 steps/s
    static constexpr float acceleration = 0.02f;     // px/step gained per step under throttle
    static constexpr float brakeFactor = 0.97f;      // speed kept per braking step
    static constexpr float turnRate = 0.017453292f;  // one degree per step at full steering
    static constexpr float probeRadius = 24.0f;      // px, radius of the mask probe circle

private:
    // The cosine and sine (rounded to float) of the last heading the motion
    // used. A car that drives straight, or stands at a wall, keeps its heading
    // from step to step, and then needs no new ones.
    bool headingTrigKnown = false;
    float trigHeading = 0;
    HeadingTrig trigOfHeading = {1, 0};
};
