// lap_script_test.cpp -- a lap's controls written as a script: a command where a control changes, at the step it runs
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "search/lap_script.h"
#include "sim/script_run.h"
#include "tests/sim/test_level.h"
#include "vehicle/vehicle.h"

namespace {

const Controls forwardStraight = {Throttle::Forward, Steering::Straight};
const Controls forwardRight = {Throttle::Forward, Steering::Right};
const Controls forwardLeft = {Throttle::Forward, Steering::Left};
const Controls brakeRight = {Throttle::Brake, Steering::Right};
const Controls released = {Throttle::Release, Steering::Straight};

// The script's lines that are neither comments nor blank.
std::string commandsOf(const std::string& script)
{
    std::string commands;
    size_t start = 0;
    while (start < script.size()) {
        const size_t end = script.find('\n', start);
        const std::string line = script.substr(start, end - start);
        if (!line.empty() && line[0] != '#')
            commands += line + "\n";
        start = end + 1;
    }
    return commands;
}

TEST(LapScript, ACommandOnlyWhereAControlChangesAfterTheWaitsOfItsStep)
{
    const struct {
        std::vector<Controls> controls;  // per step, the first step's first
        const char* commands;
    } cases[] = {
        // The first step runs every command before the first wait.
        {{forwardStraight, forwardStraight, forwardStraight}, "forward\n"},
        {{forwardLeft, released}, "forward\nleft\nwait 20\nrelease\nstraight\n"},
        // The car starts released and straight: nothing to say until step 3, at 30 ms.
        {{released, released, forwardStraight}, "wait 30\nforward\n"},
        // Steps 2 and 3 run at 20 and 30 ms.
        {{forwardStraight, forwardRight, brakeRight}, "forward\nwait 20\nright\nwait 10\nbrake\n"},
        {{forwardStraight, forwardStraight, forwardRight, forwardRight, forwardStraight},
         "forward\nwait 30\nright\nwait 20\nstraight\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandsOf(lapScriptText(c.controls, {}, {}, {})), c.commands) << c.commands;
}

TEST(LapScript, TheScriptDrivesStepForStepAsTheControlsDo)
{
    // An open level, so no wall puts the brake on behind the script's back.
    TestLevel level(800, 600, 400, 300, 0);
    std::mt19937 random(19);
    std::vector<Controls> controls;
    for (int step = 0; step < 600; ++step) {
        // New controls at steps 1 and 2, where the first wait misleads, then now and then.
        if (step < 2 || random() % 7 == 0)
            controls.push_back({static_cast<Throttle>(random() % 4), static_cast<Steering>(random() % 3)});
        else
            controls.push_back(controls.back());
    }

    struct Trace : RunObserver {
        void stepped(const Vehicle& car) override { states.push_back({car.x, car.y, car.heading, car.speed}); }
        std::vector<std::vector<float>> states;
    } scripted;
    runScript(lapScriptText(controls, {}, {}, {}), level, 6000, {&scripted});

    Vehicle car;
    car.reset(0, level.startX, level.startY, level.startHeading);
    ASSERT_EQ(scripted.states.size(), controls.size());
    for (size_t step = 0; step < controls.size(); ++step) {
        applyControls(car, controls[step]);
        car.step(static_cast<uint32_t>(step + 1) * StepLengthMs, level);
        ASSERT_EQ(scripted.states[step], (std::vector<float>{car.x, car.y, car.heading, car.speed}))
            << "step " << step + 1;
    }
}

TEST(LapScript, EachBlockNamesTheCornerItTakesTheHeaderComesFirst)
{
    const std::vector<GuideCorner> corners = {{1, "left", 90, 100}, {2, "right", 45, 52.5}};
    // Steps 1 to 6; the corner where each step's commands run.
    const std::vector<Controls> controls = {forwardStraight, forwardStraight, forwardRight,
                                            forwardRight,    brakeRight,      forwardStraight};
    const std::vector<int32_t> cornerBeforeSteps = {1, 1, 1, 2, 2, 2};
    EXPECT_EQ(lapScriptText(controls, cornerBeforeSteps, corners, {"Level 9: a lap.", ""}),
              "# Level 9: a lap.\n"
              "#\n"
              "\n"
              "# Off the line.\n"
              "forward\n"
              "wait 30\n"
              "right\n"  // still in corner 1's stretch, as at the start: no new name
              "wait 20\n"
              "\n"
              "# Corner 2: 45 degrees right, radius 52.5 px.\n"
              "brake\n"
              "wait 10\n"
              "forward\n"
              "straight\n");
}

}  // namespace
