// mask.cpp -- decoding a level mask's colours into MaskCell values and the start pose
//
// The mask is decoded once, at load time, into one byte per pixel, so the
// probe reads a cell with one array access and no colour decoding.
#include "track/mask.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "track/level.h"

uint8_t classifyMaskPixel(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint8_t>((red >> 7) << 2 | (green >> 7) << 1 | blue >> 7);
}

std::array<int32_t, 8> countMaskClasses(int32_t width, int32_t height, const uint8_t* rgb)
{
    std::array<int32_t, 8> counts = {};
    const uint8_t* end = rgb + static_cast<size_t>(width) * height * 3;
    for (; rgb != end; rgb += 3)
        ++counts[classifyMaskPixel(rgb[0], rgb[1], rgb[2])];
    return counts;
}

namespace {

// Only the top bit of each byte counts. With SSE2, pmovmskb gathers those of
// 16 bytes into an integer: three of them hold 16 pixels, pixel i's red,
// green and blue bits being bits 3i, 3i + 1 and 3i + 2.
void classifyRow(const uint8_t* rgb, uint8_t* cells, int32_t width)
{
    int32_t x = 0;
#if defined(__SSE2__)
    // The class of red + 2 green + 4 blue.
    static const uint8_t classOfBits[8] = {Open,  Goal,          Checkpoint1, Checkpoint3,
                                           Start, HeadingMarker, Checkpoint2, Wall};
    for (; x + 16 <= width; x += 16, rgb += 48) {
        const auto topBits = [rgb](int at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + at));
            return static_cast<uint64_t>(_mm_movemask_epi8(bytes));
        };
        const uint64_t bits = topBits(0) | topBits(16) << 16 | topBits(32) << 32;
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i)
            cells[x + i] = classOfBits[bits >> (3 * i) & 7];
    }
#endif
    for (; x < width; ++x, rgb += 3)
        cells[x] = classifyMaskPixel(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

void decodeMask(Level& level, int32_t width, int32_t height, const uint8_t* rgb)
{
    delete[] level.mask;
    level.maskWidth = width;
    level.maskHeight = height;
    level.mask = new uint8_t[static_cast<size_t>(width) * height];
    level.startX = level.startY = 0;
    level.markerX = level.markerY = 0;

    // Each row is classified in one tight pass; the rare classes are then
    // looked for in it with memchr, which is much faster than a test per
    // pixel. Scanning row by row, a later start or marker pixel replaces an
    // earlier one.
    bool checkpointSeen[3] = {false, false, false};
    const uint8_t checkpoints[3] = {Checkpoint1, Checkpoint2, Checkpoint3};
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* const row = level.mask + static_cast<size_t>(y) * width;
        uint8_t* const rowEnd = row + width;
        classifyRow(rgb, row, width);
        rgb += static_cast<size_t>(width) * 3;
        for (uint8_t* cell = row; (cell = static_cast<uint8_t*>(memchr(cell, Start, rowEnd - cell))); *cell++ = Open) {
            level.startX = static_cast<float>(cell - row);
            level.startY = static_cast<float>(y);
        }
        for (uint8_t* cell = row; (cell = static_cast<uint8_t*>(memchr(cell, HeadingMarker, rowEnd - cell)));
             *cell++ = Open) {
            level.markerX = static_cast<float>(cell - row);
            level.markerY = static_cast<float>(y);
        }
        for (int n = 0; n < 3; ++n)
            checkpointSeen[n] = checkpointSeen[n] || memchr(row, checkpoints[n], width);
    }

    // The highest checkpoint number present, whichever lower ones are missing.
    level.checkpointCount = checkpointSeen[2] ? 3 : checkpointSeen[1] ? 2 : checkpointSeen[0] ? 1 : 0;

    // The marker is painted behind the start point: the car faces away from it.
    level.startHeading = static_cast<float>(std::atan2(static_cast<double>(level.startY) - level.markerY,
                                                       static_cast<double>(level.startX) - level.markerX));
}
