// level_check.cpp -- what is likely broken in a level, found before anyone drives it
//
// The game loads any mask without complaint; these are the mistakes that make
// a level unplayable or unfair, each worded for the person painting the mask.
#include "track/level_check.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "track/level.h"
#include "track/mask_bands.h"
#include "vehicle/vehicle.h"

namespace {

std::string format(const char* text, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* text, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, text);
    vsnprintf(buffer, sizeof buffer, text, arguments);
    va_end(arguments);
    return buffer;
}

const char* bandName(uint8_t cell)
{
    switch (cell) {
    case Checkpoint1:
        return "checkpoint 1 (green)";
    case Checkpoint2:
        return "checkpoint 2 (cyan)";
    case Checkpoint3:
        return "checkpoint 3 (yellow)";
    default:
        return "goal (red)";
    }
}

const uint8_t checkpointCells[] = {Checkpoint1, Checkpoint2, Checkpoint3};

void checkStartAndMarker(const Level& level, const std::array<int32_t, 8>& counts, std::vector<std::string>& warnings)
{
    const int32_t starts = counts[Start];
    const int32_t markers = counts[HeadingMarker];
    if (starts == 0)
        warnings.push_back("no start point (blue pixel): the car starts at (0, 0)");
    else if (starts > 1)
        warnings.push_back(format("%d start points (blue pixels): the car starts at the last one, (%.0f, %.0f)", starts,
                                  level.startX, level.startY));
    if (markers == 0)
        warnings.push_back("no heading marker (magenta pixel): the start heading is measured from (0, 0)");
    else if (markers > 1)
        warnings.push_back(format("%d heading markers (magenta pixels): the last one, (%.0f, %.0f), sets the heading",
                                  markers, level.markerX, level.markerY));
}

void checkGoalAndCheckpoints(const Level& level, const std::array<int32_t, 8>& counts,
                             std::vector<std::string>& warnings)
{
    if (counts[Goal] == 0)
        warnings.push_back("no goal (red pixels): the run can never finish");
    // The count is the highest checkpoint painted; each one below it must be there too.
    // The analyzer does not know that decodeMask sets checkpointCount to 0 to 3.
    for (int32_t n = 1; n < level.checkpointCount; ++n) {
        if (counts[checkpointCells[n - 1]] == 0)  // NOLINT(clang-analyzer-core.CallAndMessage)
            warnings.push_back(format("%s is missing but %s is there: the run can never finish",
                                      bandName(checkpointCells[n - 1]),
                                      bandName(checkpointCells[level.checkpointCount - 1])));
    }
}

// The probe samples a circle of probeRadius around the car, so a wall pixel
// whose square comes that close to the start point is felt on the first step
// or as soon as the car turns.
void checkStartClearance(const Level& level, float probeRadius, std::vector<std::string>& warnings)
{
    const double startX = level.startX, startY = level.startY;
    const int32_t reach = static_cast<int32_t>(std::ceil(probeRadius)) + 1;
    // The nearest wall square, the first in scanning order among equals.
    double nearest = probeRadius;
    int32_t wallX = -1, wallY = -1;
    for (int32_t y = static_cast<int32_t>(startY) - reach; y <= static_cast<int32_t>(startY) + reach; ++y) {
        for (int32_t x = static_cast<int32_t>(startX) - reach; x <= static_cast<int32_t>(startX) + reach; ++x) {
            if (x < 0 || y < 0 || x >= level.maskWidth || y >= level.maskHeight
                || level.mask[static_cast<size_t>(y) * level.maskWidth + x] != Wall)
                continue;
            const double dx = std::fmax(std::fmax(x - startX, 0.0), startX - (x + 1));
            const double dy = std::fmax(std::fmax(y - startY, 0.0), startY - (y + 1));
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance < nearest || (wallX < 0 && distance == nearest)) {
                nearest = distance;
                wallX = x;
                wallY = y;
            }
        }
    }
    if (wallX >= 0)
        warnings.push_back(format("the probe circle at the start point (%.0f, %.0f) touches a wall: "
                                  "wall pixel (%d, %d) is %.1f px away, the probe reaches %.0f px",
                                  level.startX, level.startY, wallX, wallY, nearest, probeRadius));
}

void checkBandThickness(const Level& level, float minimumPx, std::vector<std::string>& warnings)
{
    for (const MaskBand& band : findMaskBands(level.mask, level.maskWidth, level.maskHeight)) {
        if (band.thicknessPx < minimumPx)
            warnings.push_back(format("%s band at (%d, %d)-(%d, %d) is %.1f px thick: a car at full speed "
                                      "can jump over it; make it at least %.0f px",
                                      bandName(band.cell), band.left, band.top, band.right, band.bottom,
                                      band.thicknessPx, minimumPx));
    }
}

}  // namespace

std::vector<std::string> levelWarnings(const Level& level, const std::array<int32_t, 8>& classCounts)
{
    const Vehicle car;
    std::vector<std::string> warnings;
    checkStartAndMarker(level, classCounts, warnings);
    checkGoalAndCheckpoints(level, classCounts, warnings);
    if (classCounts[Start] > 0)
        checkStartClearance(level, car.probeRadius, warnings);
    // At full speed the car moves maxSpeed px per step; a band one pixel
    // thicker than that always has a cell under a probe point that crosses it.
    checkBandThickness(level, std::floor(car.maxSpeed) + 1, warnings);
    return warnings;
}
