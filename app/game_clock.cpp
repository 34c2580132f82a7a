// game_clock.cpp -- the smoothing that turns real elapsed time into game time
#include "app/game_clock.h"

uint32_t smoothGameTime(uint32_t elapsedMs, uint32_t gameTimeMs)
{
    uint64_t sum = uint64_t{elapsedMs} + 3 * uint64_t{gameTimeMs};
    return static_cast<uint32_t>(sum >> 2);
}
