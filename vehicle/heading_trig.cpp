// heading_trig.cpp -- the cosine and sine of the car's heading, as the library's cos and sin round to float
//
// The car stores floats, so what it needs of the library's double cosine and
// sine (within one unit in the last place of the exact values, glibc's
// bound) is their rounding to float, and a pair of them costs about 140
// instructions. An estimate in double that is known to lie within a bound
// of the library's value gives the same float whenever everything within
// that bound rounds to one float. That fails only when the value lies very
// near the midpoint between two floats, a few headings in a million; then
// the library is asked. So the floats are the library's, bit for bit, on any
// machine whose library keeps its bound (tests/vehicle/heading_trig_test.cpp
// compares them over millions of headings).
#include "vehicle/heading_trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// pi/2 in three parts: the first two of 33 significant bits, so that their
// products with a count of quarter turns below 2^20 are exact, and the rest.
constexpr double PiOver2First = 0x1.921fb544p+0;
constexpr double PiOver2Second = 0x1.0b4611a6p-34;
constexpr double PiOver2Rest = 0x1.3198a2e037073p-69;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double MostQuarterTurns = 0x1p19;
// Adding and then subtracting 1.5 x 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double RoundingShift = 0x1.8p52;

// The minimax polynomials of the classic fdlibm kernels on [-pi/4, pi/4]:
// sin r within 2^-58 |r|, cos r within 2^-59.
constexpr double S1 = -0x1.5555555555549p-3;
constexpr double S2 = 0x1.111111110f8a6p-7;
constexpr double S3 = -0x1.a01a019c161d5p-13;
constexpr double S4 = 0x1.71de357b1fe7dp-19;
constexpr double S5 = -0x1.ae5e68a2b9cebp-26;
constexpr double S6 = 0x1.5d93a5acfd57cp-33;
constexpr double C1 = 0x1.555555555554cp-5;
constexpr double C2 = -0x1.6c16c16c15177p-10;
constexpr double C3 = 0x1.a01a019cb1590p-16;
constexpr double C4 = -0x1.27e4f809c52adp-22;
constexpr double C5 = 0x1.1ee9ebdb4b1c4p-29;
constexpr double C6 = -0x1.8fae9be8838d4p-37;

// Two doubles side by side (sin in the first, cos in the second), and two floats.
typedef double DoublePair __attribute__((vector_size(16)));
typedef float FloatPair __attribute__((vector_size(8)));

// The signs of (cos x, sin x) in each quarter turn, given (cos r, sin r)
// for the even ones and (sin r, cos r) for the odd ones.
const FloatPair quarterSigns[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

uint64_t bitsOf(FloatPair pair)
{
    uint64_t bits;
    memcpy(&bits, &pair, sizeof bits);
    return bits;
}

// The body of headingTrigWithoutLibrary, inlined into headingTrig.
[[gnu::always_inline]] inline bool estimateHeadingTrig(float heading, HeadingTrig& trig)
{
    const double x = heading;
    const double quarterTurns = (x * TwoOverPi + RoundingShift) - RoundingShift;
    if (!(std::fabs(quarterTurns) < MostQuarterTurns))
        return false;  // infinities and NaN too

    // r = x - quarterTurns x pi/2, in [-pi/4, pi/4]. The first difference is
    // exact: both terms are multiples of 2^-32 below 2^21, x being a float of
    // at least pi/4 (nearer to 0 there are no quarter turns and r is x). The
    // rest leaves r within 2^-52 |r| + 2^-97 of the exact difference.
    const double r = ((x - quarterTurns * PiOver2First) - quarterTurns * PiOver2Second) - quarterTurns * PiOver2Rest;
    const double z = r * r;
    // sin r = r + r z P(z) and cos r = (1 - z/2) + z^2 Q(z), side by side.
    const DoublePair zz = {z, z};
    DoublePair poly = DoublePair{S6, C6} * zz + DoublePair{S5, C5};
    poly = poly * zz + DoublePair{S4, C4};
    poly = poly * zz + DoublePair{S3, C3};
    poly = poly * zz + DoublePair{S2, C2};
    poly = poly * zz + DoublePair{S1, C1};
    const DoublePair sinCosR = DoublePair{r, 1.0 - 0.5 * z} + DoublePair{r * z, z * z} * poly;

    // How far each estimate may lie from the library's value: the reduction's
    // error, the polynomial's and its arithmetic's (under 2^-51 (|sin r| +
    // |r|), and 2^-51 for the cosine) and the library's own (2^-52 of the
    // value), with a margin of 16 or more. Rounding is the same on both sides
    // of 0, so where everything within that of sin r and cos r rounds to one
    // float, the library's sine and cosine of x round to those floats, signs
    // aside.
    const DoublePair bound = {0x1p-45 * std::fabs(r) + 0x1p-90, 0x1p-46};
    const FloatPair low = __builtin_convertvector(sinCosR - bound, FloatPair);
    if (bitsOf(low) != bitsOf(__builtin_convertvector(sinCosR + bound, FloatPair)))
        return false;

    const int64_t quarter = static_cast<int64_t>(quarterTurns) & 3;
    const FloatPair cosSin = (quarter & 1 ? low : __builtin_shufflevector(low, low, 1, 0)) * quarterSigns[quarter];
    static_assert(sizeof cosSin == sizeof trig, "cosine and sine side by side");
    memcpy(&trig, &cosSin, sizeof trig);
    return true;
}

// Kept out of line, so that the usual way keeps nothing for it.
[[gnu::noinline]] void libraryHeadingTrig(float heading, HeadingTrig& trig)
{
    trig.cosine = static_cast<float>(std::cos(static_cast<double>(heading)));
    trig.sine = static_cast<float>(std::sin(static_cast<double>(heading)));
}

}  // namespace

bool headingTrigWithoutLibrary(float heading, HeadingTrig& trig)
{
    return estimateHeadingTrig(heading, trig);
}

void headingTrig(float heading, HeadingTrig& trig)
{
    if (!estimateHeadingTrig(heading, trig))
        libraryHeadingTrig(heading, trig);
}
