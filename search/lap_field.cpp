// lap_field.cpp -- how far along the lap a car is: the shortest way it still has to drive, through the checkpoints in
// order
//
// The ways are shortest paths on the pixel grid, by Dijkstra's algorithm
// with sixteen neighbours (the eight around and the eight a knight's move
// away), whose lengths are within about 3 % of the straight-line distance.
// A place the car can be is a pixel whose centre the probe can stand on
// without touching a wall. A stage's way ends at its band, but goes on from
// there with the next stage's way: so where a checkpoint counts, some 30 px
// before its band, both stages give the car the same way still to drive.
#include "search/lap_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>

#include "search/whole_below.h"
#include "track/level.h"
#include "track/probe_samples.h"
#include "vehicle/vehicle.h"

namespace {

constexpr float Unreachable = std::numeric_limits<float>::infinity();

// The places the car's centre can be: 1 where the probe, standing on the
// pixel's centre, touches no wall.
std::vector<uint8_t> carPlaces(const Level& level)
{
    std::vector<uint8_t> free(static_cast<size_t>(level.maskWidth) * level.maskHeight, 0);
    int32_t index[ProbeSampleCount];
    for (int32_t row = 0; row < level.maskHeight; ++row) {
        for (int32_t column = 0; column < level.maskWidth; ++column) {
            probeSampleContacts(level.mask, level.maskWidth, level.maskHeight, column + 0.5f, row + 0.5f,
                                Vehicle::probeRadius, index);
            bool wall = false;
            for (int k = 0; k < ProbeSampleCount; ++k)
                wall = wall || level.mask[index[k]] == Wall;
            free[static_cast<size_t>(row) * level.maskWidth + column] = !wall;
        }
    }
    return free;
}

// Marks every pixel whose centre lies within 1.5 px of the barrier: a line
// 3 px thick, which not even a knight's move jumps.
void markBarrier(const GuideBarrier& barrier, int32_t width, int32_t height, std::vector<uint8_t>& blocked)
{
    const double reachPx = 1.5;
    const double dx = barrier.x2 - barrier.x1;
    const double dy = barrier.y2 - barrier.y1;
    const double lengthSquared = dx * dx + dy * dy;
    const auto lowest = [&](double a, double b) { return static_cast<int32_t>(std::floor(std::min(a, b) - reachPx)); };
    const auto highest = [&](double a, double b) { return static_cast<int32_t>(std::ceil(std::max(a, b) + reachPx)); };
    const int32_t left = std::max(0, lowest(barrier.x1, barrier.x2));
    const int32_t right = std::min(width - 1, highest(barrier.x1, barrier.x2));
    const int32_t top = std::max(0, lowest(barrier.y1, barrier.y2));
    const int32_t bottom = std::min(height - 1, highest(barrier.y1, barrier.y2));
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t column = left; column <= right; ++column) {
            const double px = column + 0.5 - barrier.x1;
            const double py = row + 0.5 - barrier.y1;
            const double t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0.0;
            if (std::hypot(px - t * dx, py - t * dy) <= reachPx)
                blocked[static_cast<size_t>(row) * width + column] = 1;
        }
    }
}

// The way on from every pixel the car can be, not crossing `blocked`: to the
// nearest pixel of cell `band` when `beyond` is empty, else through the
// pixel of the band that gives the shortest way on, `beyond` giving the way
// on from each pixel.
std::vector<float> waysTo(const Level& level, uint8_t band, const std::vector<uint8_t>& free,
                          const std::vector<uint8_t>& blocked, const std::vector<float>& beyond)
{
    const int32_t width = level.maskWidth;
    const int32_t height = level.maskHeight;
    std::vector<float> toGo(free.size(), Unreachable);
    using Entry = std::pair<float, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (int32_t cell = 0; cell < width * height; ++cell) {
        const float onPx = beyond.empty() ? 0.0f : beyond[cell];
        if (level.mask[cell] == band && !blocked[cell] && onPx < Unreachable) {
            toGo[cell] = onPx;
            open.push({onPx, cell});
        }
    }
    static const struct {
        int32_t dx, dy;
        float lengthPx;
    } moves[] = {
        {1, 0, 1.0f},         {-1, 0, 1.0f},        {0, 1, 1.0f},          {0, -1, 1.0f},
        {1, 1, 1.41421356f},  {1, -1, 1.41421356f}, {-1, 1, 1.41421356f},  {-1, -1, 1.41421356f},
        {1, 2, 2.23606798f},  {2, 1, 2.23606798f},  {-1, 2, 2.23606798f},  {-2, 1, 2.23606798f},
        {1, -2, 2.23606798f}, {2, -1, 2.23606798f}, {-1, -2, 2.23606798f}, {-2, -1, 2.23606798f},
    };
    while (!open.empty()) {
        const auto [lengthPx, cell] = open.top();
        open.pop();
        if (lengthPx > toGo[cell])
            continue;
        const int32_t column = cell % width;
        const int32_t row = cell / width;
        for (const auto& move : moves) {
            const int32_t toColumn = column + move.dx;
            const int32_t toRow = row + move.dy;
            if (toColumn < 0 || toRow < 0 || toColumn >= width || toRow >= height)
                continue;
            const int32_t to = toRow * width + toColumn;
            const float through = lengthPx + move.lengthPx;
            if (free[to] && !blocked[to] && through < toGo[to]) {
                toGo[to] = through;
                open.push({through, to});
            }
        }
    }
    return toGo;
}

// The mask cell of each checkpoint's band, then the goal's.
uint8_t bandOfStage(size_t stage, size_t stages)
{
    static const uint8_t checkpoints[] = {Checkpoint1, Checkpoint2, Checkpoint3};
    return stage + 1 == stages ? static_cast<uint8_t>(Goal) : checkpoints[stage];
}

}  // namespace

LapField::LapField(Level& level, const std::vector<GuideBarrier>& barriers)
    : width(level.maskWidth), height(level.maskHeight)
{
    const size_t stages = static_cast<size_t>(level.checkpointCount) + 1;
    if (barriers.size() != stages || stages > 4)
        throw std::runtime_error("the lap guide has " + std::to_string(barriers.size()) + " barriers; the level has "
                                 + std::to_string(stages) + " stages");
    const std::vector<uint8_t> free = carPlaces(level);
    // From the last stage back: each stage's way goes on through its band
    // with the next stage's way from there.
    toGoPx.resize(stages);
    for (size_t stage = stages; stage-- > 0;) {
        std::vector<uint8_t> blocked(free.size(), 0);
        markBarrier(barriers[stage], width, height, blocked);
        toGoPx[stage] = waysTo(level, bandOfStage(stage, stages), free, blocked,
                               stage + 1 < stages ? toGoPx[stage + 1] : std::vector<float>());
    }
    lapLengthPx = toGoAt(level.startX, level.startY, 0);
    if (!std::isfinite(lapLengthPx))
        throw std::runtime_error("no way from the start through the checkpoints to the goal");
}

double LapField::toGoAt(float x, float y, size_t stage) const
{
    // Between the four pixel centres around (x, y); where the car cannot be
    // at one of them, it counts as far as the farthest of the others.
    const double u = static_cast<double>(x) - 0.5;
    const double v = static_cast<double>(y) - 0.5;
    const int32_t column = static_cast<int32_t>(wholeBelow(u));
    const int32_t row = static_cast<int32_t>(wholeBelow(v));
    const double fu = u - column;
    const double fv = v - row;
    double corners[4];
    double farthest = -1;
    for (int k = 0; k < 4; ++k) {
        const int32_t c = column + (k & 1);
        const int32_t r = row + (k >> 1);
        corners[k] = c >= 0 && r >= 0 && c < width && r < height ? toGoPx[stage][static_cast<size_t>(r) * width + c]
                                                                 : Unreachable;
        if (std::isfinite(corners[k]))
            farthest = std::max(farthest, corners[k]);
    }
    if (farthest < 0)
        return static_cast<double>(Unreachable);
    for (double& corner : corners) {
        if (!std::isfinite(corner))
            corner = farthest;
    }
    return (corners[0] * (1 - fu) + corners[1] * fu) * (1 - fv) + (corners[2] * (1 - fu) + corners[3] * fu) * fv;
}

double LapField::progressAt(float x, float y, int32_t checkpointsPassed) const
{
    const size_t stage = std::min(static_cast<size_t>(std::max(checkpointsPassed, 0)), toGoPx.size() - 1);
    return lapLengthPx - toGoAt(x, y, stage);
}
