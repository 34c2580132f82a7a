// beam_search_test.cpp -- the lap search finds clean laps, the same on any number of threads, and its script drives
// them
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "search/beam_search.h"
#include "search/corner_map.h"
#include "search/lap_field.h"
#include "search/lap_script.h"
#include "sim/script_run.h"
#include "tests/search/ring_level.h"

namespace {

// FNV-1a over the controls of every step.
uint64_t hashOf(const std::vector<Controls>& controls)
{
    uint64_t hash = 14695981039346656037ull;
    for (const Controls& step : controls) {
        for (uint8_t byte : {static_cast<uint8_t>(step.throttle), static_cast<uint8_t>(step.steering)})
            hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// Few cars, so that the sanitizer build runs it in seconds.
BeamSettings smallBeam(unsigned threads)
{
    BeamSettings settings;
    settings.carsPerKind = 3;
    settings.maxTimeMs = 20000;
    settings.threads = threads;
    return settings;
}

// Checkpoint 1 at x 70, the goal at x 120: flat out, the run finishes in
// step 81 (tests/sim/script_run_test.cpp), and nothing is faster.
struct StraightLap {
    StraightLap() : level(1)
    {
        level.fill(70, 0, 72, 119, Checkpoint1).fill(120, 0, 125, 119, Goal);
        guide.widthPx = 120;
        guide.barriers = {{5, 0, 5, 119}, {35, 0, 35, 119}};
        guide.corners = {{1, "right", 0, 1}};
        for (int x = 0; x < 160; x += 2)
            guide.points.push_back({static_cast<double>(x), 60, static_cast<double>(x), 1});
    }
    LapFound search(const BeamSettings& settings)
    {
        const LapField field(level, guide.barriers);
        const CornerMap corners(guide, level.maskWidth, level.maskHeight);
        return searchLap(level, field, corners, settings);
    }
    StraightLevel level;
    LapGuide guide;
};

TEST(BeamSearch, OnAStraightItFindsFullThrottleInOneCommand)
{
    const LapFound lap = StraightLap().search(smallBeam(1));
    ASSERT_TRUE(lap.finished);
    EXPECT_EQ(lap.finishTimeMs, 810u);
    EXPECT_EQ(lap.commands, 1u) << "forward, and nothing else";
    EXPECT_EQ(lap.controls.size(), 81u);
    EXPECT_EQ(lapScriptText(lap.controls, {}, {}, {}), "\n# Off the line.\nforward\n");
}

TEST(BeamSearch, WithABeamWidthItKeepsThatManyOfTheFurthestCars)
{
    BeamSettings settings = smallBeam(2);
    settings.carsPerKind = 1000000;
    settings.beamWidth = 5;
    const LapFound lap = StraightLap().search(settings);
    ASSERT_TRUE(lap.finished);
    EXPECT_EQ(lap.finishTimeMs, 810u);
    EXPECT_EQ(lap.widestBeam, 5u);
}

TEST(BeamSearch, TheSameLapOnOneThreadAndOnTwoAndItsScriptDrivesItCleanly)
{
    RingLevel level;
    const LapGuide guide = ringGuide();
    const LapField field(level, guide.barriers);
    const CornerMap corners(guide, level.maskWidth, level.maskHeight);

    const LapFound one = searchLap(level, field, corners, smallBeam(1));
    const LapFound two = searchLap(level, field, corners, smallBeam(2));
    ASSERT_TRUE(one.finished);
    EXPECT_EQ(two.finishTimeMs, one.finishTimeMs);
    EXPECT_EQ(two.controls, one.controls);
    EXPECT_EQ(two.carSteps, one.carSteps);

    // The same on every machine and build: the lap's time and controls are
    // pinned. Should the search itself change, set them from the line below.
    printf("ring lap: %u ms, %u commands, controls hash 0x%016" PRIx64 "\n", one.finishTimeMs, one.commands,
           hashOf(one.controls));
    EXPECT_EQ(one.finishTimeMs, 6180u);
    EXPECT_EQ(hashOf(one.controls), 0x4d61dcee967dac65ull);

    const RunResult run = runScript(lapScriptText(one.controls, {}, {}, {}), level, DefaultMaxRunTimeMs);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.finishTimeMs, one.finishTimeMs);
    EXPECT_EQ(run.wallStops, 0u);
    EXPECT_EQ(run.splitsMs.size(), 1u) << "round through checkpoint 1, not back to the goal behind the start";
}

TEST(BeamSearch, NoLapWithinTheTimeAllowedIsNoLap)
{
    RingLevel level;
    const LapGuide guide = ringGuide();
    const LapField field(level, guide.barriers);
    const CornerMap corners(guide, level.maskWidth, level.maskHeight);
    BeamSettings settings = smallBeam(2);
    settings.maxTimeMs = 2000;
    const LapFound lap = searchLap(level, field, corners, settings);
    EXPECT_FALSE(lap.finished);
    EXPECT_TRUE(lap.controls.empty());
    EXPECT_EQ(lap.carSteps % ControlsCount, 0u);
    EXPECT_GT(lap.carSteps, 200u * ControlsCount) << "every one of the 200 steps was driven";
}

}  // namespace
