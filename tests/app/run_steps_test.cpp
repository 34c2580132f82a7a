// run_steps_test.cpp -- fixed steps up to the game time, and switching screens
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/game_clock.h"
#include "app/key_queue.h"
#include "recording_screen.h"

namespace {

// A runaway burst of steps (a wrap taken for a stall of 49 days) ends the
// test at once instead of filling memory with hundreds of millions of steps.
void stopRunawayBursts(RecordingScreen& screen)
{
    // Once more than 100000 steps are recorded, the throw leaves through update and runSteps, and
    // GoogleTest reports the test as failed.
    screen.onUpdate = [&screen] {
        if (screen.stepTimes.size() > 100000)
            throw std::runtime_error("runaway burst of steps");
    };
}

}  // namespace

// A step is due while the clock is past the last step, and each step advances by 1000 /
// stepsPerSecond in whole ms: at 3 per second that is 333, so the steps at 333, 666 and 999 still
// trail 1000 and a fourth runs at 1332.
TEST(RunSteps, RunsEveryDueStepWithItsOwnTime)
{
    struct Case {
        const char* what;
        uint32_t lastStepMs;
        uint32_t stepsPerSecond;
        uint32_t nowMs;
        bool drawsFrame;
        std::vector<uint32_t> stepTimes;
        uint32_t lastStepAfterMs;
    } cases[] = {
        {"steps ahead of the clock: nothing, no frame", 20, 100, 15, false, {}, 20},
        {"far ahead of the clock", 5000, 100, 0, false, {}, 5000},
        {"clock exactly on the last step: frame without a step", 20, 100, 20, true, {}, 20},
        {"one ms past the last step: one step", 20, 100, 21, true, {30}, 30},
        {"stall: the whole burst back to back", 0, 100, 95, true, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 100},
        {"3 steps per second: 333 ms steps", 0, 3, 1000, true, {333, 666, 999, 1332}, 1332},
        {"the base screen's 5 steps per second", 0, 5, 200, true, {200}, 200},
        {"1000 steps per second: 1 ms steps", 7, 1000, 10, true, {8, 9, 10}, 10},
        // The 32-bit game time wraps after 49.7 days.
        {"clock wrapped past the last step", 0xFFFFFFFAu, 100, 14, true, {4, 14}, 14},
        {"last step wrapped, clock not yet", 4, 100, 0xFFFFFFFEu, false, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingScreen screen("screen", nullptr);
        stopRunawayBursts(screen);
        screen.stepsPerSecond = c.stepsPerSecond;
        // lastStepTime is shared state that runSteps reads and advances, so each case sets it
        // before the call.
        lastStepTime = c.lastStepMs;
        EXPECT_EQ(runSteps(screen, c.nowMs), c.drawsFrame);
        EXPECT_EQ(screen.stepTimes, c.stepTimes);
        EXPECT_EQ(lastStepTime, c.lastStepAfterMs);
    }
}

TEST(RunSteps, HandsTheKeyQueueToEveryStep)
{
    RecordingScreen screen("screen", nullptr);
    screen.stepsPerSecond = 100;
    lastStepTime = 0;
    runSteps(screen, 10);
    EXPECT_EQ(screen.lastKeys, &keyQueue);
}

TEST(SwitchScreen, LeavesTheOldScreenBeforeEnteringTheNewAtThePresentGameTime)
{
    std::vector<std::string> log;
    RecordingScreen first("first", &log);
    RecordingScreen second("second", &log);
    // With no current screen, the first showScreen has nothing to leave and only enters.
    currentScreen = nullptr;

    gameTime = 0;
    showScreen(&first);
    gameTime = 1234;
    showScreen(&second);

    EXPECT_EQ(log, (std::vector<std::string>{"first.enter(0)", "first.leave", "second.enter(1234)"}));
    EXPECT_EQ(currentScreen, &second);
}

TEST(SwitchScreen, UnknownIdReentersTheCurrentScreenAndNoScreenStaysNone)
{
    std::vector<std::string> log;
    RecordingScreen screen("screen", &log);
    currentScreen = &screen;
    gameTime = 40;
    // 99 names no screen, yet the current one is still left and entered again.
    switchScreen(99);
    EXPECT_EQ(log, (std::vector<std::string>{"screen.leave", "screen.enter(40)"}));
    EXPECT_EQ(currentScreen, &screen);

    currentScreen = nullptr;
    switchScreen(99);
    EXPECT_EQ(currentScreen, nullptr);
}

TEST(RunSteps, StepsEvenlyThroughTheWrapOfTheGameClock)
{
    // Passes of 7 ms of real time across the 32-bit wrap: the steps keep
    // their 10 ms rhythm, a few per pass, with no burst.
    RecordingScreen screen("screen", nullptr);
    stopRunawayBursts(screen);
    screen.stepsPerSecond = 100;
    uint32_t elapsedMs = 0xFFFFFFFFu - 995;
    // Game time starts 20 ms behind the real clock, and the last step is rounded down to a
    // multiple of the 10 ms step.
    gameTime = elapsedMs - 20;
    lastStepTime = gameTime - gameTime % 10;
    size_t stepsSoFar = 0;
    for (int pass = 0; pass < 300; ++pass) {
        elapsedMs += 7;
        gameTime = smoothGameTime(elapsedMs, gameTime);
        runSteps(screen, gameTime);
        // Each pass brings 7 ms and the smoothed clock can move further than that while catching
        // up, so up to two steps may fall in one pass, but never a burst.
        ASSERT_LE(screen.stepTimes.size() - stepsSoFar, 2u) << "pass " << pass;
        stepsSoFar = screen.stepTimes.size();
    }
    // 300 passes of 7 ms are 2100 ms of real time, roughly 210 steps, minus whatever the game
    // clock still trails.
    ASSERT_GT(screen.stepTimes.size(), 150u);
    for (size_t i = 1; i < screen.stepTimes.size(); ++i)
        ASSERT_EQ(screen.stepTimes[i] - screen.stepTimes[i - 1], 10u) << "step " << i;
    // The run starts 995 ms before the wrap and lasts 2100 ms, so the last step lands about 1100
    // ms after it.
    EXPECT_LT(screen.stepTimes.back(), 2000u) << "the steps have wrapped with the clock";
}
