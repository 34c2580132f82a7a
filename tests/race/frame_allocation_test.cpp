// frame_allocation_test.cpp -- a race frame and an update step allocate nothing on the heap
//
// The test binary's operator new counts every allocation (tests/gfx/alloc_count.h).
// The frames are drawn for real in the test window.
#include <gtest/gtest.h>

#include "tests/gfx/alloc_count.h"
#include "tests/race/entered_race.h"

namespace {

using FrameAllocationTest = EnteredRaceTest;

TEST_F(FrameAllocationTest, FramesAndStepsAllocateNothing)
{
    // The GL driver (Mesa's software renderer) compiles its drawing code for
    // each new combination of state on first use, and its compiler allocates.
    // One frame drawn before counting lets it do so.
    screen->render(nullptr);

    // Long enough to pass the checkpoint, finish, and go on past the finish, so
    // every branch of the display is drawn: destination, goal, "Finished!".
    int framesDrawn = 0;
    const size_t before = gltest::allocationCount();
    for (uint32_t time = 10; time <= 3000; time += 10) {
        screen->update(time, keys);
        screen->render(nullptr);
        ++framesDrawn;
    }
    const size_t allocated = gltest::allocationCount() - before;
    ASSERT_TRUE(screen->vehicle.finished) << "the run should finish within the frames counted";
    EXPECT_EQ(allocated, 0u) << "over " << framesDrawn << " steps and frames";
}

}  // namespace
