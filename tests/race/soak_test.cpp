// soak_test.cpp -- long play in one process: thousands of restarts and queued keys leave memory as it was
//
// Memory is followed by the number of live C++ allocations (tests/gfx/alloc_count.h),
// which also works under a sanitizer: a block lost per restart shows as thousands.
// The resident set size is recorded beside it for the figures, not judged.
#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/gfx/alloc_count.h"
#include "tests/race/entered_race.h"

namespace {

// The process's resident set in KiB, from /proc.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

class SoakTest : public EnteredRaceTest {
protected:
    // Runs update steps until the run finishes (at most a minute of run time)
    // and returns its finish time.
    uint32_t driveToFinish()
    {
        for (int i = 0; i < 6000 && !screen->vehicle.finished; ++i)
            screen->update(gameTimeMs += 10, keys);
        EXPECT_TRUE(screen->vehicle.finished);
        return screen->vehicle.finishTime;
    }

    uint32_t gameTimeMs = 0;
};

// A script of 200 commands that still drives straight to the goal.
std::string longStraightScript()
{
    std::string script = "# forward, with a hundred reminders\n";
    for (int i = 0; i < 100; ++i)
        script += "forward\nwait 5\n";
    return script;
}

TEST_F(SoakTest, FiveThousandRestartsKeepMemoryFlatAndTheRaceUnchanged)
{
    world.writeScript("route.txt", longStraightScript().c_str());
    screen->restart(gameTimeMs);
    const uint32_t firstFinishMs = driveToFinish();

    // Each restart goes the player's way: a space taken by an update step,
    // which rereads the script and resets the car; a few steps of driving follow.
    auto restartAndDrive = [this] {
        keys.push(SDLK_SPACE);
        for (int step = 0; step < 5; ++step)
            screen->update(gameTimeMs += 10, keys);
    };
    for (int i = 0; i < 100; ++i)  // containers reach their working sizes
        restartAndDrive();
    const size_t liveBefore = gltest::liveAllocationCount();
    const long residentBeforeKiB = residentKiB();
    for (int i = 0; i < 5000; ++i)
        restartAndDrive();
    const size_t liveAfter = gltest::liveAllocationCount();
    RecordProperty("resident_kib_before", std::to_string(residentBeforeKiB));
    RecordProperty("resident_kib_after", std::to_string(residentKiB()));

    EXPECT_EQ(liveAfter, liveBefore) << "live allocations after 5,000 restarts";
    EXPECT_EQ(screen->vehicle.commands.size(), 200u);
    EXPECT_EQ(screen->elapsed, 40u) << "the last run is five steps old";
    keys.push(SDLK_SPACE);
    screen->update(gameTimeMs += 10, keys);
    EXPECT_EQ(driveToFinish(), firstFinishMs) << "the 5,102nd run finishes as the first did";
}

TEST_F(SoakTest, TenThousandQueuedKeysAreTakenOnePerStepAndLeaveNothingBehind)
{
    // Every key but the last is one the race ignores; the last is a space, so
    // the step that restarts the run shows where the queue ended.
    const size_t liveBefore = gltest::liveAllocationCount();
    const int keyCount = 10000;
    for (int i = 0; i < keyCount - 1; ++i)
        keys.push(i % 2 ? SDLK_a + i % 26 : SDLK_UP);
    keys.push(SDLK_SPACE);

    for (int step = 1; step < keyCount; ++step) {
        screen->update(gameTimeMs += 10, keys);
        ASSERT_EQ(keys.size(), static_cast<size_t>(keyCount - step)) << "after step " << step;
    }
    EXPECT_EQ(screen->runStartTime, 0u) << "no restart before the last key";
    screen->update(gameTimeMs += 10, keys);
    EXPECT_EQ(screen->runStartTime, gameTimeMs) << "the space, last in the queue, restarts in step 10,000";
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(gltest::liveAllocationCount(), liveBefore) << "the queue gave back what it took";

    const size_t allocationsBefore = gltest::allocationCount();
    for (int step = 0; step < 1000; ++step)
        screen->update(gameTimeMs += 10, keys);
    EXPECT_EQ(gltest::allocationCount(), allocationsBefore) << "steps with an empty queue allocate nothing";
}

}  // namespace
