// level_report_test.cpp -- the words --check uses for the way the car faces at the start
#include <gtest/gtest.h>

#include "sim/level_report.h"

namespace {

TEST(LevelReport, FacingWordsCoverTheFortyFiveDegreesAroundEachDirection)
{
    struct Case {
        double degrees;
        const char* words;
    } cases[] = {
        {0, "right"},       {22.4, "right"}, {-22.4, "right"}, {22.5, "down-right"}, {45, "down-right"}, {90, "down"},
        {135, "down-left"}, {180, "left"},   {-180, "left"},   {-157.6, "left"},     {-135, "up-left"},  {-90, "up"},
        {-45, "up-right"},  {270, "up"},     {360, "right"},   {-270, "down"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(facingWords(c.degrees), c.words) << c.degrees << " degrees";
}

}  // namespace
