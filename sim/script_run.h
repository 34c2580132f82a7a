// script_run.h -- one driving script run on a loaded level: what happened, when, and at which script line
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vehicle/driving_script.h"

class Level;
class Vehicle;

constexpr uint32_t StepLengthMs = 10;
// Ten minutes of run time, unless the caller says otherwise.
constexpr uint32_t DefaultMaxRunTimeMs = 600000;

enum class RunEventKind { Checkpoint, Wall, Finish };

// Something the run did, seen after the step it happened in. `line` is the
// script line in force: that of the last command applied at or before the
// step, 0 when none had run yet (lines count from 1).
struct RunEvent {
    RunEventKind kind;
    uint32_t timeMs;
    uint32_t line;
    float x;  // the car's centre after the step
    float y;
    // After the step; for a wall stop, the speed the car had coming into it.
    float speedPxPerStep;
    int32_t checkpoint = 0;  // Checkpoint: the number that counted
    // Wall: a car that keeps pushing against a wall is stopped again every
    // few steps; the whole series is one event (sim/wall_stops.h). The side
    // of the car that met the wall at its first stop (sim/wall_side.h).
    uint32_t stops = 1;
    uint32_t lastStopMs = 0;
    const char* wallSide = "";
};

// A script command as a step applied it, with the car as the command found it
// (commands run before the step's motion).
struct AppliedCommand {
    uint32_t timeMs;
    uint32_t line;
    std::string command;  // "forward", "wait 900"
    float x;
    float y;
    float headingRadians;  // as the car keeps it: never wrapped
    float speedPxPerStep;
    float turnedRadians;  // the heading less the start's: the turns so far, right positive
};

struct RunResult {
    bool finished = false;
    uint32_t finishTimeMs = 0;
    uint32_t lastStepMs = 0;  // the run time of the last step, 0 when there was none
    // The steps the car was driven through; fewer than lastStepMs /
    // StepLengthMs when the run stopped stepping once it had settled.
    uint32_t stepsDriven = 0;
    int32_t checkpointsPassed = 0;
    int32_t checkpointCount = 0;
    std::vector<uint32_t> splitsMs;  // when each checkpoint counted, in order
    uint32_t wallStops = 0;          // every stop, each stop of a series included
    std::vector<RunEvent> events;
    std::vector<RejectedLine> errors;  // the loader's messages about skipped lines
    float maxSpeedPxPerStep = 0;
    // Where the car ended, the line in force then, and since when it stayed
    // within StuckRadiusPx of one place, when that lasted StuckMs or more.
    float endX = 0;
    float endY = 0;
    uint32_t endLine = 0;
    std::optional<uint32_t> stuckSinceMs;
    // A run that ended early, pinned against a wall with no command left
    // (SettledRun::EndWhenPinned): since when, the first stop of that series.
    std::optional<uint32_t> pinnedSinceMs;
};

// A car that moved no more than this for at least this long at the end of an
// unfinished run is reported as stuck: pressed against a wall it creeps by
// hundredths of a pixel, and a braked car comes to rest within a pixel or so.
constexpr float StuckRadiusPx = 3;
constexpr uint32_t StuckMs = 2000;

// Told about the run as it goes: the trace, the picture's path and --verbose
// each watch it through one. Each call does nothing unless overridden.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The car at its start pose, before the first step.
    virtual void started(const Vehicle& car);
    // Each command a step applied, in script order, before the step's stepped().
    virtual void commandApplied(const AppliedCommand& command);
    // The car after each step.
    virtual void stepped(const Vehicle& car);
};

// What a run does once it has settled: once a step that ran no command has
// left the car's whole state (pose, speed, controls, progress) exactly as it
// found it, every step up to the next command, or to the end, is that same
// step again: standing at rest, or pinned against a wall with the stop
// repeated in place. Stop books those steps at once, so the result is the
// same, field for field, as driving them (the wall series' count and last
// stop, the last step, where the car ended and since when); StepOn drives
// them. An observer wants every step, so a run with one always steps on.
// EndWhenPinned does as Stop, and besides ends the run at the first such
// step that is a wall stop with no command left, observers or not: the car
// is pinned against the wall for good, and the result says so
// (pinnedSinceMs) instead of counting stops to the end. A single run and a
// ranking end their runs so, and agree.
enum class SettledRun { StepOn, Stop, EndWhenPinned };

// Parses the script text as the game does, puts the car at the level's start
// and steps it every StepLengthMs of run time up to maxTimeMs, stopping after
// the step that finishes the run. Writes and ends nothing: bad lines land in
// the result's errors. The level is only read (Level::probe changes the car
// alone), so runs on several threads may share one.
RunResult runScript(const std::string& scriptText, Level& level, uint32_t maxTimeMs,
                    const std::vector<RunObserver*>& observers = {}, SettledRun settled = SettledRun::StepOn);

// "Finished in MM:SS.hh (N ms)" or "Not finished after MM:SS.hh (C of K checkpoints)".
std::string resultLine(const RunResult& result);
