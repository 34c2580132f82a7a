// determinism_test.cpp -- a long turning drive must give the same trace on every build
//
// The expected values below come from this code built with g++ -O0 and with
// clang++ -O2 (both agree), not from the optimised build under test: if a
// compiler flag lets float roundings slip again (fused multiply-add, the SLP
// vectoriser mixing float and double), the trace drifts and this test fails.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "track/level.h"
#include "track/mask.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// 800 x 600: a wall border, a wall block, three checkpoint bands and a goal.
struct CourseLevel : Level {
    CourseLevel()
    {
        std::vector<uint8_t> rgb(size_t{800} * 600 * 3, 0);
        auto fill = [&](int left, int top, int right, int bottom, uint8_t r, uint8_t g, uint8_t b) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    uint8_t* p = &rgb[(size_t(y) * 800 + x) * 3];
                    p[0] = r;
                    p[1] = g;
                    p[2] = b;
                }
        };
        fill(0, 0, 800, 600, 255, 255, 255);
        fill(10, 10, 790, 590, 0, 0, 0);
        fill(560, 250, 600, 350, 255, 255, 255);
        fill(300, 10, 310, 330, 0, 255, 0);
        fill(400, 420, 790, 430, 0, 255, 255);
        fill(200, 450, 210, 590, 255, 255, 0);
        fill(100, 100, 110, 200, 255, 0, 0);
        fill(100, 300, 101, 301, 0, 0, 255);
        fill(90, 300, 91, 301, 255, 0, 255);
        decodeMask(*this, 800, 600, rgb.data());
    }
};

// Circles both ways at low speed, a reverse out of a corner, a wall hit, then
// full-speed laps across all three checkpoints into the wall.
const char* const courseScript =
    "forward\nwait 500\nrelease\nright\nwait 8000\nleft\nwait 6000\nstraight\nforward\nwait 700\n"
    "release\nright\nwait 5000\nreverse\nleft\nwait 1200\nrelease\nwait 4000\nbrake\nwait 1000\n"
    "forward\nstraight\nwait 2000\nright\nrelease\nwait 6000\nforward\nleft\nwait 5000\n";

uint64_t fnv1a(uint64_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

std::string describe(const Vehicle& car)
{
    char text[256];
    snprintf(text, sizeof text, "x %a y %a heading %a speed %a checkpoints %d finished %d", car.x, car.y, car.heading,
             car.speed, car.checkpointsPassed, car.finished ? 1 : 0);
    return text;
}

TEST(Determinism, LongTurningDriveMatchesTheReferenceTrace)
{
    CourseLevel level;
    Vehicle car;
    parseScript(car, courseScript);
    car.reset(0, level.startX, level.startY, level.startHeading);

    uint64_t hash = 0xcbf29ce484222325ull;
    std::string at20000;
    bool hitAWall = false;
    int turningSteps = 0;
    for (uint32_t t = 10; t <= 40000; t += 10) {
        const float heading = car.heading;
        car.step(t, level);
        hitAWall = hitAWall || (car.speed == 0 && car.brake == 1);
        turningSteps += car.heading != heading;
        const float state[] = {car.x, car.y, car.heading, car.speed};
        const int32_t progress[] = {car.checkpointsPassed, car.finished};
        hash = fnv1a(hash, state, sizeof state);
        hash = fnv1a(hash, progress, sizeof progress);
        if (t == 20000)
            at20000 = describe(car);
    }

    // The drive must exercise what it guards: turns, walls and checkpoints.
    EXPECT_GT(turningSteps, 2000);
    EXPECT_TRUE(hitAWall);
    EXPECT_EQ(car.checkpointsPassed, 3);

    EXPECT_EQ(at20000, "x 0x1.413fe8p+6 y 0x1.134278p+5 heading 0x1.55cdep+2 speed 0x0p+0 checkpoints 1 finished 0");
    EXPECT_EQ(describe(car),
              "x 0x1.100034p+5 y 0x1.106102p+8 heading 0x1.fe2068p+3 speed 0x0p+0 checkpoints 3 finished 0");
    char actualHash[32];
    snprintf(actualHash, sizeof actualHash, "%016" PRIx64, hash);
    EXPECT_STREQ(actualHash, "eb5cbb449ad4ba36");
}

}  // namespace
