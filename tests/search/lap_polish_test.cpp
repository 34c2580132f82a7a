// lap_polish_test.cpp -- a lap's needless control changes go, the lap stays clean and no slower, a script's controls
// read back
#include <gtest/gtest.h>

#include "search/beam_search.h"
#include "search/corner_map.h"
#include "search/lap_field.h"
#include "search/lap_polish.h"
#include "search/lap_script.h"
#include "sim/script_run.h"
#include "tests/search/ring_level.h"
#include "tests/sim/test_level.h"

namespace {

// Forward and straight at every step is the fastest way down StraightLap, so every polished lap
// there should come out as this control alone.
constexpr Controls Flat = {Throttle::Forward, Steering::Straight};

// Checkpoint 1 at x 70, the goal at x 120: flat out, the run finishes in
// step 81, and nothing is faster.
struct StraightLap : StraightLevel {
    // The checkpoint and the goal each span the level's full height, so any path straight down the
    // level crosses both.
    StraightLap() { fill(70, 0, 72, 119, Checkpoint1).fill(120, 0, 125, 119, Goal); }
};

TEST(LapPolish, SwervesAndABrakeOnAStraightGoTheLapGetsFaster)
{
    StraightLap level;
    std::vector<Controls> swerving(150, Flat);
    // Steps 10 and 11 go right and step 12 goes left, so the car returns to straight at step 13.
    swerving[10].steering = swerving[11].steering = Steering::Right;  // a swerve: right, left, straight
    swerving[12].steering = Steering::Left;
    swerving[30].throttle = swerving[31].throttle = Throttle::Brake;  // a needless brake
    swerving[50].steering = Steering::Left;                           // a lone twitch
    uint32_t finishMs = 0;
    // The script is read back into one Controls per 10 ms step up to the finishing step, and
    // finishMs gets the finish time.
    const std::vector<Controls> driven =
        controlsOfScript(lapScriptText(swerving, {}, {}, {}), level, DefaultMaxRunTimeMs, finishMs);
    ASSERT_GT(finishMs, 810u) << "the brake costs time";
    ASSERT_EQ(driven.size(), finishMs / StepLengthMs) << "the controls up to the finishing step";
    // The changes are forward at step 0, then right at 10, left at 12, straight at 13, brake at
    // 30, forward at 32, left at 50 and straight at 51: eight in all.
    EXPECT_EQ(controlChanges(driven), 8u);

    // Returns the polished controls and rewrites finishMs with their finish time, which is why it
    // is checked again after the call.
    const std::vector<Controls> polished = withFewerChanges(level, driven, finishMs);
    EXPECT_EQ(finishMs, 810u);
    // 81 flat steps of 10 ms give the 810 ms finish, and the only change left is the first
    // forward.
    EXPECT_EQ(polished, std::vector<Controls>(81, Flat));
    EXPECT_EQ(controlChanges(polished), 1u);
}

TEST(LapPolish, TheSearchsLapKeepsItsTimeWithFewerCommandsAndStaysClean)
{
    RingLevel level;
    const LapGuide guide = ringGuide();
    const LapField field(level, guide.barriers);
    const CornerMap corners(guide, level.maskWidth, level.maskHeight);
    BeamSettings settings;
    settings.carsPerKind = 3;
    const LapFound lap = searchLap(level, field, corners, settings);
    // Polishing needs a finished lap and its finish time, so an unfinished search stops the test
    // here.
    ASSERT_TRUE(lap.finished);

    // A copy, because withFewerChanges rewrites it; lap.finishTimeMs stays as the time to compare
    // against.
    uint32_t finishMs = lap.finishTimeMs;
    const std::vector<Controls> polished = withFewerChanges(level, lap.controls, finishMs);
    EXPECT_LE(finishMs, lap.finishTimeMs);
    EXPECT_LT(controlChanges(polished), lap.commands);
    EXPECT_GE(controlChanges(polished), 5u) << "forward, and steering for four corners";
    // Running the polished controls as a script must give the same finish time with no wall stops.
    const RunResult run = runScript(lapScriptText(polished, {}, {}, {}), level, DefaultMaxRunTimeMs);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.finishTimeMs, finishMs);
    EXPECT_EQ(run.wallStops, 0u);
}

TEST(LapPolish, OnlyACleanFinishGivesControls)
{
    StraightLap level;
    // A wall across the whole height between checkpoint 1 at x 70 and the goal at x 120, so
    // nothing can finish.
    level.fill(95, 0, 99, 119, Wall);
    const struct {
        const char* script;
        uint32_t maxTimeMs;
    } cases[] = {
        {"forward\n", DefaultMaxRunTimeMs},                   // into the wall before the goal
        {"release\n", DefaultMaxRunTimeMs},                   // never moves
        {"forward\nwait 300\nright\n", DefaultMaxRunTimeMs},  // round in a circle, short of the wall
    };
    for (const auto& c : cases) {
        // Starts at 1, not 0, so the check below shows that a run without a clean finish sets
        // finishMs to 0 instead of leaving it alone.
        uint32_t finishMs = 1;
        EXPECT_TRUE(controlsOfScript(c.script, level, c.maxTimeMs, finishMs).empty()) << c.script;
        EXPECT_EQ(finishMs, 0u) << c.script;
    }
    StraightLap open;
    uint32_t finishMs = 0;
    // An 800 ms limit is one step short of the 810 ms finish, and a limit of exactly 810 ms is
    // enough.
    EXPECT_TRUE(controlsOfScript("forward\n", open, 800, finishMs).empty()) << "not within the time allowed";
    const std::vector<Controls> driven = controlsOfScript("forward\n", open, 810, finishMs);
    EXPECT_EQ(driven.size(), 81u);
    EXPECT_EQ(driven, std::vector<Controls>(81, Flat));
    EXPECT_EQ(finishMs, 810u);
}

}  // namespace
