// probe_samples.cpp -- where the collision probe's 16 samples fall in the mask
//
// Working out the 16 sample positions is most of the probe's cost, and the
// probe runs at every step. The directions do not depend on the car, so their
// floats, and their products with the car's usual radius, are worked out
// once. With SSE2 (every x86-64) four samples go through each instruction:
// the same double sums, the same rounding to float, the same clamps and
// truncation as one at a time, so the cells are the same bit for bit
// (tests/track/probe_samples_test.cpp checks it).
#include "track/probe_samples.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float UsualRadius = 24.0f;  // Vehicle::probeRadius

// radius x direction of every sample, formed in double as the sample formula forms it.
struct SampleOffsets {
    explicit SampleOffsets(float radius)
    {
        float theta = 0;
        for (int k = 0; k < ProbeSampleCount; ++k) {
            const float cosTheta = static_cast<float>(std::cos(static_cast<double>(theta)));
            const float sinTheta = static_cast<float>(std::sin(static_cast<double>(theta)));
            dx[k] = static_cast<double>(radius) * cosTheta;
            dy[k] = static_cast<double>(radius) * sinTheta;
            theta = static_cast<float>(static_cast<double>(theta) + 0.39269909f);
        }
    }
    alignas(16) double dx[ProbeSampleCount];
    alignas(16) double dy[ProbeSampleCount];
};

const SampleOffsets usualOffsets(UsualRadius);

// centre + offset, rounded to float, clamped to 0..last, truncated.
int32_t sampleCoordinate(double centre, double offset, float last)
{
    float c = static_cast<float>(centre + offset);
    if (c < 0)
        c = 0;
    else if (c > last)
        c = last;
    return static_cast<int32_t>(c);
}

void indicesOneByOne(float x, float y, int32_t maskWidth, float lastColumn, float lastRow,
                     const SampleOffsets& offsets, int32_t index[ProbeSampleCount])
{
    for (int k = 0; k < ProbeSampleCount; ++k) {
        index[k] = sampleCoordinate(y, offsets.dy[k], lastRow) * maskWidth
                   + sampleCoordinate(x, offsets.dx[k], lastColumn);
    }
}

#if defined(__SSE2__)
// Four coordinates: centre + offset in double, rounded to float, clamped,
// truncated. maxps gives its second operand unless the first is greater and
// minps unless the first is smaller, which is the scalar clamp.
__m128i fourCoordinates(__m128d centre, const double* offset, __m128 last)
{
    const __m128 low = _mm_cvtpd_ps(_mm_add_pd(centre, _mm_load_pd(offset)));
    const __m128 high = _mm_cvtpd_ps(_mm_add_pd(centre, _mm_load_pd(offset + 2)));
    const __m128 c = _mm_movelh_ps(low, high);
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), last));
}

void indicesFourAtATime(float x, float y, int32_t maskWidth, float lastColumn, float lastRow,
                        const SampleOffsets& offsets, int32_t index[ProbeSampleCount])
{
    const __m128d centreX = _mm_set1_pd(x);
    const __m128d centreY = _mm_set1_pd(y);
    const __m128 lastX = _mm_set1_ps(lastColumn);
    const __m128 lastY = _mm_set1_ps(lastRow);
    // pmaddwd on (row, column) 16-bit pairs times (maskWidth, 1) gives row x maskWidth + column.
    const __m128i widthAndOne = _mm_set1_epi32(1 << 16 | maskWidth);
#pragma GCC unroll 4
    for (int k = 0; k < ProbeSampleCount; k += 4) {
        const __m128i columns = fourCoordinates(centreX, &offsets.dx[k], lastX);
        const __m128i rows = fourCoordinates(centreY, &offsets.dy[k], lastY);
        const __m128i pairs = _mm_or_si128(rows, _mm_slli_epi32(columns, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&index[k]), _mm_madd_epi16(pairs, widthAndOne));
    }
}
#endif

}  // namespace

void probeSampleIndices(float x, float y, float radius, int32_t maskWidth, float lastColumn, float lastRow,
                        int32_t index[ProbeSampleCount])
{
    if (radius != UsualRadius) {
        probeSampleIndicesOneByOne(x, y, radius, maskWidth, lastColumn, lastRow, index);
        return;
    }
#if defined(__SSE2__)
    // The 16-bit pairs hold every clamped column and row (they stop at 799
    // and 599) and any mask width up to 32767.
    if (maskWidth > 0 && maskWidth <= 32767 && lastColumn >= 0 && lastRow >= 0) {
        indicesFourAtATime(x, y, maskWidth, lastColumn, lastRow, usualOffsets, index);
        return;
    }
#endif
    indicesOneByOne(x, y, maskWidth, lastColumn, lastRow, usualOffsets, index);
}

void probeSampleIndicesOneByOne(float x, float y, float radius, int32_t maskWidth, float lastColumn,
                                float lastRow, int32_t index[ProbeSampleCount])
{
    indicesOneByOne(x, y, maskWidth, lastColumn, lastRow, radius == UsualRadius ? usualOffsets : SampleOffsets(radius),
                    index);
}

