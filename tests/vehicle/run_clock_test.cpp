// run_clock_test.cpp -- the run clock's fields and text
#include <gtest/gtest.h>

#include "vehicle/run_clock.h"

namespace {

TEST(RunClock, FormatsMinutesSecondsAndHundredths)
{
    struct Case {
        uint32_t runTimeMs;
        const char* text;
    } cases[] = {
        {0, "00:00.00"},
        {9, "00:00.00"},  // hundredths are cut, not rounded
        {810, "00:00.81"},
        {59999, "00:59.99"},
        {60000, "01:00.00"},
        {754321, "12:34.32"},
        {6000000, "100:00.00"},  // minutes are not wrapped
        {4294967295u, "71582:47.29"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRunTime(c.runTimeMs), c.text) << c.runTimeMs;
    const RunClock clock = splitRunTime(754321);
    EXPECT_EQ(clock.minutes, 12u);
    EXPECT_EQ(clock.seconds, 34u);
    EXPECT_EQ(clock.hundredths, 32u);
}

}  // namespace
