// drive_commands.h -- the eight script commands: one control setting or one wait each
#pragma once

#include <cstdint>

#include "vehicle/drive_command.h"

// Schedules the next command `duration` ms after the previous wait's time.
class WaitCommand : public DriveCommand {
public:
    explicit WaitCommand(int32_t duration) : duration(duration) {}
    void apply(Vehicle& vehicle) override;
    int32_t duration;  // ms, always greater than 0
};

class ForwardCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class ReleaseCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class ReverseCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class BrakeCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class LeftCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class StraightCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};

class RightCommand : public DriveCommand {
public:
    void apply(Vehicle& vehicle) override;
};
