// drive_commands.cpp -- the eight script commands: one control setting or one wait each
#include "vehicle/drive_commands.h"

#include "vehicle/vehicle.h"

void WaitCommand::apply(Vehicle& vehicle)
{
    // parseScript only builds a WaitCommand with a duration above 0, so this cast never wraps: 250
    // stays 250 ms.
    vehicle.delay(static_cast<uint32_t>(duration));
}
void ForwardCommand::apply(Vehicle& vehicle)
{
    // The control commands each set one control and schedule nothing; only a wait moves the time
    // of the next command.
    vehicle.driveForward();
}
void ReleaseCommand::apply(Vehicle& vehicle)
{
    vehicle.releaseThrottle();
}
void ReverseCommand::apply(Vehicle& vehicle)
{
    vehicle.driveReverse();
}
void BrakeCommand::apply(Vehicle& vehicle)
{
    vehicle.applyBrake();
}
void LeftCommand::apply(Vehicle& vehicle)
{
    vehicle.steerLeft();
}
void StraightCommand::apply(Vehicle& vehicle)
{
    vehicle.steerStraight();
}
void RightCommand::apply(Vehicle& vehicle)
{
    vehicle.steerRight();
}
