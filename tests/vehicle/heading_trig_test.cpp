// heading_trig_test.cpp -- the car's cosine and sine are the library's cos and sin rounded to float, bit for bit
//
// headingTrig works them out without the library whenever it can be sure of
// the library's float. Compared with the library's own cos and sin (called
// through pointers, so that the compiler cannot merge them into a sincos)
// over millions of headings: every quarter turn, the neighbours of each
// multiple of pi/2, where the reduced angle is tiny, and the far ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/vehicle/float_bits.h"
#include "vehicle/heading_trig.h"

namespace {

double (*volatile libraryCos)(double) = ::cos;
double (*volatile librarySin)(double) = ::sin;

struct Tally {
    int64_t headings = 0;
    int64_t withoutLibrary = 0;
    int64_t differences = 0;
};

void check(float heading, Tally& tally)
{
    const float cosine = static_cast<float>(libraryCos(heading));
    const float sine = static_cast<float>(librarySin(heading));
    HeadingTrig trig;
    headingTrig(heading, trig);
    ++tally.headings;
    if ((bitsOf(trig.cosine) != bitsOf(cosine) || bitsOf(trig.sine) != bitsOf(sine)) && ++tally.differences <= 5)
        ADD_FAILURE() << std::hexfloat << "heading " << heading << ": cos " << trig.cosine << " sin " << trig.sine
                      << ", the library's " << cosine << " " << sine;
    HeadingTrig quick;
    if (headingTrigWithoutLibrary(heading, quick)) {
        ++tally.withoutLibrary;
        EXPECT_EQ(bitsOf(quick.cosine), bitsOf(trig.cosine));
        EXPECT_EQ(bitsOf(quick.sine), bitsOf(trig.sine));
    }
}

TEST(HeadingTrig, EqualsTheLibraryRoundedToFloat)
{
    Tally tally;
    // Every 16th float from 1/16 to 2048 radians, both signs: more than 300
    // turns, the ones a car makes in an hour at full steering.
    for (uint32_t bits = bitsOf(0.0625f); bits < bitsOf(2048.0f); bits += 16) {
        check(floatOfBits(bits), tally);
        check(-floatOfBits(bits), tally);
    }
    // The 17 floats around each multiple of pi/2 up to 10,000 quarter turns.
    for (int k = 1; k <= 10000; ++k) {
        const uint32_t nearest = bitsOf(static_cast<float>(k * 1.5707963267948966));
        for (uint32_t bits = nearest - 8; bits <= nearest + 8; ++bits)
            check(floatOfBits(bits), tally);
    }
    // Near 0, far out (beyond 2^19 quarter turns the library is always asked), and not numbers.
    const float inf = std::numeric_limits<float>::infinity();
    for (float heading : {0.0f, -0.0f, 1e-30f, -1e-7f, 0.0001f, 0.7853982f, 823000.0f, 823600.0f, -1e6f, 3e7f, 1e30f,
                          std::numeric_limits<float>::max(), inf, -inf})
        check(heading, tally);
    HeadingTrig nan;
    headingTrig(std::numeric_limits<float>::quiet_NaN(), nan);
    EXPECT_TRUE(std::isnan(nan.cosine) && std::isnan(nan.sine));
    EXPECT_EQ(tally.differences, 0) << "of " << tally.headings << " headings";

    // The quick way is the one a turning car takes: the library is asked
    // only where the quick way cannot be sure, a few headings in a million.
    EXPECT_GT(tally.withoutLibrary, tally.headings - tally.headings / 1000) << "of " << tally.headings;
}

}  // namespace
