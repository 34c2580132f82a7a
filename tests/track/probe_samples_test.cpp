// probe_samples_test.cpp -- the probe's fast sample positions equal the one-at-a-time definition everywhere
//
// probeSampleIndices works on four samples at once; it must give the very
// cells that probeSampleIndicesOneByOne gives, at every position, on every
// mask size, near every clamp edge and far outside the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "track/probe_samples.h"

namespace {

struct Mask {
    int32_t width, height;
    float lastColumn() const { return static_cast<float>((width < 800 ? width : 800) - 1); }
    float lastRow() const { return static_cast<float>((height < 600 ? height : 600) - 1); }
};

// Counts the positions at which the two disagree, printing the first few.
int countDifferences(const Mask& mask, float radius, const std::vector<float>& xs, const std::vector<float>& ys)
{
    int differences = 0;
    for (float x : xs) {
        for (float y : ys) {
            int32_t fast[ProbeSampleCount];
            int32_t plain[ProbeSampleCount];
            probeSampleIndices(x, y, radius, mask.width, mask.lastColumn(), mask.lastRow(), fast);
            probeSampleIndicesOneByOne(x, y, radius, mask.width, mask.lastColumn(), mask.lastRow(), plain);
            for (int k = 0; k < ProbeSampleCount; ++k) {
                if (fast[k] != plain[k] && ++differences <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") sample " << k << ": " << fast[k]
                                  << " instead of " << plain[k];
            }
        }
    }
    return differences;
}

// Every step of `step` from `from` to `to`, and the floats just around each
// value where a sample reaches a clamp edge exactly (centre = edge -/+ radius).
std::vector<float> positions(float from, float to, float step, std::vector<float> edges)
{
    std::vector<float> values;
    for (float v = from; v <= to; v += step)
        values.push_back(v);
    for (float edge : edges) {
        for (float centre : {edge - 24.0f, edge + 24.0f, edge}) {
            float v = centre;
            for (int i = 0; i < 3; ++i)
                v = std::nextafter(v, -INFINITY);
            for (int i = 0; i < 7; ++i, v = std::nextafter(v, INFINITY))
                values.push_back(v);
        }
    }
    return values;
}

TEST(ProbeSamples, FourAtATimeMatchesOneByOneEverywhere)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> far = {-inf, -1e30f, -100000.5f, 100000.5f, 1e30f, inf};
    struct Case {
        const char* what;
        Mask mask;
        float radius;
    } cases[] = {
        {"a window-sized level", {800, 600}, 24.0f},
        {"a smaller level, clamped to its own size", {400, 300}, 24.0f},
        {"a one-cell level", {1, 1}, 24.0f},
        {"a level wider than the window", {1000, 700}, 24.0f},
        {"a level too wide for 16-bit pairs", {40000, 600}, 24.0f},
        {"another radius", {800, 600}, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> xs = positions(-60.0f, 860.0f, 1.37f, {0.0f, c.mask.lastColumn()});
        std::vector<float> ys = positions(-60.0f, 660.0f, 1.21f, {0.0f, c.mask.lastRow()});
        xs.insert(xs.end(), far.begin(), far.end());
        ys.insert(ys.end(), far.begin(), far.end());
        EXPECT_EQ(countDifferences(c.mask, c.radius, xs, ys), 0);
    }
}

// The car's own radius at the middle of the window gives the cells the
// collision probe is known to read (tests/track/probe_test.cpp).
TEST(ProbeSamples, TheMiddleOfTheWindow)
{
    int32_t index[ProbeSampleCount];
    probeSampleIndices(400, 300, 24.0f, 800, 799, 599, index);
    EXPECT_EQ(index[0], 300 * 800 + 424);
    EXPECT_EQ(index[4], 324 * 800 + 400);
    EXPECT_EQ(index[8], 300 * 800 + 376);
    EXPECT_EQ(index[12], 276 * 800 + 400);
}

}  // namespace
