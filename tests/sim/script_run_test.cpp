// script_run_test.cpp -- a script run's events, the script line in force at each, and the commands it applied
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/run_log.h"
#include "sim/run_report.h"
#include "sim/script_run.h"
#include "test_level.h"

namespace {

// x of the car after n steps from rest under full throttle.
float xAfterSteps(int n)
{
    return 30 + 0.01f * n * (n + 1);
}

TEST(ScriptRun, EachEventKindAtTheLineInForce)
{
    StraightLevel level(1);
    level.fill(70, 0, 72, 119, Checkpoint1).fill(120, 0, 125, 119, Goal);
    const std::string script = "# Off the line.\n"  // 1
                               "forward\n"          // 2
                               "wait 300\n"         // 3
                               "\n"                 // 4
                               "forward\n"          // 5: runs at 300 ms
                               "wait 5000\n"        // 6: runs at 300 ms, so it is in force from then on
                               "right\n";           // 7: never runs
    const RunResult result = runScript(script, level, DefaultMaxRunTimeMs);

    ASSERT_EQ(result.events.size(), 2u);
    const RunEvent& checkpoint = result.events[0];
    EXPECT_EQ(checkpoint.kind, RunEventKind::Checkpoint);
    EXPECT_EQ(checkpoint.checkpoint, 1);
    EXPECT_EQ(checkpoint.timeMs, 400u);
    EXPECT_EQ(checkpoint.line, 6u);
    EXPECT_NEAR(checkpoint.x, xAfterSteps(40), 0.01);
    EXPECT_EQ(checkpoint.y, 60);
    EXPECT_NEAR(checkpoint.speedPxPerStep, 0.80, 0.001);
    const RunEvent& finish = result.events[1];
    EXPECT_EQ(finish.kind, RunEventKind::Finish);
    EXPECT_EQ(finish.timeMs, 810u);
    EXPECT_EQ(finish.line, 6u);
    EXPECT_NEAR(finish.x, xAfterSteps(81), 0.01);
    EXPECT_NEAR(finish.speedPxPerStep, 1.62, 0.001);

    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.finishTimeMs, 810u);
    EXPECT_EQ(result.lastStepMs, 810u);
    EXPECT_EQ(result.checkpointsPassed, 1);
    EXPECT_EQ(result.checkpointCount, 1);
    EXPECT_EQ(result.splitsMs, std::vector<uint32_t>{400});
    EXPECT_EQ(result.wallStops, 0u);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_FALSE(result.stuckSinceMs) << "a finished run is never stuck";
}

// In step 40 the probe's front sample (angle 0, 24 px ahead) reaches x 70
// and the next one round (22.5 degrees, below the centre line) x 68.57, row
// 69; a step earlier they were at 69.6 and 67.8. The probe reports the front
// one first, so checkpoint 1 at x 70 and checkpoint 2 at x 68-69 below the
// line both count in step 40.
TEST(ScriptRun, TwoCheckpointsPassedInOneStepAreTwoEventsWithEqualSplits)
{
    StraightLevel level(2);
    level.fill(70, 55, 72, 64, Checkpoint1).fill(68, 65, 69, 75, Checkpoint2);
    const RunResult result = runScript("forward\n", level, 1000);

    EXPECT_EQ(result.checkpointsPassed, 2);
    EXPECT_EQ(result.splitsMs, (std::vector<uint32_t>{400, 400}));
    ASSERT_EQ(result.events.size(), 2u);
    for (int n = 1; n <= 2; ++n) {
        const RunEvent& event = result.events[n - 1];
        EXPECT_EQ(event.kind, RunEventKind::Checkpoint) << n;
        EXPECT_EQ(event.checkpoint, n);
        EXPECT_EQ(event.timeMs, 400u) << n;
        EXPECT_NEAR(event.x, xAfterSteps(40), 0.01) << n;
    }
}

TEST(ScriptRun, AnEventBeforeAnyCommandHasLineZero)
{
    // The goal lies under the start and the level has no checkpoint, so the
    // probe finishes the run in the first step; the script has no command.
    TestLevel level(160, 120, 30, 60, 0);
    level.fill(20, 40, 60, 80, Goal);
    const RunResult result = runScript("Forward\n# no command at all\nwait\n", level, 1000);

    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].kind, RunEventKind::Finish);
    EXPECT_EQ(result.events[0].timeMs, 10u);
    EXPECT_EQ(result.events[0].line, 0u);
    ASSERT_EQ(result.errors.size(), 3u) << "the loader's messages are kept, not shown";
    EXPECT_EQ(result.errors[0].lineNumber, 1u);
    EXPECT_EQ(result.errors[0].message, "Invalid command: Forward");
    EXPECT_EQ(result.errors[1].lineNumber, 3u);
    EXPECT_EQ(result.errors[1].message, "Invalid wait command: wait");
    EXPECT_EQ(result.errors[2].message, "Invalid command: wait");
}

// A wall across the track at x 120: the probe reaches it in step 81, which
// puts the car back where step 80 left it. With the throttle still on it is
// stopped again every few steps from then on.
struct WallLevel : StraightLevel {
    WallLevel() : StraightLevel(0) { fill(120, 0, 125, 119, Wall); }
};

TEST(ScriptRun, AWallHitDuringAWaitAndTheStopsAfterItAreOneEvent)
{
    WallLevel level;
    const RunResult result = runScript("forward\nwait 5000\nbrake\n", level, 3000);

    ASSERT_EQ(result.events.size(), 1u);
    const RunEvent& wall = result.events[0];
    EXPECT_EQ(wall.kind, RunEventKind::Wall);
    EXPECT_EQ(wall.timeMs, 810u);
    EXPECT_EQ(wall.line, 2u) << "the wait, the last command that ran";
    EXPECT_NEAR(wall.x, xAfterSteps(80), 0.01);
    EXPECT_EQ(wall.y, 60);
    EXPECT_NEAR(wall.speedPxPerStep, 1.60, 0.001) << "the speed it hit the wall with";
    // Put back 24 px short of the wall, its probe touched it only where the step had taken it.
    EXPECT_EQ(std::string(wall.wallSide), "ahead");
    EXPECT_GT(wall.stops, 100u);
    EXPECT_EQ(wall.stops, result.wallStops) << "every stop of the run is in the one series";
    EXPECT_GE(wall.lastStopMs, 2900u);
    EXPECT_LE(wall.lastStopMs, 3000u);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.lastStepMs, 3000u);
    EXPECT_EQ(result.endLine, 2u);
    EXPECT_NEAR(result.endX, 96, 0.05) << "it creeps on until its probe, 24 px ahead, touches the wall";
}

TEST(ScriptRun, BackingOutAndHittingTheWallAgainIsASecondEvent)
{
    WallLevel level;
    const std::string script = "forward\n"    // 1: into the wall, stopped there until 1500 ms
                               "wait 1500\n"  // 2
                               "reverse\n"    // 3: backs out for a second
                               "wait 1000\n"  // 4
                               "forward\n";   // 5: slows, turns round and hits it again
    const RunResult result = runScript(script, level, 8000);

    ASSERT_EQ(result.events.size(), 2u);
    EXPECT_EQ(result.events[0].line, 2u);
    EXPECT_LE(result.events[0].lastStopMs, 1500u);
    EXPECT_EQ(result.events[1].kind, RunEventKind::Wall);
    EXPECT_EQ(result.events[1].line, 5u);
    EXPECT_GT(result.events[1].timeMs, 2500u);
    EXPECT_NEAR(result.events[1].x, result.events[0].x, 4) << "the same place, yet a new series: over a second later";
    EXPECT_EQ(result.events[0].stops + result.events[1].stops, result.wallStops);
}

// The side that met the wall, from where the step's motion took the probe,
// in the walled box: backing into the wall behind the start; turning left
// at a crawl until the car faces the top wall; heading down-right at 45
// degrees into the right-hand wall, which lies ahead and to its left.
TEST(ScriptRun, AWallEventSaysWhichSideOfTheCarMetTheWall)
{
    struct Case {
        const char* script;
        const char* side;
    } cases[] = {
        {"reverse\n", "behind"},
        {"forward\nwait 300\nleft\n", "ahead"},
        {"forward\nwait 1000\nright\nwait 450\nstraight\n", "ahead-left"},
    };
    for (const Case& c : cases) {
        BoxLevel level;
        const RunResult result = runScript(c.script, level, 10000);
        const auto wall = std::find_if(result.events.begin(), result.events.end(),
                                       [](const RunEvent& event) { return event.kind == RunEventKind::Wall; });
        ASSERT_NE(wall, result.events.end()) << c.script;
        EXPECT_EQ(std::string(wall->wallSide), c.side) << c.script;
    }
}

// Pinned with no command left, a single run ends there instead of counting
// stops to the time limit; with a command still to come, or merely at rest,
// it goes on.
TEST(ScriptRun, APinnedRunWithNoCommandLeftEndsThereWhenAsked)
{
    WallLevel level;
    const RunResult pinned = runScript("forward\n", level, 600000, {}, SettledRun::EndWhenPinned);
    EXPECT_FALSE(pinned.finished);
    ASSERT_TRUE(pinned.pinnedSinceMs.has_value());
    EXPECT_EQ(*pinned.pinnedSinceMs, 810u) << "the first stop of the series";
    EXPECT_LT(pinned.lastStepMs, 1000u);
    ASSERT_EQ(pinned.events.size(), 1u);
    EXPECT_EQ(pinned.events[0].stops, pinned.wallStops);
    EXPECT_EQ(pinned.events[0].lastStopMs, pinned.lastStepMs);
    EXPECT_NEAR(pinned.endX, 96, 0.05) << "where its creeping ended";

    const RunResult steppedOn = runScript("forward\n", level, 600000);
    EXPECT_FALSE(steppedOn.pinnedSinceMs) << "only when asked";
    EXPECT_EQ(steppedOn.lastStepMs, 600000u);

    const struct {
        const char* script;
        const char* note;
    } goingOn[] = {
        {"forward\nwait 5000\nbrake\n", "a command still to come"},
        {"brake\n", "at rest, not against a wall"},
    };
    for (const auto& c : goingOn) {
        const RunResult result = runScript(c.script, level, 20000, {}, SettledRun::EndWhenPinned);
        EXPECT_FALSE(result.pinnedSinceMs) << c.note;
        EXPECT_EQ(result.lastStepMs, 20000u) << c.note;
    }
}

TEST(ScriptRun, ACarThatStayedPutForTwoSecondsAtTheEndIsStuck)
{
    struct Case {
        const char* note;
        std::string script;
        uint32_t maxTimeMs;
        bool stuck;
        uint32_t earliestMs, latestMs;  // the range its "since" may lie in
    } cases[] = {
        {"pressed against the wall for over 2 s", "forward\n", 3000, true, 760, 810},
        {"pressed against it for under 2 s", "forward\n", 2700, false, 0, 0},
        {"never moved, for exactly 2 s", "", 2000, true, 0, 0},
        {"never moved, for a step less", "", 1990, false, 0, 0},
        {"driving round in circles", "forward\nwait 1000\nrelease\nright\n", 10000, false, 0, 0},
    };
    for (const Case& c : cases) {
        TestLevel open(600, 600, 300, 300, 0);
        WallLevel wall;
        Level& level = c.script == "forward\n" ? static_cast<Level&>(wall) : open;
        const RunResult result = runScript(c.script, level, c.maxTimeMs);
        EXPECT_EQ(result.stuckSinceMs.has_value(), c.stuck) << c.note;
        if (c.stuck && result.stuckSinceMs) {
            EXPECT_GE(*result.stuckSinceMs, c.earliestMs) << c.note;
            EXPECT_LE(*result.stuckSinceMs, c.latestMs) << c.note;
        }
    }
}

// What --verbose shows: each command with the step that applied it and the
// car as the command found it.
std::vector<std::string> appliedCommands(const std::string& script, Level& level, uint32_t maxTimeMs)
{
    CommandLog log;
    runScript(script, level, maxTimeMs, {&log});
    std::vector<std::string> described;
    for (const AppliedCommand& applied : log.commands) {
        char text[160];
        snprintf(text, sizeof text, "%u ms, line %u: %s at (%.2f, %.2f), %.1f degrees, %.2f px/step", applied.timeMs,
                 applied.line, applied.command.c_str(), applied.x, applied.y,
                 applied.headingRadians * 57.29577951308232 + 0.0, applied.speedPxPerStep);
        described.push_back(text);
    }
    return described;
}

TEST(ScriptRun, EachAppliedCommandWithItsStepAndTheCarAsItFoundIt)
{
    struct Case {
        const char* note;
        std::string script;
        uint32_t maxTimeMs;
        std::vector<std::string> applied;
    } cases[] = {
        // The first step comes at 10 ms with every command due at 0: a first
        // wait 10 ends in that same step, so release follows with no step of throttle.
        {"a first wait 10 gives no step of throttle",
         "forward\nwait 10\nrelease\n",
         100,
         {"10 ms, line 1: forward at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "10 ms, line 2: wait 10 at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "10 ms, line 3: release at (30.00, 60.00), 0.0 degrees, 0.00 px/step"}},
        // Later, a wait 10 is one step.
        {"a later wait 10 is one step of throttle",
         "wait 100\nforward\nwait 10\nrelease\n",
         200,
         {"10 ms, line 1: wait 100 at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "100 ms, line 2: forward at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "100 ms, line 3: wait 10 at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "110 ms, line 4: release at (30.02, 60.00), 0.0 degrees, 0.02 px/step"}},
        // Blank lines and comments count; a bad line runs nothing. Full lock
        // for 90 steps turns the car a quarter turn clockwise (down the screen).
        {"a right turn, where it began and ended",
         "# go\nforward\nwait 500\n\nfly\nright\nwait 900\nstraight\n",
         1500,
         {"10 ms, line 2: forward at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "10 ms, line 3: wait 500 at (30.00, 60.00), 0.0 degrees, 0.00 px/step",
          "500 ms, line 6: right at (54.50, 60.00), 0.0 degrees, 0.98 px/step",
          "500 ms, line 7: wait 900 at (54.50, 60.00), 0.0 degrees, 0.98 px/step",
          "1400 ms, line 8: straight at (147.63, 183.20), 90.0 degrees, 2.78 px/step"}},
    };
    for (const Case& c : cases) {
        TestLevel level(600, 600, 30, 60, 0);
        EXPECT_EQ(appliedCommands(c.script, level, c.maxTimeMs), c.applied) << c.note;
    }
}

TEST(ScriptRun, TheFinishingStepAppliesOnlyTheCommandsDueInIt)
{
    // The goal is reached in step 81, which also runs the left turn and the
    // wait after it; the finish drops the rest of the script, and the right
    // turn never ran, although the car's cursor has moved past it.
    StraightLevel level(0);
    level.fill(120, 0, 125, 119, Goal);
    const std::string script = "forward\nwait 810\nleft\nwait 100\nright\n";
    const std::vector<std::string> applied = appliedCommands(script, level, 2000);
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_EQ(applied[2].substr(0, 25), "810 ms, line 3: left at (");
    EXPECT_EQ(applied[3].substr(0, 29), "810 ms, line 4: wait 100 at (");

    const RunResult result = runScript(script, level, 2000);
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].kind, RunEventKind::Finish);
    EXPECT_EQ(result.events[0].timeMs, 810u);
    EXPECT_EQ(result.events[0].line, 4u);
}

TEST(ScriptRun, ThePicturesPathHasTheStartAndEveryStep)
{
    StraightLevel level(0);
    RunLog path;
    runScript("forward\n", level, 500, {&path});
    const std::vector<RunPoint> points = path.takePoints();
    ASSERT_EQ(points.size(), 51u);
    EXPECT_EQ(points.front().x, 30);
    EXPECT_NEAR(points.back().x, xAfterSteps(50), 0.01);
    EXPECT_NEAR(points.back().speedPxPerStep, 1.0, 0.001);
}

}  // namespace
