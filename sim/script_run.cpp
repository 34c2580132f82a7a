// script_run.cpp -- one driving script run on a loaded level: what happened, when, and at which script line
//
// The car is stepped exactly as the game's race screen steps it, and looked at
// around every step: the cursor before and after the step says which commands
// the step applied, and so which script line is in force; the car's progress,
// pose and speed say what happened in it.
#include "sim/script_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "sim/wall_side.h"
#include "sim/wall_stops.h"
#include "track/level.h"
#include "vehicle/drive_commands.h"
#include "vehicle/run_clock.h"
#include "vehicle/vehicle.h"

namespace {

// The command as a script writes it.
std::string commandText(const DriveCommand& command)
{
    if (auto wait = dynamic_cast<const WaitCommand*>(&command))
        return "wait " + std::to_string(wait->duration);
    static const struct {
        const std::type_info& type;
        const char* keyword;
    } plainCommands[] = {
        {typeid(ForwardCommand), "forward"}, {typeid(ReleaseCommand), "release"}, {typeid(ReverseCommand), "reverse"},
        {typeid(BrakeCommand), "brake"},     {typeid(LeftCommand), "left"},       {typeid(StraightCommand), "straight"},
        {typeid(RightCommand), "right"},
    };
    for (const auto& plain : plainCommands) {
        if (typeid(command) == plain.type)
            return plain.keyword;
    }
    return typeid(command).name();
}

// The index after the last command the step at `timeMs` applied. The cursor
// shows it, except after the step that finished the run: reachGoal moves the
// cursor to the end of the list, past commands that never ran. For that step
// the schedule is replayed as Vehicle::step runs it: due commands in order,
// until a wait schedules past the step.
size_t endOfAppliedCommands(const Vehicle& car, size_t cursorBefore, uint32_t nextCommandTimeBefore, uint32_t timeMs)
{
    if (!car.finished)
        return car.cursor;
    size_t cursor = cursorBefore;
    uint32_t nextCommandTime = nextCommandTimeBefore;
    while (nextCommandTime <= timeMs && cursor < car.commands.size()) {
        if (auto wait = dynamic_cast<const WaitCommand*>(car.commands[cursor].get()))
            nextCommandTime += static_cast<uint32_t>(wait->duration);
        ++cursor;
    }
    return cursor;
}

// The car as a step found it, before its commands and motion.
struct StepStart {
    explicit StepStart(const Vehicle& car)
        : cursor(car.cursor), nextCommandTime(car.nextCommandTime), x(car.x), y(car.y), heading(car.heading),
          speed(car.speed), steering(car.steering), throttle(car.throttle), brake(car.brake),
          checkpointsPassed(car.checkpointsPassed), finished(car.finished)
    {
    }
    // Whether the car is now in the state the step found it in: everything a
    // step reads but the commands and the clock, floats bit for bit.
    bool sameStateAs(const Vehicle& car) const
    {
        const float before[] = {x, y, heading, speed};
        const float after[] = {car.x, car.y, car.heading, car.speed};
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits, on purpose
        return memcmp(before, after, sizeof before) == 0 && steering == car.steering && throttle == car.throttle
               && brake == car.brake && checkpointsPassed == car.checkpointsPassed && finished == car.finished;
    }
    size_t cursor;
    uint32_t nextCommandTime;
    float x, y, heading, speed;
    int32_t steering, throttle, brake;
    int32_t checkpointsPassed;
    bool finished;
};

// The time of the last step, within maxTimeMs, that runs no command: the last
// one before the next command is due, or the run's last step when no command
// is left.
uint32_t lastStepBeforeNextCommand(const Vehicle& car, uint32_t maxTimeMs)
{
    const uint32_t lastStepMs = maxTimeMs / StepLengthMs * StepLengthMs;
    if (car.cursor == car.commands.size())
        return lastStepMs;
    return std::min(lastStepMs, (car.nextCommandTime - 1) / StepLengthMs * StepLengthMs);
}

// The side of the car that met the wall in the step the car was just driven
// through from `before`, the step's commands [before.cursor, appliedEnd).
const char* sideThatMetTheWall(const Level& level, const Vehicle& car, const StepStart& before, size_t appliedEnd,
                               uint32_t timeMs)
{
    Vehicle replay;
    replay.x = before.x;
    replay.y = before.y;
    replay.heading = before.heading;
    replay.speed = before.speed;
    replay.steering = before.steering;
    replay.throttle = before.throttle;
    replay.brake = before.brake;
    for (size_t i = before.cursor; i < appliedEnd; ++i)
        car.commands[i]->apply(replay);
    return wallSideOfStep(level, replay, timeMs);
}

// Since when the car has stayed within StuckRadiusPx of one place.
struct StillPlace {
    float x, y;
    uint32_t sinceMs;
};

}  // namespace

void RunObserver::started(const Vehicle&) {}
void RunObserver::commandApplied(const AppliedCommand&) {}
void RunObserver::stepped(const Vehicle&) {}

RunResult runScript(const std::string& scriptText, Level& level, uint32_t maxTimeMs,
                    const std::vector<RunObserver*>& observers, SettledRun settled)
{
    const bool stopWhenSettled = settled != SettledRun::StepOn && observers.empty();
    RunResult result;
    Vehicle car;
    std::vector<uint32_t> commandLines;
    parseScript(
        car, scriptText, [&result](const RejectedLine& rejected) { result.errors.push_back(rejected); }, &commandLines);
    car.reset(0, level.startX, level.startY, level.startHeading);
    for (RunObserver* observer : observers)
        observer->started(car);
    result.checkpointCount = level.checkpointCount;
    result.maxSpeedPxPerStep = car.maxSpeed;

    uint32_t lineInForce = 0;
    WallSeries wallSeries;
    size_t wallEvent = 0;  // the event of the series the last stop belongs to
    StillPlace still = {car.x, car.y, 0};
    for (uint64_t runTimeMs = StepLengthMs; runTimeMs <= maxTimeMs; runTimeMs += StepLengthMs) {
        const uint32_t timeMs = static_cast<uint32_t>(runTimeMs);
        const StepStart before(car);
        car.step(timeMs, level);
        ++result.stepsDriven;
        result.lastStepMs = timeMs;

        const size_t appliedEnd = endOfAppliedCommands(car, before.cursor, before.nextCommandTime, timeMs);
        for (size_t i = before.cursor; i < appliedEnd; ++i) {
            lineInForce = commandLines[i];
            if (observers.empty())
                continue;
            const float turned = static_cast<float>(static_cast<double>(before.heading) - level.startHeading);
            const AppliedCommand applied = {timeMs,       lineInForce, commandText(*car.commands[i]),
                                            before.x,     before.y,    before.heading,
                                            before.speed, turned};
            for (RunObserver* observer : observers)
                observer->commandApplied(applied);
        }

        for (int32_t n = before.checkpointsPassed + 1; n <= car.checkpointsPassed; ++n) {
            result.splitsMs.push_back(timeMs);
            result.events.push_back({RunEventKind::Checkpoint, timeMs, lineInForce, car.x, car.y, car.speed, n});
        }
        const bool wallStop = stoppedByWall(car, before.speed);
        if (wallStop) {
            ++result.wallStops;
            if (wallSeries.startsSeries(car.x, car.y, timeMs)) {
                wallEvent = result.events.size();
                result.events.push_back({RunEventKind::Wall, timeMs, lineInForce, car.x, car.y, before.speed, 0, 1,
                                         timeMs, sideThatMetTheWall(level, car, before, appliedEnd, timeMs)});
            } else {
                ++result.events[wallEvent].stops;
                result.events[wallEvent].lastStopMs = timeMs;
            }
        }
        if (car.finished)
            result.events.push_back({RunEventKind::Finish, timeMs, lineInForce, car.x, car.y, car.speed});

        if (squaredDistancePx(still.x, still.y, car.x, car.y) > static_cast<double>(StuckRadiusPx) * StuckRadiusPx)
            still = {car.x, car.y, timeMs};
        for (RunObserver* observer : observers)
            observer->stepped(car);
        if (car.finished)
            break;

        // The steps up to the next command would each go from this state to
        // itself, as this one did: no checkpoint, no finish, no move; the
        // same stop in the same place (continuing its series) when this one
        // was a stop.
        const bool settledStep = appliedEnd == before.cursor && before.sameStateAs(car);
        if (settled == SettledRun::EndWhenPinned && settledStep && wallStop && car.cursor == car.commands.size()) {
            result.pinnedSinceMs = result.events[wallEvent].timeMs;
            break;
        }
        if (stopWhenSettled && settledStep) {
            const uint32_t untilMs = lastStepBeforeNextCommand(car, maxTimeMs);
            const uint32_t repeats = (untilMs - timeMs) / StepLengthMs;
            if (wallStop && repeats > 0) {
                result.wallStops += repeats;
                result.events[wallEvent].stops += repeats;
                result.events[wallEvent].lastStopMs = untilMs;
                wallSeries.repeatLastStop(untilMs);
            }
            result.lastStepMs = untilMs;
            runTimeMs = untilMs;
        }
    }

    result.finished = car.finished;
    result.finishTimeMs = car.finishTime;
    result.checkpointsPassed = car.checkpointsPassed;
    result.endX = car.x;
    result.endY = car.y;
    result.endLine = lineInForce;
    if (!car.finished && result.lastStepMs - still.sinceMs >= StuckMs)
        result.stuckSinceMs = still.sinceMs;
    return result;
}

std::string resultLine(const RunResult& result)
{
    char line[128];
    if (result.finished)
        snprintf(line, sizeof line, "Finished in %s (%u ms)", formatRunTime(result.finishTimeMs).c_str(),
                 result.finishTimeMs);
    else
        snprintf(line, sizeof line, "Not finished after %s (%d of %d checkpoints)",
                 formatRunTime(result.lastStepMs).c_str(), result.checkpointsPassed, result.checkpointCount);
    return line;
}
