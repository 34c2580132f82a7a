// probe_test.cpp -- which mask cells the collision probe reads, in which order, and what it reports
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "track/level.h"
#include "vehicle/vehicle.h"

namespace {

using Cell = std::pair<int, int>;

// The 16 sample cells around a car at (400, 300) and at (790, 590), in probe order.
const std::vector<Cell> middleSamples = {
    {424, 300}, {422, 309}, {416, 316}, {409, 322}, {400, 324}, {390, 322}, {383, 316}, {377, 309},
    {376, 300}, {377, 290}, {383, 283}, {390, 277}, {400, 276}, {409, 277}, {416, 283}, {422, 290},
};
const std::vector<Cell> cornerSamples = {
    {799, 590}, {799, 599}, {799, 599}, {799, 599}, {790, 599}, {780, 599}, {773, 599}, {767, 599},
    {766, 590}, {767, 580}, {773, 573}, {780, 567}, {790, 566}, {799, 567}, {799, 573}, {799, 580},
};

// A level whose mask cells are set directly.
struct CellLevel : Level {
    CellLevel(int width, int height, MaskCell fill, int checkpoints = 3)
    {
        maskWidth = width;
        maskHeight = height;
        mask = new uint8_t[size_t(width) * height];
        memset(mask, fill, size_t(width) * height);
        checkpointCount = checkpoints;
    }
    void set(Cell cell, MaskCell value) { mask[cell.second * maskWidth + cell.first] = value; }
};

// A car standing at (x, y) whose pose before the step was far away, so a
// wall hit shows as a jump back to (1, 1).
struct ProbedCar : Vehicle {
    ProbedCar(float atX, float atY, int passed = 0)
    {
        reset(0, atX, atY, 0);
        speed = 3;
        prevX = prevY = 1;
        checkpointsPassed = passed;
    }
    bool hitAWall() const { return brake == 1 && x == 1 && speed == 0; }
};

TEST(Probe, ReadsExactlyTheSixteenCellsAroundTheCar)
{
    struct Case {
        float x, y;
        const std::vector<Cell>& samples;
    } cases[] = {{400, 300, middleSamples}, {790, 590, cornerSamples}};
    for (const Case& c : cases) {
        // Walls everywhere but on the sample cells: nothing is felt.
        CellLevel walls(800, 600, Wall);
        for (Cell cell : c.samples)
            walls.set(cell, Open);
        ProbedCar car(c.x, c.y);
        walls.probe(car);
        EXPECT_FALSE(car.hitAWall()) << "a sample off the expected cells, car at " << c.x << "," << c.y;

        // One wall on any sample cell is felt.
        for (Cell cell : c.samples) {
            CellLevel open(800, 600, Open);
            open.set(cell, Wall);
            ProbedCar hit(c.x, c.y);
            open.probe(hit);
            EXPECT_TRUE(hit.hitAWall()) << "cell " << cell.first << "," << cell.second << " not sampled";
        }
    }
}

TEST(Probe, SamplesInClockwiseOrderFromTheRight)
{
    // Checkpoint 1 on sample k and checkpoint 2 on sample k + 1 count both
    // only if k is read first.
    for (size_t k = 0; k + 1 < middleSamples.size(); ++k) {
        CellLevel inOrder(800, 600, Open);
        inOrder.set(middleSamples[k], Checkpoint1);
        inOrder.set(middleSamples[k + 1], Checkpoint2);
        ProbedCar car(400, 300);
        inOrder.probe(car);
        EXPECT_EQ(car.checkpointsPassed, 2) << "samples " << k << " and " << k + 1;

        CellLevel reversed(800, 600, Open);
        reversed.set(middleSamples[k], Checkpoint2);
        reversed.set(middleSamples[k + 1], Checkpoint1);
        ProbedCar other(400, 300);
        reversed.probe(other);
        EXPECT_EQ(other.checkpointsPassed, 1) << "samples " << k + 1 << " and " << k;
    }
}

// Several contacts in one probe count in probe order (0 = right of the car, 8 = left).
TEST(Probe, ContactsOfOneStepCountInProbeOrder)
{
    struct Case {
        const char* name;
        int checkpoints;  // of the level
        int passedBefore;
        MaskCell atSample0, atSample8;
        int passedAfter;
        bool finished;
    } cases[] = {
        {"3 then 2", 3, 1, Checkpoint3, Checkpoint2, 2, false},
        {"2 then 3", 3, 1, Checkpoint2, Checkpoint3, 3, false},
        {"last checkpoint then goal", 1, 0, Checkpoint1, Goal, 1, true},
        {"goal then last checkpoint", 1, 0, Goal, Checkpoint1, 1, false},
        {"no checkpoints: first goal", 0, 0, Goal, Open, 0, true},
        {"goal too early", 2, 1, Goal, Goal, 1, false},
    };
    for (const Case& c : cases) {
        CellLevel level(800, 600, Open, c.checkpoints);
        level.set(middleSamples[0], c.atSample0);
        level.set(middleSamples[8], c.atSample8);
        ProbedCar car(400, 300, c.passedBefore);
        car.time = 1230;
        level.probe(car);
        EXPECT_EQ(car.checkpointsPassed, c.passedAfter) << c.name;
        EXPECT_EQ(car.finished, c.finished) << c.name;
        EXPECT_EQ(car.finishTime, c.finished ? 1230u : 0u) << c.name;
    }
}

TEST(Probe, WallOnOneSampleStillLetsTheOtherSamplesRunAtTheUnrestoredPosition)
{
    CellLevel level(800, 600, Open, 1);
    level.set(middleSamples[0], Wall);
    level.set(middleSamples[8], Checkpoint1);
    ProbedCar car(400, 300);
    level.probe(car);
    EXPECT_TRUE(car.hitAWall());
    EXPECT_EQ(car.checkpointsPassed, 1) << "sample 8 is read around (400, 300), not around (1, 1)";
}

TEST(Probe, AllOpenSamplesMakeNoCall)
{
    CellLevel level(800, 600, Open, 0);
    level.set({400, 300}, Wall);  // the centre and the inside of the circle are not sampled
    level.set({410, 300}, Goal);
    ProbedCar car(400, 300);
    level.probe(car);
    EXPECT_EQ(car.x, 400.0f);
    EXPECT_EQ(car.speed, 3.0f);
    EXPECT_EQ(car.brake, 0);
    EXPECT_FALSE(car.finished);
}

TEST(Probe, CircleCrossingTheLeftOrTopEdgeSamplesTheEdge)
{
    struct Case {
        float x, y;
        Cell edgeCell;
    } cases[] = {
        {10, 300, {0, 300}},  // sample 8 at x = -14
        {400, 5, {400, 0}},   // sample 12 at y = -19
        {-50, -50, {0, 0}},   // car off the top-left corner: every sample on (0, 0)
    };
    for (const Case& c : cases) {
        CellLevel level(800, 600, Open);
        level.set(c.edgeCell, Wall);
        ProbedCar car(c.x, c.y);
        level.probe(car);
        EXPECT_TRUE(car.hitAWall()) << c.x << "," << c.y;
    }
}

TEST(Probe, MaskSmallerThanTheWindowIsReadWithinItsOwnSize)
{
    // 100 x 80: samples past the right or bottom edge land on column 99 / row 79.
    CellLevel small(100, 80, Open);
    small.set({99, 79}, Wall);
    ProbedCar car(95, 75);
    small.probe(car);
    EXPECT_TRUE(car.hitAWall());

    CellLevel clear(100, 80, Open);
    ProbedCar far(2000, 2000);
    clear.probe(far);
    EXPECT_FALSE(far.hitAWall());
}

TEST(Probe, MaskLargerThanTheWindowIsClampedToTheWindow)
{
    // Walls on every cell past column 799 or row 599; unclamped, the car at
    // (790, 590) would sample (814, 590) and (790, 614) among others.
    CellLevel beyond(900, 700, Open);
    for (int row = 0; row < 700; ++row)
        for (int column = 0; column < 900; ++column)
            if (column >= 800 || row >= 600)
                beyond.set({column, row}, Wall);
    ProbedCar car(790, 590);
    beyond.probe(car);
    EXPECT_FALSE(car.hitAWall()) << "cells past column 799 / row 599 are never read";

    CellLevel edge(900, 700, Open);
    edge.set({799, 599}, Wall);
    ProbedCar onEdge(790, 590);
    edge.probe(onEdge);
    EXPECT_TRUE(onEdge.hitAWall());
}

}  // namespace
