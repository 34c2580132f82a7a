// race_screen_test.cpp -- runs, restarts and keys of the race screen on a real level and script
//
// Every test enters a race screen in a small game folder made by the test
// (tests/race/entered_race.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/key_queue.h"
#include "gfx/font.h"
#include "race/race_screen.h"
#include "tests/app/stderr_match.h"
#include "tests/race/entered_race.h"
#include "tests/race/race_world.h"
#include "vehicle/run_clock.h"

namespace {

// Codes pushed into the key queue; of these the tests show only space restarting a run, while the
// other two are taken from the queue and have no other effect.
constexpr uint32_t space = 32;
constexpr uint32_t letterA = 97;
constexpr uint32_t downArrow = 274;

using RaceScreenTest = EnteredRaceTest;

TEST_F(RaceScreenTest, EnterLoadsTheRaceAndTheFirstStepRunsAtTen)
{
    EXPECT_EQ(screen->stepsPerSecond, 100u);
    EXPECT_EQ(screen->level.checkpointCount, 1);
    EXPECT_EQ(screen->vehicle.sprite.width, 16) << "the car picture";
    EXPECT_EQ(screen->vehicle.sprite.height, 32);
    ASSERT_NE(screen->font, nullptr);
    EXPECT_EQ(screen->font->lineHeight, 16);
    EXPECT_EQ(screen->vehicle.commands.size(), 1u) << "the script";
    EXPECT_EQ(screen->runStartTime, 0u);
    expectAtStart();

    // At 100 steps a second a step is 10 ms, so an update at game time 10 runs exactly one step,
    // which the return value counts.
    EXPECT_EQ(screen->update(10, keys), 1);

    EXPECT_EQ(screen->elapsed, 10u);
    EXPECT_EQ(screen->vehicle.time, 10u);
    EXPECT_EQ(screen->vehicle.throttle, 1) << "the script's first command ran";
    EXPECT_GT(screen->vehicle.x, 100);
}

TEST_F(RaceScreenTest, OneKeyPerStepAndOnlySpaceRestarts)
{
    // Each row lists the run start after each step. For {letterA, space}: the step at 10 takes the
    // letter and drops it, the step at 20 takes space and restarts at 20, and the step at 30 finds
    // the queue empty.
    struct Case {
        const char* what;
        std::vector<uint32_t> queued;
        uint32_t runStartAfter[3];  // after the steps at game times 10, 20 and 30
    } cases[] = {
        {"nothing queued", {}, {0, 0, 0}},
        {"another key is dropped, the space behind it restarts one step later", {letterA, space}, {0, 20, 20}},
        {"two spaces restart in two consecutive steps", {space, space}, {10, 20, 20}},
        {"space, arrow, space", {space, downArrow, space}, {10, 10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarting at 0 makes every case begin from the same run start; no case queues more than
        // three keys, so three steps leave the queue empty for the next case.
        screen->restart(0);
        for (uint32_t code : c.queued)
            keys.push(code);
        for (int step = 0; step < 3; ++step) {
            const size_t queuedBefore = keys.size();
            screen->update(10 * (step + 1), keys);
            EXPECT_EQ(screen->runStartTime, c.runStartAfter[step]) << "step " << step + 1;
            // An update takes at most one key, so a queue that was not empty shrinks by exactly
            // one and an empty one stays empty.
            EXPECT_EQ(keys.size(), queuedBefore == 0 ? 0 : queuedBefore - 1) << "step " << step + 1;
        }
        screen->update(40, keys);
        // The update at 40 runs in the last run, so elapsed is game time less its start: for
        // {space, downArrow, space}, 40 - 30 = 10 ms.
        EXPECT_EQ(screen->elapsed, 40 - c.runStartAfter[2]);
        EXPECT_EQ(screen->vehicle.time, 40 - c.runStartAfter[2]);
    }
}

TEST_F(RaceScreenTest, TheStepThatTakesSpaceEndsTheOldRunFirst)
{
    // The old run drives until game time 500, so the car has left the start before the restart.
    stepThrough(10, 500);
    ASSERT_GT(screen->vehicle.x, 100) << "the car has moved";

    keys.push(space);
    // The step at 510 first moves the car in the old run, and only then takes the space and puts
    // the car back at the start.
    screen->update(510, keys);

    EXPECT_EQ(screen->vehicle.time, 510u) << "the car's step ran in the old run";
    EXPECT_EQ(screen->elapsed, 510u) << "the clock keeps the old run's time until the next step";
    EXPECT_EQ(screen->runStartTime, 510u);
    expectAtStart();

    // The first step after the restart counts from it, so 520 - 510 = 10 ms, and the script's
    // first command sets the throttle again.
    screen->update(520, keys);
    EXPECT_EQ(screen->elapsed, 10u);
    EXPECT_EQ(screen->vehicle.time, 10u);
    EXPECT_EQ(screen->vehicle.throttle, 1);
    EXPECT_GT(screen->vehicle.x, 100);
}

TEST_F(RaceScreenTest, AFinishedRunRestartsUnfinishedWithTheClockAtZero)
{
    uint32_t time = 0;
    // The 5000 ms cap ends the loop if the car never finishes, and the assertion below then stops
    // the test.
    while (!screen->vehicle.finished && time < 5000) {
        time += 10;
        screen->update(time, keys);
    }
    ASSERT_TRUE(screen->vehicle.finished) << "the car should reach the goal of the test level";
    EXPECT_EQ(screen->vehicle.checkpointsPassed, 1);
    // The run started at game time 0, so the finish time equals the game time of the step that
    // finished it.
    EXPECT_EQ(screen->vehicle.finishTime, time);
    stepThrough(time + 10, time + 1000);

    // The recorder is built before drawClock so that it has already learnt each character's
    // texture; building it draws glyphs of its own, and it clears those calls.
    GlyphRecorder recorder(*screen->font);
    screen->drawClock();
    EXPECT_EQ(whiteTextLeftToRight(recorder.calls), formatRunTime(time)) << "the clock stands at the finish";

    keys.push(space);
    // The step at time + 1010 takes the space, and the one at time + 1020 is the new run's first,
    // so the clock shows 10 ms.
    screen->update(time + 1010, keys);
    screen->update(time + 1020, keys);

    EXPECT_FALSE(screen->vehicle.finished);
    EXPECT_EQ(screen->vehicle.checkpointsPassed, 0);
    EXPECT_EQ(screen->elapsed, 10u);
    recorder.clear();
    screen->drawClock();
    EXPECT_EQ(whiteTextLeftToRight(recorder.calls), "00:00.01");
}

TEST_F(RaceScreenTest, AnEditedScriptTakesEffectAtTheNextSpace)
{
    stepThrough(10, 100);
    // The script is rewritten in the middle of a run; the car keeps the commands it read when the
    // run began.
    world.writeScript("route.txt", "reverse\nright\n");
    stepThrough(110, 200);
    EXPECT_EQ(screen->vehicle.throttle, 1) << "the edit waits for the space bar";
    EXPECT_EQ(screen->vehicle.commands.size(), 1u);

    keys.push(space);
    // The step at 210 takes the space and rereads the script, and the step at 220 runs the new
    // first commands, reverse and right.
    stepThrough(210, 220);

    EXPECT_EQ(screen->vehicle.commands.size(), 2u);
    EXPECT_EQ(screen->vehicle.throttle, -1);
    EXPECT_EQ(screen->vehicle.steering, 1);
    EXPECT_EQ(screen->level.checkpointCount, 1) << "the level is not reloaded";
}

TEST_F(RaceScreenTest, AScriptDeletedBeforeSpaceEndsTheGame)
{
    // The threadsafe style runs the death statement in a freshly started copy of the test binary,
    // which replays the test up to that point instead of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    stepThrough(10, 100);
    // Removing the script changes nothing until a restart reads it again.
    ASSERT_EQ(remove(scriptPath.c_str()), 0);
    stepThrough(110, 200);  // nothing reads the script until the space bar
    keys.push(space);
    EXPECT_EXIT(screen->update(210, keys), ::testing::ExitedWithCode(1),
                exactly("File error: Cannot open " + scriptPath + "\n"));
}

TEST_F(RaceScreenTest, EnterReportsTheFirstMissingFileInLoadingOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int levelNumber;
        std::vector<const char*> removed;
        std::string message;
    } cases[] = {
        {99, {}, "Error: Cannot load image: data/level99image.jpg\n"},
        {1,
         {"data/level01mask.png", "data/vehicle.png"},
         "Error: Cannot load level 1 mask file data/level01mask.png\n"},
        {1, {"data/vehicle.png", "data/font.png", "route.txt"}, "Error: Cannot load image: data/vehicle.png\n"},
        {1, {"data/font.png", "route.txt"}, "Error: Cannot load font image: data/font.png\n"},
        {1, {"route.txt"}, "File error: Cannot open " + scriptPath + "\n"},
    };
    // The message named is the first failure in loading order: image, mask, car picture, font,
    // then script. Level 99 has no files at all, so its image fails first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RaceScreen fresh(scriptPath.c_str());
        fresh.setLevelNumber(c.levelNumber);
        // The files are removed inside the death statement, so only the child process loses them.
        EXPECT_EXIT(
            {
                for (const char* path : c.removed)
                    remove(path);
                fresh.enter(0);
            },
            ::testing::ExitedWithCode(1), exactly(c.message));
    }
}

}  // namespace
