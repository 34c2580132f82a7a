// test_level.h -- small levels made by the tests: an open mask with rectangles of wall, checkpoints and goal
#pragma once

#include <cstdint>
#include <cstring>

#include "track/level.h"

// Open everywhere but where fill() says; the start pose is set directly.
struct TestLevel : Level {
    TestLevel(int32_t width, int32_t height, float atX, float atY, int32_t checkpoints)
    {
        maskWidth = width;
        maskHeight = height;
        mask = new uint8_t[static_cast<size_t>(width) * height];
        memset(mask, Open, static_cast<size_t>(width) * height);
        startX = atX;
        startY = atY;
        startHeading = 0;
        checkpointCount = checkpoints;
    }
    // Every cell from (left, top) to (right, bottom), both included.
    TestLevel& fill(int32_t left, int32_t top, int32_t right, int32_t bottom, MaskCell cell)
    {
        for (int32_t y = top; y <= bottom; ++y)
            memset(mask + static_cast<size_t>(y) * maskWidth + left, cell, right - left + 1);
        return *this;
    }
};

// 160 x 120 with the start at (30, 60) facing right. From rest under full
// throttle the car has moved 0.01 n (n + 1) px after n steps, so its probe,
// 24 px ahead, reaches a band at x 70 in step 40 and one at x 120 in step 81.
struct StraightLevel : TestLevel {
    explicit StraightLevel(int32_t checkpoints = 1) : TestLevel(160, 120, 30, 60, checkpoints) {}
};

// 400 x 300, walled all round 10 px thick, with the start at (100, 150)
// facing right: room for a car to circle in the middle, and walls to be
// pinned against head-on, at an angle or backwards. Checkpoint 1 lies across
// the middle at x 200, the goal beyond it in the top right corner, out of
// the straight line.
struct BoxLevel : TestLevel {
    BoxLevel() : TestLevel(400, 300, 100, 150, 1)
    {
        fill(0, 0, 399, 9, Wall).fill(0, 290, 399, 299, Wall).fill(0, 0, 9, 299, Wall).fill(390, 0, 399, 299, Wall);
        fill(200, 10, 205, 289, Checkpoint1).fill(300, 10, 305, 100, Goal);
    }
};
