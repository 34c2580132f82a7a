// vehicle.cpp -- the car's state and one fixed step of its motion
//
// Every formula is evaluated in double from the stored floats and rounded to
// float where its result is stored, so a script drives the same path on every
// machine. The build keeps the compiler from fusing or vectorising these
// expressions (see cmake/Determinism.cmake); the determinism test pins a trace.
#include "vehicle/vehicle.h"

#include <cmath>
#include <cstring>

#include "track/level.h"

float ramp(float a, float lo, float hi)
{
    const float r = static_cast<float>((static_cast<double>(a) - lo) / (static_cast<double>(hi) - lo));
    if (r < 0)
        return 0;
    if (r > 1)
        return 1;
    return r;
}

Vehicle::Vehicle() = default;

Vehicle::~Vehicle()
{
    clearCommands();
}

void Vehicle::reset(uint32_t time, float x, float y, float heading)
{
    nextCommandTime = time;
    this->x = x;
    this->y = y;
    this->heading = heading;
    cursor = 0;
    speed = 0;
    brake = 0;
    throttle = 0;
    steering = 0;
    checkpointsPassed = 0;
    finished = false;
    finishTime = 0;
}

void Vehicle::step(uint32_t time, Level& level)
{
    prevX = x;
    prevY = y;
    prevHeading = heading;
    this->time = time;

    // Waits add to nextCommandTime, so one step may run several commands and
    // stops at the first wait that schedules past this step.
    while (nextCommandTime <= time && cursor < commands.size()) {
        commands[cursor]->apply(*this);
        ++cursor;
    }

    speed = static_cast<float>(static_cast<double>(speed)
                               + static_cast<double>(static_cast<float>(throttle)) * acceleration);
    if (speed > maxSpeed)
        speed = maxSpeed;
    if (speed < -maxSpeed)
        speed = -maxSpeed;
    // The limit comes first, so a braking car moves at most 0.97 x maxSpeed.
    if (brake != 0)
        speed = static_cast<float>(static_cast<double>(brakeFactor) * speed);

    // Steering fades in between 1% and 10% of full speed and turns the other
    // way when the car moves backwards.
    const double direction = speed < 0 ? -1.0 : 1.0;
    const float speedFraction = static_cast<float>(std::fabs(static_cast<double>(speed) / maxSpeed));
    const float effect = ramp(speedFraction, 0.01f, 0.1f);
    heading = static_cast<float>(static_cast<double>(heading)
                                 + static_cast<double>(effect) * steering * turnRate * direction);

    // The library's cosine and sine rounded to float (vehicle/heading_trig.h);
    // the same heading, bit for bit, has the same ones (-0 is not +0 here).
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits, on purpose
    if (!headingTrigKnown || memcmp(&heading, &trigHeading, sizeof heading) != 0) {
        headingTrig(heading, trigOfHeading);
        trigHeading = heading;
        headingTrigKnown = true;
    }
    x = static_cast<float>(static_cast<double>(x) + static_cast<double>(trigOfHeading.cosine) * speed);
    y = static_cast<float>(static_cast<double>(y) + static_cast<double>(trigOfHeading.sine) * speed);

    level.probe(*this);
}

void Vehicle::setSprite(const Sprite& picture)
{
    sprite = picture;
}

void Vehicle::clearCommands()
{
    commands.clear();
}

void Vehicle::appendCommand(DriveCommand* command)
{
    commands.emplace_back(command);
}

void Vehicle::delay(uint32_t milliseconds)
{
    nextCommandTime += milliseconds;
}

void Vehicle::driveForward()
{
    throttle = 1;
    brake = 0;
}

void Vehicle::releaseThrottle()
{
    throttle = 0;
    brake = 0;
}

void Vehicle::driveReverse()
{
    throttle = -1;
    brake = 0;
}

void Vehicle::applyBrake()
{
    throttle = 0;
    brake = 1;
}

void Vehicle::steerLeft()
{
    steering = -1;
}

void Vehicle::steerStraight()
{
    steering = 0;
}

void Vehicle::steerRight()
{
    steering = 1;
}

void Vehicle::passCheckpoint(int n)
{
    if (checkpointsPassed == n - 1)
        checkpointsPassed = n;
}

void Vehicle::reachGoal(int checkpointCount)
{
    if (checkpointsPassed != checkpointCount || finished)
        return;
    throttle = 0;
    brake = 1;
    cursor = commands.size();  // the rest of the script never runs
    finished = true;
    finishTime = time;
}

void Vehicle::hitWall()
{
    x = prevX;
    y = prevY;
    heading = prevHeading;
    speed = 0;
    brake = 1;
}
