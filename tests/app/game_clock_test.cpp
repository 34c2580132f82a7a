// game_clock_test.cpp -- the smoothing of the game clock
#include <gtest/gtest.h>

#include <vector>

#include "app/game_clock.h"

TEST(GameClock, CreepsTowardsAStillRealClockAndStopsShortOfIt)
{
    const std::vector<uint32_t> expected = {25, 43, 57, 67, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 97, 97};
    uint32_t gameTimeMs = 0;
    std::vector<uint32_t> actual;
    for (size_t pass = 0; pass < expected.size(); ++pass) {
        gameTimeMs = smoothGameTime(100, gameTimeMs);
        actual.push_back(gameTimeMs);
    }
    EXPECT_EQ(actual, expected);
}

TEST(GameClock, FollowsTheRealClockPastTheThirtyBitMark)
{
    struct Case {
        uint32_t elapsedMs;
        uint32_t gameTimeMs;
        uint32_t expected;
    } cases[] = {
        {1u << 30, (1u << 30) - 4, (1u << 30) - 3},  // 12.4 days: the sum first needs 33 bits here
        {1u << 31, (1u << 31) - 40, (1u << 31) - 30},
        {4000000000u, 3999999600u, 3999999700u},  // 46 days, close to the tick count's end
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},  // caught up at the very top
        {10, 0, 2},                               // rounds down
        {100, 0xFFFFFF00u, 0xFFFFFF59u},          // elapsed time wrapped: 356 ms ahead, a quarter closed
        {3, 0xFFFFFFFFu, 0},                      // the game time wraps with it
    };
    for (const Case& c : cases)
        EXPECT_EQ(smoothGameTime(c.elapsedMs, c.gameTimeMs), c.expected)
            << "elapsed " << c.elapsedMs << " game time " << c.gameTimeMs;
}

TEST(GameClock, KeepsMovingForwardEvenlyThroughTheWrapOfTheRealClock)
{
    // 49.7 days after the reset the elapsed time wraps to 0; the game time
    // must go on trailing it, never jumping back and never racing ahead.
    uint32_t elapsedMs = 0xFFFFFFFFu - 500;
    uint32_t gameTimeMs = elapsedMs - 21;
    for (int pass = 0; pass < 200; ++pass) {
        elapsedMs += 7;
        const uint32_t next = smoothGameTime(elapsedMs, gameTimeMs);
        const uint32_t advanceMs = next - gameTimeMs;
        const uint32_t behindMs = elapsedMs - next;
        ASSERT_LE(advanceMs, 15u) << "pass " << pass;
        ASSERT_LE(behindMs, 30u) << "pass " << pass;
        gameTimeMs = next;
    }
    EXPECT_LT(gameTimeMs, 1000u) << "the game time has wrapped with the real time";
}
