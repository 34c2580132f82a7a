// game_clock.cpp -- the smoothing that turns real elapsed time into game time
#include "app/game_clock.h"

uint32_t smoothGameTime(uint32_t elapsedMs, uint32_t gameTimeMs)
{
    // (elapsed + 3 x game time) / 4, written as a quarter of the gap added to
    // the game time: the same value, with no sum to overflow, and the gap
    // stays right when the elapsed time wraps past 2^32 ms.
    const uint32_t gapMs = elapsedMs - gameTimeMs;
    return gameTimeMs + (gapMs >> 2);
}
