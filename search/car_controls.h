// car_controls.h -- the controls a script sets for a step (throttle and steering) and the commands that set them
#pragma once

#include <cstdint>

class Vehicle;

// What each throttle command leaves set: forward, release, brake, reverse.
// The car starts released and straight.
enum class Throttle : uint8_t { Forward, Release, Brake, Reverse };
enum class Steering : uint8_t { Left, Straight, Right };

struct Controls {
    Throttle throttle = Throttle::Release;
    Steering steering = Steering::Straight;
    bool operator==(const Controls& other) const { return throttle == other.throttle && steering == other.steering; }
};

// Every pair of a throttle and a steering setting, numbered 0 to 11.
constexpr int ControlsCount = 12;
Controls controlsOf(int index);

// Sets the car's controls through the same operations its commands call.
void applyControls(Vehicle& car, Controls controls);

// The script's keyword that sets each.
const char* keyword(Throttle throttle);
const char* keyword(Steering steering);
