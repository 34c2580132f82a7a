// game_clock.h -- the smoothing that turns real elapsed time into game time
#pragma once

#include <cstdint>

// One pass's smoothing: closes a quarter of the gap between `gameTimeMs` and
// `elapsedMs` (real time since the reset), rounding down, so the game time
// never runs ahead of the real time. Both wrap modulo 2^32 ms (49.7 days):
// the gap is taken modulo 2^32 too, so the game time keeps moving forward
// through the wrap instead of falling back to the wrapped elapsed time.
uint32_t smoothGameTime(uint32_t elapsedMs, uint32_t gameTimeMs);
