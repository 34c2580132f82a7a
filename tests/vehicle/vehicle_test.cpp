// vehicle_test.cpp -- the car model: speeds, steering, command timing and the collision callbacks
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "track/level.h"
#include "track/mask.h"
#include "vehicle/drive_commands.h"
#include "vehicle/vehicle.h"

namespace {

// An 800 x 600 level with nothing on it, so the probe never calls back.
struct OpenLevel : Level {
    // All-zero colour bytes, three per pixel for 800 x 600 pixels, give a mask with nothing drawn
    // on it.
    OpenLevel()
    {
        const std::vector<uint8_t> black(size_t{800} * 600 * 3, 0);
        decodeMask(*this, 800, 600, black.data());
    }
};

// A car at rest in the middle of an open level, with the given commands.
struct VehicleTest : ::testing::Test {
    // Commands are appended before reset, which puts the car at rest at (400, 300) with heading 0
    // and the command schedule at 0.
    void start(const std::vector<DriveCommand*>& script)
    {
        for (DriveCommand* command : script)
            vehicle.appendCommand(command);
        vehicle.reset(0, 400, 300, 0);
    }
    // Steps at run times 10, 20, ... up to and including `untilMs`.
    void runUntil(uint32_t untilMs)
    {
        // nextStepMs persists between calls, so each call continues where the last stopped, and
        // runUntil(nextStepMs) takes exactly one step.
        for (; nextStepMs <= untilMs; nextStepMs += 10)
            vehicle.step(nextStepMs, level);
    }
    OpenLevel level;
    Vehicle vehicle;
    uint32_t nextStepMs = 10;
};

// At 0.02 per step, 5 / 0.02 gives 250 steps, but float rounding leaves the speed just below 5
// after step 250, so it reaches 5 on step 251 and stays there.
TEST_F(VehicleTest, FullThrottleReachesMaxSpeedOnStep251)
{
    start({new ForwardCommand});
    runUntil(2500);
    EXPECT_LT(vehicle.speed, 5.0f) << "0.02 is not exact in float: still under 5 after 250 steps";
    EXPECT_GT(vehicle.speed, 4.99f);
    runUntil(2510);
    EXPECT_EQ(vehicle.speed, 5.0f);
    runUntil(3000);
    EXPECT_EQ(vehicle.speed, 5.0f);
}

TEST_F(VehicleTest, ReverseIsLimitedToMinusMaxSpeed)
{
    start({new ReverseCommand});
    // 600 steps is more than enough to reach the reverse limit.
    runUntil(6000);
    EXPECT_EQ(vehicle.speed, -5.0f);
    EXPECT_LT(vehicle.x, 400.0f);
}

// Braking multiplies the speed by 0.97 each step: 5 x 0.97^n first drops below 0.05, 1% of full
// speed, at n = 152, since ln(0.01) / ln(0.97) is about 151.2.
TEST_F(VehicleTest, BrakingFromFullSpeedStopsSteeringOnStep152)
{
    start({});
    vehicle.speed = 5.0f;
    vehicle.brake = 1;
    vehicle.steering = 1;
    int brakingSteps = 0;
    float heading = vehicle.heading;
    bool turnedBeforeStopping = true;
    // The 1000-step cap ends the loop even if the speed never falls below 0.05.
    while (vehicle.speed >= 0.05f && brakingSteps < 1000) {
        heading = vehicle.heading;
        runUntil(nextStepMs);
        ++brakingSteps;
        // Turning is required only on steps that end at or above 0.05; the step that ends below it
        // is checked after the loop.
        if (vehicle.speed >= 0.05f)
            turnedBeforeStopping = turnedBeforeStopping && vehicle.heading != heading;
    }
    EXPECT_EQ(brakingSteps, 152);
    EXPECT_TRUE(turnedBeforeStopping);
    EXPECT_EQ(vehicle.heading, heading) << "below 1% of full speed the steering no longer turns the car";
}

TEST_F(VehicleTest, BrakeWithThrottleForwardSettlesNearTwoThirdsPixelPerStep)
{
    start({});
    vehicle.throttle = 1;  // as a wall hit leaves a forward run
    vehicle.brake = 1;
    // Each step shrinks the gap to the fixed point by a factor of 0.97, and 0.97^500 is about
    // 2.4e-7, well inside the 1e-4 tolerance.
    runUntil(5000);
    // speed = (speed + 0.02) x 0.97 settles at 0.0194 / 0.03
    EXPECT_NEAR(vehicle.speed, 0.0194 / 0.03, 1e-4);
}

TEST_F(VehicleTest, BrakeSpeedNeverExceedsNinetySevenPercentOfMax)
{
    // Forward runs at step 10 and the speed is 5 from step 251; brake runs on the step at 3000 ms
    // and forward on the step at 3010 ms.
    start({new ForwardCommand, new WaitCommand(3000), new BrakeCommand, new WaitCommand(10), new ForwardCommand});
    runUntil(3000);
    EXPECT_EQ(vehicle.speed, 0.97f * 5.0f);
    runUntil(3010);
    EXPECT_EQ(vehicle.brake, 0) << "forward releases the brake";
    // The expected value repeats the step's arithmetic exactly: the 0.02f increment is added in
    // double to the braked speed, then rounded to float.
    EXPECT_EQ(vehicle.speed, static_cast<float>(0.97f * 5.0f + static_cast<double>(0.02f)));
}

TEST_F(VehicleTest, FullSpeedStraightAlongHeadingZeroMovesFivePixelsPerStep)
{
    // With throttle at 0 and no brake the speed stays at 5, and heading 0 moves the car along +x
    // only.
    start({});
    vehicle.speed = 5.0f;
    vehicle.throttle = 0;
    runUntil(10);
    EXPECT_EQ(vehicle.x, 405.0f);
    EXPECT_EQ(vehicle.y, 300.0f);
    runUntil(20);
    EXPECT_EQ(vehicle.x, 410.0f);
}

// Steering effect against speed: none up to 1% of full speed, full from 10%.
TEST_F(VehicleTest, SteeringFadesInWithSpeed)
{
    struct Case {
        float speed;
        int steering;
        float headingChange;  // in turn rates
    } cases[] = {
        {0.0f, 1, 0},                       // standstill
        {0.05f, 1, 0},                      // exactly 1%
        {0.5f, 1, 1},                       // exactly 10%
        {5.0f, 1, 1},   {5.0f, -1, -1},     // left turns anticlockwise
        {-5.0f, 1, -1},                     // reversing turns the other way
        {-0.5f, -1, 1}, {0.275f, 1, 0.5f},  // half way between 1% and 10%
    };
    for (const Case& c : cases) {
        Vehicle car;
        // The start heading of 1.0 makes the change the difference from 1.0, in units of turnRate.
        car.reset(0, 400, 300, 1.0f);
        car.speed = c.speed;
        car.steering = c.steering;
        car.step(10, level);
        // The 0.275 case lies halfway between 0.05 and 0.5, so the steering works at half
        // strength.
        EXPECT_NEAR(car.heading - 1.0f, c.headingChange * car.turnRate, 1e-6)
            << "speed " << c.speed << " steering " << c.steering;
    }
}

TEST_F(VehicleTest, FullSteeringTurnsOneDegreePerStepAndDrivesTheCircle)
{
    // Right runs on the step at 3000 ms, when the car has been at full speed since step 251.
    start({new ForwardCommand, new WaitCommand(3000), new RightCommand});
    runUntil(3000);
    ASSERT_EQ(vehicle.steering, 1);
    const float heading = vehicle.heading;
    runUntil(3010);
    // The heading grows by turnRate, with the addition done in double and rounded to float.
    EXPECT_EQ(vehicle.heading, static_cast<float>(static_cast<double>(heading) + vehicle.turnRate));
    // 360 steps later the car is back near the same point of its circle
    // of radius 5 / (pi / 180), about 286.5 px.
    const float x = vehicle.x, y = vehicle.y;
    // 180 steps of one degree is half a turn, so the car stands a diameter, 2 x 5 / (pi / 180),
    // from where it was.
    runUntil(3010 + 1800);
    EXPECT_NEAR(std::hypot(vehicle.x - x, vehicle.y - y), 2 * 286.48, 0.5) << "half a circle away";
    runUntil(3010 + 3600);
    EXPECT_NEAR(vehicle.x, x, 0.5);
    EXPECT_NEAR(vehicle.y, y, 0.5);
}

TEST(Ramp, ClampsToZeroAndOne)
{
    // Inputs at or below the low bound give 0 and at or above the high bound give 1; between them
    // the result is linear, so (3 - 2) / (4 - 2) = 0.5.
    EXPECT_EQ(ramp(0.0f, 0.01f, 0.1f), 0.0f);
    EXPECT_EQ(ramp(0.01f, 0.01f, 0.1f), 0.0f);
    EXPECT_EQ(ramp(0.1f, 0.01f, 0.1f), 1.0f);
    EXPECT_EQ(ramp(2.0f, 0.01f, 0.1f), 1.0f);
    EXPECT_EQ(ramp(3.0f, 2.0f, 4.0f), 0.5f);
    EXPECT_EQ(ramp(-1.0f, 2.0f, 4.0f), 0.0f);
}

// When does the last command of each script run, with steps every 10 ms?
TEST_F(VehicleTest, WaitsAddUpToTheScheduleNotToTheStepTimes)
{
    // The times fit a schedule that starts at reset's 0 and adds each wait, with a step running
    // commands while the schedule is at or before its time. For 15 + 15 ms, the step at 10 ms
    // stops at 15, the step at 20 ms moves it to 30, and right runs at 30 ms.
    struct Case {
        const char* name;
        std::vector<int32_t> waits;  // between "forward" and "right"
        uint32_t rightRunsAtMs;
    } cases[] = {
        {"no wait: first step", {}, 10}, {"5 ms: same step", {5}, 10}, {"10 ms", {10}, 10},
        {"11 ms: next step", {11}, 20},  {"15 + 15 ms", {15, 15}, 30}, {"2000 ms", {2000}, 2000},
        {"1 + 1 + 1 ms", {1, 1, 1}, 10},
    };
    for (const Case& c : cases) {
        Vehicle car;
        car.appendCommand(new ForwardCommand);
        for (int32_t wait : c.waits)
            car.appendCommand(new WaitCommand(wait));
        car.appendCommand(new RightCommand);
        car.reset(0, 400, 300, 0);
        uint32_t ranAtMs = 0;
        // The loop stops at the first step that shows steering 1, or after 300 steps.
        for (uint32_t t = 10; t <= 3000 && ranAtMs == 0; t += 10) {
            car.step(t, level);
            EXPECT_EQ(car.throttle, 1) << c.name << ": forward runs in the first step";
            if (car.steering == 1)
                ranAtMs = t;
        }
        EXPECT_EQ(ranAtMs, c.rightRunsAtMs) << c.name;
    }
}

TEST_F(VehicleTest, FirstStepRunsEverythingUpToTheFirstWaitWhateverItsTime)
{
    // The first step runs reverse, left and the wait, which moves the schedule from 0 to 50000, so
    // brake waits for the step at 50000 ms.
    start({new ReverseCommand, new LeftCommand, new WaitCommand(50000), new BrakeCommand});
    runUntil(10);
    EXPECT_EQ(vehicle.throttle, -1);
    EXPECT_EQ(vehicle.steering, -1);
    EXPECT_EQ(vehicle.nextCommandTime, 50000u);
    runUntil(49990);
    EXPECT_EQ(vehicle.brake, 0);
    runUntil(50000);
    EXPECT_EQ(vehicle.brake, 1);
}

TEST_F(VehicleTest, EmptyScriptLeavesTheCarAtItsStart)
{
    start({});
    runUntil(1000);
    EXPECT_EQ(vehicle.x, 400.0f);
    EXPECT_EQ(vehicle.y, 300.0f);
    EXPECT_EQ(vehicle.speed, 0.0f);
}

// Each command sets its own controls and leaves the others alone.
TEST(DriveCommands, SetTheirControlsOnly)
{
    // 5 is none of the values the commands set, so any control a command touches shows up as
    // changed.
    struct Case {
        DriveCommand* command;
        int steering, throttle, brake;  // starting from steering 5, throttle 5, brake 5
    } cases[] = {
        {new ForwardCommand, 5, 1, 0}, {new ReleaseCommand, 5, 0, 0}, {new ReverseCommand, 5, -1, 0},
        {new BrakeCommand, 5, 0, 1},   {new LeftCommand, -1, 5, 5},   {new StraightCommand, 0, 5, 5},
        {new RightCommand, 1, 5, 5},   {new WaitCommand(7), 5, 5, 5},
    };
    for (const Case& c : cases) {
        Vehicle car;
        car.steering = car.throttle = car.brake = 5;
        // Only the wait moves the schedule, here from 100 to 107.
        car.nextCommandTime = 100;
        c.command->apply(car);
        EXPECT_EQ(car.steering, c.steering);
        EXPECT_EQ(car.throttle, c.throttle);
        EXPECT_EQ(car.brake, c.brake);
        EXPECT_EQ(car.nextCommandTime, dynamic_cast<WaitCommand*>(c.command) ? 107u : 100u);
        // These commands never go into a vehicle, so the test deletes them itself.
        delete c.command;
    }
}

// Only the next checkpoint in order counts: 2 or 3 first count for nothing, a repeated 1 is
// ignored, and 1, 3, 2 counts two.
TEST(VehicleCallbacks, CheckpointsCountOnlyInOrder)
{
    struct Case {
        std::vector<int> passed;
        int count;
    } cases[] = {
        {{1}, 1}, {{2}, 0}, {{3}, 0}, {{1, 1}, 1}, {{2, 1}, 1}, {{1, 2, 3}, 3}, {{1, 3, 2}, 2}, {{1, 2, 3, 1}, 3},
    };
    for (const Case& c : cases) {
        Vehicle car;
        car.reset(0, 0, 0, 0);
        for (int n : c.passed)
            car.passCheckpoint(n);
        EXPECT_EQ(car.checkpointsPassed, c.count) << ::testing::PrintToString(c.passed);
    }
}

TEST_F(VehicleTest, GoalFinishesOnlyAfterEveryCheckpointAndOnlyOnce)
{
    // The step at 10 ms runs forward, right and the wait, which puts reverse at 100 ms; the goal
    // is reached after the step at 20 ms.
    start({new ForwardCommand, new RightCommand, new WaitCommand(100), new ReverseCommand});
    runUntil(20);
    vehicle.passCheckpoint(1);
    // The argument is the number of checkpoints the level has.
    vehicle.reachGoal(2);
    EXPECT_FALSE(vehicle.finished) << "one of two checkpoints passed";
    vehicle.passCheckpoint(2);
    vehicle.reachGoal(2);
    EXPECT_TRUE(vehicle.finished);
    EXPECT_EQ(vehicle.finishTime, 20u);
    EXPECT_EQ(vehicle.throttle, 0);
    EXPECT_EQ(vehicle.brake, 1);
    EXPECT_EQ(vehicle.steering, 1) << "steering is left as it was";

    // Reverse was due at 100 ms, so a throttle of 0 shows that the script stopped at the finish.
    runUntil(500);
    EXPECT_EQ(vehicle.throttle, 0) << "the rest of the script never runs";
    vehicle.reachGoal(2);
    EXPECT_EQ(vehicle.finishTime, 20u) << "the first finish time stays";
}

TEST_F(VehicleTest, LevelWithoutCheckpointsFinishesOnFirstGoal)
{
    start({});
    runUntil(30);
    vehicle.reachGoal(0);
    EXPECT_TRUE(vehicle.finished);
    EXPECT_EQ(vehicle.finishTime, 30u);
}

TEST_F(VehicleTest, WallRestoresThePoseOfTheStepStartAndBrakesUntilAThrottleCommand)
{
    start({new ForwardCommand, new LeftCommand, new WaitCommand(1000), new StraightCommand, new WaitCommand(100),
           new ForwardCommand});
    // The pose after the step at 980 ms is the pose at the start of the step at 990 ms.
    runUntil(980);
    const float x = vehicle.x, y = vehicle.y, heading = vehicle.heading;
    // The wall is hit while the car still turns, so the step changed all three.
    runUntil(990);
    ASSERT_NE(vehicle.heading, heading);
    ASSERT_NE(vehicle.x, x);
    ASSERT_NE(vehicle.y, y);
    vehicle.hitWall();
    // The second call still restores the same step-start pose.
    vehicle.hitWall();
    EXPECT_EQ(vehicle.x, x);
    EXPECT_EQ(vehicle.y, y);
    EXPECT_EQ(vehicle.heading, heading);
    EXPECT_EQ(vehicle.speed, 0.0f);
    EXPECT_EQ(vehicle.brake, 1);
    EXPECT_EQ(vehicle.throttle, 1) << "the throttle stays";
    // Straight runs at 1000 ms and forward at 1100 ms, so at 1090 ms only straight has run.
    runUntil(1090);
    EXPECT_EQ(vehicle.brake, 1) << "straight does not release the brake";
    runUntil(1100);
    EXPECT_EQ(vehicle.brake, 0) << "forward does";
}

TEST(VehicleReset, PutsTheCarAtRestWithEverythingClearedButTheCommands)
{
    OpenLevel level;
    Vehicle car;
    car.appendCommand(new ForwardCommand);
    car.appendCommand(new RightCommand);
    car.reset(0, 400, 300, 0);
    car.step(10, level);
    car.passCheckpoint(1);
    car.reachGoal(1);
    ASSERT_TRUE(car.finished);

    // The first argument sets the schedule to 70; the rest set the position and heading.
    car.reset(70, 12, 34, 0.5f);
    EXPECT_EQ(car.nextCommandTime, 70u);
    EXPECT_EQ(car.x, 12.0f);
    EXPECT_EQ(car.y, 34.0f);
    EXPECT_EQ(car.heading, 0.5f);
    EXPECT_EQ(car.cursor, 0u);
    EXPECT_EQ(car.speed, 0.0f);
    EXPECT_EQ(car.steering, 0);
    EXPECT_EQ(car.throttle, 0);
    EXPECT_EQ(car.brake, 0);
    EXPECT_EQ(car.checkpointsPassed, 0);
    EXPECT_FALSE(car.finished);
    EXPECT_EQ(car.finishTime, 0u);
    EXPECT_EQ(car.commands.size(), 2u);
    // time and prevX keep their values from the step at 10 ms; prevX is the x of 400 at which that
    // step began.
    EXPECT_EQ(car.time, 10u) << "time belongs to the next step";
    EXPECT_EQ(car.prevX, 400.0f);
}

// Counts its own destruction.
struct CountedCommand : DriveCommand {
    // The counter is held by reference, so it must outlive every command that refers to it.
    explicit CountedCommand(int& destroyed) : destroyed(destroyed) {}
    ~CountedCommand() override { ++destroyed; }
    void apply(Vehicle&) override {}
    int& destroyed;
};

TEST(VehicleCommands, AreDestroyedByClearCommandsAndWithTheVehicle)
{
    int destroyed = 0;
    {
        Vehicle car;
        car.appendCommand(new CountedCommand(destroyed));
        car.appendCommand(new CountedCommand(destroyed));
        car.clearCommands();
        EXPECT_EQ(destroyed, 2);
        EXPECT_TRUE(car.commands.empty());
        car.appendCommand(new CountedCommand(destroyed));
    }
    // clearCommands destroyed the first two; the third goes when the vehicle leaves its scope.
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
