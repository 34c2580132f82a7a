// probe_samples_test.cpp -- the probe's fast sample positions and cell reads equal the one-at-a-time definition
//
// probeSampleIndices works on four samples at once, probeSampleContacts on
// eight where the processor can; they must give the very cells that
// probeSampleIndicesOneByOne gives, at every position, on every mask size,
// near every clamp edge and far outside the window, and probeSampleContacts
// must never read a byte past the mask's last cell.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "track/level.h"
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
                    ADD_FAILURE() << "at (" << x << ", " << y << ") sample " << k << ": " << fast[k] << " instead of "
                                  << plain[k];
            }
        }
    }
    return differences;
}

// Every step of `step` from `from` to `to`, and the floats just around each
// value where a sample reaches a clamp edge exactly (centre = edge -/+ radius).
std::vector<float> positions(float from, float to, float step, const std::vector<float>& edges)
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

// A mask whose last cell is the last byte before memory that cannot be
// read, so that a read past it ends the test; one cell in 29 is not Open.
class GuardedMask {
public:
    GuardedMask(int32_t width, int32_t height) : width(width), height(height)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t cells = static_cast<size_t>(width) * height;
        mappedBytes = (cells + page - 1) / page * page + page;
        void* mapped = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        region = static_cast<uint8_t*>(mapped);
        guard = region + mappedBytes - page;
        firstCell = guard - cells;
        for (size_t i = 0; i < cells; ++i)
            firstCell[i] = i % 29 == 0 ? Wall : Open;
        if (mprotect(guard, page, PROT_NONE) != 0)
            firstCell = nullptr;
    }
    ~GuardedMask()
    {
        if (region)
            munmap(region, mappedBytes);
    }
    GuardedMask(const GuardedMask&) = delete;
    GuardedMask& operator=(const GuardedMask&) = delete;
    const uint8_t* cells() const { return firstCell; }
    float lastColumn() const { return static_cast<float>((width < 800 ? width : 800) - 1); }
    float lastRow() const { return static_cast<float>((height < 600 ? height : 600) - 1); }

    const int32_t width, height;

private:
    size_t mappedBytes = 0;
    uint8_t* region = nullptr;
    uint8_t* guard = nullptr;
    uint8_t* firstCell = nullptr;
};

TEST(ProbeSamples, ContactsReadTheCellsOfTheOneByOneSamples)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> far = {-inf, -1e30f, -100000.5f, 100000.5f, 1e30f, inf};
    struct Case {
        const char* what;
        int32_t width, height;
        float radius;
    } cases[] = {
        {"a window-sized level", 800, 600, 24.0f},
        {"a smaller level", 400, 300, 24.0f},
        {"a level taller than the window", 800, 700, 24.0f},
        {"a level lower than the car's circle", 800, 27, 24.0f},
        {"a one-row level", 800, 1, 24.0f},
        {"a level three cells wide", 3, 600, 24.0f},
        {"a level two cells wide", 2, 600, 24.0f},
        {"a one-cell level", 1, 1, 24.0f},
        {"a level too wide for 16-bit pairs", 40000, 600, 24.0f},
        {"another radius", 800, 600, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GuardedMask mask(c.width, c.height);
        ASSERT_NE(mask.cells(), nullptr);
        // Every clamp edge, and the rows where a car comes near the last row.
        std::vector<float> xs = positions(-60.0f, 860.0f, 1.37f, {0.0f, mask.lastColumn()});
        std::vector<float> ys =
            positions(-60.0f, 660.0f, 1.21f,
                      {0.0f, mask.lastRow(), static_cast<float>(c.height - 26), static_cast<float>(c.height - 25)});
        xs.insert(xs.end(), far.begin(), far.end());
        ys.insert(ys.end(), far.begin(), far.end());
        int differences = 0;
        for (float x : xs) {
            for (float y : ys) {
                int32_t index[ProbeSampleCount];
                int32_t plain[ProbeSampleCount];
                const bool contact = probeSampleContacts(mask.cells(), c.width, c.height, x, y, c.radius, index);
                probeSampleIndicesOneByOne(x, y, c.radius, c.width, mask.lastColumn(), mask.lastRow(), plain);
                bool plainContact = false;
                for (int k = 0; k < ProbeSampleCount; ++k) {
                    plainContact = plainContact || mask.cells()[plain[k]] != Open;
                    if (index[k] != plain[k] && ++differences <= 5)
                        ADD_FAILURE() << "at (" << x << ", " << y << ") sample " << k << ": " << index[k]
                                      << " instead of " << plain[k];
                }
                if (contact != plainContact && ++differences <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << "): contact " << contact;
            }
        }
        EXPECT_EQ(differences, 0);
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
