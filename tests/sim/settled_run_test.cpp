// settled_run_test.cpp -- a run that stops stepping once it has settled ends exactly as one driven to the end
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "sim/script_run.h"
#include "test_level.h"

namespace {

// Every field of the two results, events included; not the steps driven.
void expectSameResult(const RunResult& settled, const RunResult& full, const std::string& note)
{
    // Floats are compared exactly, not with a tolerance. Steps skipped by a settled run must book
    // to the very same values a fully driven run reaches.
    EXPECT_EQ(settled.finished, full.finished) << note;
    EXPECT_EQ(settled.finishTimeMs, full.finishTimeMs) << note;
    EXPECT_EQ(settled.lastStepMs, full.lastStepMs) << note;
    EXPECT_EQ(settled.checkpointsPassed, full.checkpointsPassed) << note;
    EXPECT_EQ(settled.checkpointCount, full.checkpointCount) << note;
    EXPECT_EQ(settled.splitsMs, full.splitsMs) << note;
    EXPECT_EQ(settled.wallStops, full.wallStops) << note;
    EXPECT_EQ(settled.maxSpeedPxPerStep, full.maxSpeedPxPerStep) << note;
    EXPECT_EQ(settled.endX, full.endX) << note;
    EXPECT_EQ(settled.endY, full.endY) << note;
    EXPECT_EQ(settled.endLine, full.endLine) << note;
    EXPECT_EQ(settled.stuckSinceMs, full.stuckSinceMs) << note;
    // ASSERT rather than EXPECT, so a length mismatch stops the check before the loop indexes past
    // the shorter list.
    ASSERT_EQ(settled.errors.size(), full.errors.size()) << note;
    for (size_t i = 0; i < full.errors.size(); ++i) {
        EXPECT_EQ(settled.errors[i].lineNumber, full.errors[i].lineNumber) << note;
        EXPECT_EQ(settled.errors[i].message, full.errors[i].message) << note;
    }
    ASSERT_EQ(settled.events.size(), full.events.size()) << note;
    for (size_t i = 0; i < full.events.size(); ++i) {
        const RunEvent& a = settled.events[i];
        const RunEvent& b = full.events[i];
        // The event index is added to the note, so a failure names which event differs.
        const std::string which = note + ", event " + std::to_string(i);
        EXPECT_EQ(a.kind, b.kind) << which;
        EXPECT_EQ(a.timeMs, b.timeMs) << which;
        EXPECT_EQ(a.line, b.line) << which;
        EXPECT_EQ(a.x, b.x) << which;
        EXPECT_EQ(a.y, b.y) << which;
        EXPECT_EQ(a.speedPxPerStep, b.speedPxPerStep) << which;
        EXPECT_EQ(a.checkpoint, b.checkpoint) << which;
        EXPECT_EQ(a.stops, b.stops) << which;
        EXPECT_EQ(a.lastStopMs, b.lastStopMs) << which;
    }
}

// Each case runs twice on a walled BoxLevel: once with the default, driving every step, and once
// with SettledRun::Stop. Both must give equal results, and the Stop run must settle within its
// step bound.
TEST(SettledRun, StopsSteppingOnlyWhereTheRestWouldChangeNothing)
{
    struct Case {
        const char* note;
        std::string script;
        uint32_t maxTimeMs;
        // With Stop: the run settles within this many steps, and the rest
        // are booked; 0 for a run that must be driven to its end.
        uint32_t settlesWithinSteps;
    } cases[] = {
        {"at rest, no command at all", "", 600000, 1},
        {"at rest with the brake on: the step of the command, then one that changes nothing", "brake\n", 600000, 2},
        {"braked to a stop: the speed shrinks to the least float and stays", "forward\nwait 1000\nbrake\n", 600000,
         3500},
        {"pinned against the wall ahead, head-on", "forward\n", 600000, 200},
        {"pinned at an angle, still steering", "forward\nwait 500\nright\nwait 400\nstraight\nwait 100\nright\n",
         600000, 200},
        {"pinned against the wall behind, reversing", "reverse\n", 600000, 120},
        {"pinned, then braking against the wall: no more stops", "forward\nwait 3000\nbrake\n", 600000, 200},
        {"circling forever, never cut short", "forward\nwait 250\nrelease\nright\n", 600000, 0},
        {"pinned, then commands later: stepping resumes for each",
         "forward\nwait 20000\nreverse\nwait 1500\nright\nwait 300\nforward\n", 600000, 700},
        {"at rest until a command far on, then pinned", "wait 300000\nforward\n", 600000, 200},
        {"the next command after the end", "forward\nwait 900000\nreverse\n", 600000, 200},
        {"an end between two steps", "forward\n", 59995, 200},
        {"an end on the step the next command is due", "forward\nwait 30000\nreverse\n", 30000, 200},
        {"turned into the wall below, with a bad line", "right\nforward\nFly\nwait 1000\nstraight\n", 600000, 150},
        {"finished on the goal beyond the checkpoint", "forward\nwait 800\nleft\nwait 300\nstraight\n", 600000, 0},
    };
    // Both runs of a case use the same level object.
    for (const Case& c : cases) {
        BoxLevel level;
        const RunResult full = runScript(c.script, level, c.maxTimeMs);
        const RunResult settled = runScript(c.script, level, c.maxTimeMs, {}, SettledRun::Stop);
        expectSameResult(settled, full, c.note);
        // The full run's step count follows from its last step time by integer division. For
        // example, the 59995 ms case ends on a whole step, not at 59995.
        EXPECT_EQ(full.stepsDriven, full.lastStepMs / StepLengthMs) << c.note << ": StepOn drives every step";
        // 0 marks runs that never settle (circling, or finishing on the goal), which must drive
        // exactly as many steps as the full run.
        if (c.settlesWithinSteps > 0)
            EXPECT_LE(settled.stepsDriven, c.settlesWithinSteps) << c.note;
        else
            EXPECT_EQ(settled.stepsDriven, full.stepsDriven) << c.note;
    }
}

// Circling never settles, so all 600000 ms are driven as 60000 steps.
TEST(SettledRun, ACircleIsDrivenToTheEnd)
{
    BoxLevel level;
    const RunResult settled = runScript("forward\nwait 250\nrelease\nright\n", level, 600000, {}, SettledRun::Stop);
    EXPECT_EQ(settled.stepsDriven, 60000u);
    EXPECT_EQ(settled.wallStops, 0u) << "the circle fits in the box";
    EXPECT_FALSE(settled.stuckSinceMs) << "it moves on round its circle";
}

TEST(SettledRun, AnObserverSeesEveryStep)
{
    // Counts each stepped callback. The same head-on pin settles within 200 steps with no
    // observer, but here both the count and stepsDriven reach all 10000. An attached observer
    // therefore keeps a Stop run stepping to its end.
    struct StepCount : RunObserver {
        void stepped(const Vehicle&) override { ++steps; }
        uint32_t steps = 0;
    } count;
    BoxLevel level;
    const RunResult result = runScript("forward\n", level, 100000, {&count}, SettledRun::Stop);
    EXPECT_EQ(count.steps, 10000u);
    EXPECT_EQ(result.stepsDriven, 10000u);
}

// Scripts drawn at random: any command, any wait, in any order. Each must end
// the same either way, and enough of them settle for that to say something.
TEST(SettledRun, RandomScriptsEndTheSameEitherWay)
{
    // All seven non-wait commands the scripts may draw from.
    static const char* const controls[] = {"forward", "release", "reverse", "brake", "left", "straight", "right"};
    // A fixed seed draws the same 300 scripts on every run. A failure's note prints the script, so
    // it can be replayed.
    std::mt19937 random(20240611);
    int settledEarly = 0;
    const int scriptCount = 300;
    for (int n = 0; n < scriptCount; ++n) {
        std::string script;
        // From 0 to 12 commands, so empty scripts are drawn too.
        const int commands = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < commands; ++i) {
            // About one command in three is a wait of 1 to 20000 ms.
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                script += "wait " + std::to_string(std::uniform_int_distribution<int>(1, 20000)(random)) + "\n";
            else
                script += std::string(controls[std::uniform_int_distribution<int>(0, 6)(random)]) + "\n";
        }
        BoxLevel level;
        // The time limit may be 0, a run with no steps at all.
        const uint32_t maxTimeMs = std::uniform_int_distribution<uint32_t>(0, 120000)(random);
        const RunResult full = runScript(script, level, maxTimeMs);
        const RunResult settled = runScript(script, level, maxTimeMs, {}, SettledRun::Stop);
        expectSameResult(settled, full, "script " + std::to_string(n) + ":\n" + script);
        // Counts the scripts where Stop drove fewer steps than the full run.
        settledEarly += settled.stepsDriven < full.stepsDriven;
    }
    // At least 100 of the 300 must have settled early, or matching results would prove little.
    EXPECT_GE(settledEarly, scriptCount / 3);
}

}  // namespace
