// frame_allocation_test.cpp -- a race frame and an update step allocate nothing on the heap
//
// The global operator new of this test binary counts the allocations made
// while `counting` is set. The frames are drawn for real in the test window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/race/entered_race.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Not inlined, so the compiler never sees a free() of what new returned.
__attribute__((noinline)) void operator delete(void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

using FrameAllocationTest = EnteredRaceTest;

TEST_F(FrameAllocationTest, FramesAndStepsAllocateNothing)
{
    // Long enough to pass the checkpoint, finish, and go on past the finish, so
    // every branch of the display is drawn: destination, goal, "Finished!".
    // The GL driver (Mesa's software renderer) compiles its drawing code for
    // each new combination of state on first use, and its compiler allocates.
    // One frame drawn before counting lets it do so.
    screen->render(nullptr);

    long framesDrawn = 0;
    long before = allocations;
    for (uint32_t time = 10; time <= 3000; time += 10) {
        counting = true;
        screen->update(time, keys);
        screen->render(nullptr);
        counting = false;
        ++framesDrawn;
    }
    ASSERT_TRUE(screen->vehicle.finished) << "the run should finish within the frames counted";
    EXPECT_EQ(allocations - before, 0) << "over " << framesDrawn << " steps and frames";

    // The counter itself works.
    counting = true;
    delete new int(7);
    counting = false;
    EXPECT_EQ(allocations - before, 1);
}

}  // namespace
