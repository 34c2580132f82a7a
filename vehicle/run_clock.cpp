// run_clock.cpp -- splitting a run time into the clock's minutes, seconds and hundredths
#include "vehicle/run_clock.h"

#include <cstdio>

RunClock splitRunTime(uint32_t runTimeMs)
{
    return RunClock{runTimeMs / 60000, runTimeMs / 1000 % 60, runTimeMs / 10 % 100};
}

std::string formatRunTime(uint32_t runTimeMs)
{
    const RunClock clock = splitRunTime(runTimeMs);
    char text[32];
    snprintf(text, sizeof text, "%02u:%02u.%02u", clock.minutes, clock.seconds, clock.hundredths);
    return text;
}
