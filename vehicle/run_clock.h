// run_clock.h -- splitting a run time into the clock's minutes, seconds and hundredths
#pragma once

#include <cstdint>
#include <string>

// The fields of the run clock; minutes are not wrapped at the hour.
struct RunClock {
    uint32_t minutes;
    uint32_t seconds;     // 0..59
    uint32_t hundredths;  // 0..99
};

RunClock splitRunTime(uint32_t runTimeMs);

// "MM:SS.hh", each field at least two digits ("100:00.00" after 100 minutes).
std::string formatRunTime(uint32_t runTimeMs);
