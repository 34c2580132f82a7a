// entered_race.h -- a test fixture: the race screen entered on the test's own level and script
//
// Level 1 of RaceWorld puts the car at (100, 300) facing right with checkpoint 1
// and the goal ahead; the script "route.txt" holds "forward", so the run
// finishes in about a second of run time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/key_queue.h"
#include "race/race_screen.h"
#include "tests/gfx/gl_window.h"
#include "tests/race/race_world.h"

class EnteredRaceTest : public gltest::GlWindowTest {
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        world.enterFolder();
        world.writeScript("route.txt", "forward\n");
        screen = std::make_unique<RaceScreen>(scriptPath.c_str());
        screen->enter(0);
    }
    void TearDown() override { screen->leave(); }

    // Runs the update steps of game times from, from + 10, ... up to `to`.
    void stepThrough(uint32_t from, uint32_t to)
    {
        for (uint32_t time = from; time <= to; time += 10)
            EXPECT_EQ(screen->update(time, keys), 1);
    }
    void expectAtStart()
    {
        EXPECT_EQ(screen->vehicle.x, 100);
        EXPECT_EQ(screen->vehicle.y, 300);
        EXPECT_EQ(screen->vehicle.heading, 0);
        EXPECT_EQ(screen->vehicle.speed, 0);
        EXPECT_FALSE(screen->vehicle.finished);
        EXPECT_EQ(screen->vehicle.checkpointsPassed, 0);
    }

    RaceWorld world;
    // Relative to the game folder, as a player types it; the same in the
    // re-executed process of a death test, whose world is a new folder.
    const std::string scriptPath = "route.txt";
    std::unique_ptr<RaceScreen> screen;
    KeyQueue keys;
};
