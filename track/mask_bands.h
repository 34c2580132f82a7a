// mask_bands.h -- the checkpoint and goal areas of a decoded mask, and how thick each one is
#pragma once

#include <cstdint>
#include <vector>

// One 8-connected area of a single checkpoint or goal class.
struct MaskBand {
    uint8_t cell = 0;  // Checkpoint1, Checkpoint2, Checkpoint3 or Goal
    int32_t left = 0;  // bounding box in cells, inclusive
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t cellCount = 0;
    // Pixels across the band, the way a car crosses it. Through each cell the
    // band's runs are measured horizontally, vertically and along both
    // diagonals (a diagonal cell counts sqrt 2 px); the shortest run is the
    // thickness at that cell, and the band's thickness is the median of those,
    // so a ragged end or a stray corner does not decide it.
    float thicknessPx = 0;
};

// The bands of a decoded mask (MaskCell values, row-major), in scanning order
// of their first cell.
std::vector<MaskBand> findMaskBands(const uint8_t* mask, int32_t width, int32_t height);
