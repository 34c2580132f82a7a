// probe_samples.cpp -- where the collision probe's 16 samples fall in the mask, and whether they touch anything
//
// Working out the 16 sample positions is most of the probe's cost, and the
// probe runs at every step. The directions do not depend on the car, so their
// floats, and their products with the car's usual radius, are worked out
// once. With SSE2 (every x86-64) four samples go through each instruction,
// with AVX2 (where the processor has it) eight, and AVX2 reads the eight
// cells in one instruction too: the same double sums, the same rounding to
// float, the same clamps and truncation as one at a time, so the cells are
// the same bit for bit (tests/track/probe_samples_test.cpp checks it). The
// browser edition's build does four at a time with WebAssembly's SIMD
// instructions, the same way again (its differential test, tests/web/,
// compares its runs with the native ones step by step).
#include "track/probe_samples.h"

#include <cmath>

#include "track/level.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZAMBRELLO_PROBE_AVX2 1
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
    alignas(32) double dx[ProbeSampleCount];
    alignas(32) double dy[ProbeSampleCount];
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

void indicesOneByOne(float x, float y, int32_t maskWidth, float lastColumn, float lastRow, const SampleOffsets& offsets,
                     int32_t index[ProbeSampleCount])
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
#elif defined(__wasm_simd128__)
// fourCoordinates in WebAssembly: pmax(0, c) and pmin(last, c) give what
// maxps(c, 0) and minps(c, last) give, and the truncation saturates where
// cvttps gives 0x80000000, which the clamp never lets it reach.
v128_t fourCoordinates(v128_t centre, const double* offset, v128_t last)
{
    const v128_t low = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_add(centre, wasm_v128_load(offset)));
    const v128_t high = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_add(centre, wasm_v128_load(offset + 2)));
    const v128_t c = wasm_i32x4_shuffle(low, high, 0, 1, 4, 5);
    return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_pmin(last, wasm_f32x4_pmax(wasm_f32x4_splat(0), c)));
}

void indicesFourAtATime(float x, float y, int32_t maskWidth, float lastColumn, float lastRow,
                        const SampleOffsets& offsets, int32_t index[ProbeSampleCount])
{
    const v128_t centreX = wasm_f64x2_splat(x);
    const v128_t centreY = wasm_f64x2_splat(y);
    const v128_t lastX = wasm_f32x4_splat(lastColumn);
    const v128_t lastY = wasm_f32x4_splat(lastRow);
    const v128_t widthAndOne = wasm_i32x4_splat(1 << 16 | maskWidth);
    for (int k = 0; k < ProbeSampleCount; k += 4) {
        const v128_t columns = fourCoordinates(centreX, &offsets.dx[k], lastX);
        const v128_t rows = fourCoordinates(centreY, &offsets.dy[k], lastY);
        const v128_t pairs = wasm_v128_or(rows, wasm_i32x4_shl(columns, 16));
        wasm_v128_store(&index[k], wasm_i32x4_dot_i16x8(pairs, widthAndOne));
    }
}
#endif

// Levels are made at the window's 800 x 600; a smaller mask is clamped to its
// own size so that no sample lies outside it.
float lastColumnOf(int32_t maskWidth)
{
    return static_cast<float>((maskWidth < 800 ? maskWidth : 800) - 1);
}

float lastRowOf(int32_t maskHeight)
{
    return static_cast<float>((maskHeight < 600 ? maskHeight : 600) - 1);
}

// probeSampleContacts without AVX2. Kept out of line, so that the usual way
// keeps nothing for it.
[[gnu::noinline]] bool contactsWithoutAvx2(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, float x, float y,
                                           float radius, int32_t index[ProbeSampleCount])
{
    probeSampleIndices(x, y, radius, maskWidth, lastColumnOf(maskWidth), lastRowOf(maskHeight), index);
    uint8_t anyContact = Open;
#pragma GCC unroll 16
    for (int k = 0; k < ProbeSampleCount; ++k)
        anyContact |= mask[index[k]];
    return anyContact != Open;
}

#if defined(ZAMBRELLO_PROBE_AVX2)
const bool haveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// The low byte of each of eight 32-bit values.
alignas(32) const int32_t lowBytes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Eight coordinates, as fourCoordinates does them.
[[gnu::target("avx2")]] __m256i eightCoordinates(__m256d centre, const double* offset, __m256 last)
{
    const __m128 low = _mm256_cvtpd_ps(_mm256_add_pd(centre, _mm256_load_pd(offset)));
    const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(centre, _mm256_load_pd(offset + 4)));
    const __m256 c = _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), last));
}

// Eight mask indices, as indicesFourAtATime works them out.
[[gnu::target("avx2")]] __m256i eightIndices(__m256d centreX, __m256d centreY, const double* dx, const double* dy,
                                             __m256 lastX, __m256 lastY, __m256i widthAndOne)
{
    const __m256i columns = eightCoordinates(centreX, dx, lastX);
    const __m256i rows = eightCoordinates(centreY, dy, lastY);
    return _mm256_madd_epi16(_mm256_or_si256(rows, _mm256_slli_epi32(columns, 16)), widthAndOne);
}

// The indices, and whether a cell is not Open. Each cell is read as the low
// byte of the four bytes from its index on, so the caller makes sure that
// three more bytes follow every sample's cell.
[[gnu::target("avx2")]] bool contactsEightAtATime(const uint8_t* mask, float x, float y, int32_t maskWidth,
                                                  int32_t maskHeight, const SampleOffsets& offsets,
                                                  int32_t index[ProbeSampleCount])
{
    const __m256d centreX = _mm256_set1_pd(x);
    const __m256d centreY = _mm256_set1_pd(y);
    const __m256 lastX = _mm256_set1_ps(lastColumnOf(maskWidth));
    const __m256 lastY = _mm256_set1_ps(lastRowOf(maskHeight));
    const __m256i widthAndOne = _mm256_set1_epi32(1 << 16 | maskWidth);
    const __m256i first = eightIndices(centreX, centreY, &offsets.dx[0], &offsets.dy[0], lastX, lastY, widthAndOne);
    const __m256i second = eightIndices(centreX, centreY, &offsets.dx[8], &offsets.dy[8], lastX, lastY, widthAndOne);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&index[0]), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&index[8]), second);
    const int* cells = reinterpret_cast<const int*>(mask);
    const __m256i both =
        _mm256_or_si256(_mm256_i32gather_epi32(cells, first, 1), _mm256_i32gather_epi32(cells, second, 1));
    return !_mm256_testz_si256(both, _mm256_load_si256(reinterpret_cast<const __m256i*>(lowBytes)));
}
#endif

}  // namespace

bool probeSampleContacts(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, float x, float y, float radius,
                         int32_t index[ProbeSampleCount])
{
#if defined(ZAMBRELLO_PROBE_AVX2)
    // Reading four bytes from a cell stays within the mask unless the cell is
    // among its last three, so no sample may lie in the last row: row 0 is not
    // the last of two rows or more, the clamp keeps the samples above the last
    // row of a mask taller than the window, and on a lower one the car keeps
    // far enough above it (a sample lies at most 24 rows below the car). Any
    // other row has three cells or more after every sample.
    if (radius == UsualRadius && haveAvx2 && maskWidth >= 3 && maskWidth <= 32767 && maskHeight >= 2
        && (maskHeight > 600 || y < static_cast<float>(maskHeight - 26)))
        return contactsEightAtATime(mask, x, y, maskWidth, maskHeight, usualOffsets, index);
#endif
    return contactsWithoutAvx2(mask, maskWidth, maskHeight, x, y, radius, index);
}

void probeSampleIndices(float x, float y, float radius, int32_t maskWidth, float lastColumn, float lastRow,
                        int32_t index[ProbeSampleCount])
{
    if (radius != UsualRadius) {
        probeSampleIndicesOneByOne(x, y, radius, maskWidth, lastColumn, lastRow, index);
        return;
    }
#if defined(__SSE2__) || defined(__wasm_simd128__)
    // The 16-bit pairs hold every clamped column and row (they stop at 799
    // and 599) and any mask width up to 32767.
    if (maskWidth > 0 && maskWidth <= 32767 && lastColumn >= 0 && lastRow >= 0) {
        indicesFourAtATime(x, y, maskWidth, lastColumn, lastRow, usualOffsets, index);
        return;
    }
#endif
    indicesOneByOne(x, y, maskWidth, lastColumn, lastRow, usualOffsets, index);
}

void probeSampleIndicesOneByOne(float x, float y, float radius, int32_t maskWidth, float lastColumn, float lastRow,
                                int32_t index[ProbeSampleCount])
{
    indicesOneByOne(x, y, maskWidth, lastColumn, lastRow, radius == UsualRadius ? usualOffsets : SampleOffsets(radius),
                    index);
}
