// car_controls.cpp -- the controls a script sets for a step (throttle and steering) and the commands that set them
#include "search/car_controls.h"

#include "vehicle/vehicle.h"

// Pairs are numbered throttle first: the throttle is index / 3 and the steering index % 3, so
// index 7 gives throttle 2 (Brake) and steering 1 (Straight), and 0 to 11 covers all four
// throttles by three steerings.
Controls controlsOf(int index)
{
    return {static_cast<Throttle>(index / 3), static_cast<Steering>(index % 3)};
}

void applyControls(Vehicle& car, Controls controls)
{
    // Each setting calls exactly one of the car's operations, throttle before steering.
    switch (controls.throttle) {
    case Throttle::Forward:
        car.driveForward();
        break;
    case Throttle::Release:
        car.releaseThrottle();
        break;
    case Throttle::Brake:
        car.applyBrake();
        break;
    case Throttle::Reverse:
        car.driveReverse();
        break;
    }
    switch (controls.steering) {
    case Steering::Left:
        car.steerLeft();
        break;
    case Steering::Straight:
        car.steerStraight();
        break;
    case Steering::Right:
        car.steerRight();
        break;
    }
}

const char* keyword(Throttle throttle)
{
    // Indexed by the enum's value, so the order here must match the order of Throttle's
    // declaration.
    static const char* const keywords[] = {"forward", "release", "brake", "reverse"};
    return keywords[static_cast<int>(throttle)];
}

const char* keyword(Steering steering)
{
    static const char* const keywords[] = {"left", "straight", "right"};
    return keywords[static_cast<int>(steering)];
}
