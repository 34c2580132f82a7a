// drive_command.h -- one command of a driving script
#pragma once

class Vehicle;

class DriveCommand {
public:
    virtual ~DriveCommand() = default;
    // Sets the vehicle's controls or its command schedule.
    virtual void apply(Vehicle& vehicle) = 0;
};
