// mask.cpp -- decoding a level mask's colours into MaskCell values and the start pose
//
// The mask is decoded once, at load time, into one byte per pixel, so the
// probe reads a cell with one array access and no colour decoding.
#include "track/mask.h"

#include <cmath>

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

void decodeMask(Level& level, int32_t width, int32_t height, const uint8_t* rgb)
{
    delete[] level.mask;
    level.maskWidth = width;
    level.maskHeight = height;
    level.mask = new uint8_t[static_cast<size_t>(width) * height];
    level.checkpointCount = 0;
    level.startX = level.startY = 0;
    level.markerX = level.markerY = 0;

    // Scanning row by row, a later start or marker pixel replaces an earlier one.
    uint8_t* cell = level.mask;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x, rgb += 3, ++cell) {
            uint8_t value = classifyMaskPixel(rgb[0], rgb[1], rgb[2]);
            switch (value) {
            case Start:
                level.startX = static_cast<float>(x);
                level.startY = static_cast<float>(y);
                value = Open;
                break;
            case HeadingMarker:
                level.markerX = static_cast<float>(x);
                level.markerY = static_cast<float>(y);
                value = Open;
                break;
            case Checkpoint1:
                if (level.checkpointCount < 1)
                    level.checkpointCount = 1;
                break;
            case Checkpoint2:
                if (level.checkpointCount < 2)
                    level.checkpointCount = 2;
                break;
            case Checkpoint3:
                if (level.checkpointCount < 3)
                    level.checkpointCount = 3;
                break;
            default:
                break;
            }
            *cell = value;
        }
    }

    // The marker is painted behind the start point: the car faces away from it.
    level.startHeading = static_cast<float>(
        std::atan2(static_cast<double>(level.startY) - level.markerY,
                   static_cast<double>(level.startX) - level.markerX));
}
