// level_check.h -- what is likely broken in a level, found before anyone drives it
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Level;

// One sentence per likely fault of a decoded level, for the level's maker.
// `classCounts` holds the number of mask pixels of each MaskCell class, Start
// and HeadingMarker included (countMaskClasses), which decoding loses. Checks:
// missing or repeated start and heading-marker pixels, a missing goal,
// checkpoints missing below the highest one, a wall within the probe radius of
// the start point, and checkpoint or goal bands thinner than a car at full
// speed moves in one step, plus one pixel.
std::vector<std::string> levelWarnings(const Level& level, const std::array<int32_t, 8>& classCounts);
