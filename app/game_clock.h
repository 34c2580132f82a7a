// game_clock.h -- the smoothing that turns real elapsed time into game time
#pragma once

#include <cstdint>

// One pass's smoothing: closes a quarter of the gap between `gameTimeMs` and
// `elapsedMs` (real time since the reset), rounding down, so the game time
// never runs ahead of the real time. The sum is formed in 64 bits, so the
// game time follows the real time for as long as SDL's 32-bit tick count does.
uint32_t smoothGameTime(uint32_t elapsedMs, uint32_t gameTimeMs);
