// level_report.cpp -- zambrello-sim --check: what a level holds and what looks broken in it
#include "sim/level_report.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/level_files.h"
#include "track/level.h"
#include "track/level_check.h"
#include "track/mask.h"

namespace {

// Multiplying a heading in radians by this constant gives degrees.
constexpr double degreesPerRadian = 180 / 3.14159265358979323846;

}  // namespace

const char* facingWords(double headingDegrees)
{
    // The words step by 45 degrees as the heading grows, so 90 degrees reads as "down" and 270 as
    // "up".
    static const char* const words[] = {"right", "down-right", "down", "down-left",
                                        "left",  "up-left",    "up",   "up-right"};
    // This rounds to the nearest multiple of 45. The floored modulo then maps any heading,
    // negative or past 360, into 0..7. For example, -100 gives turns -2 and then octant 6, "up";
    // 350 gives turns 8 and then octant 0, "right".
    const double turns = std::floor(headingDegrees / 45 + 0.5);
    const int octant = static_cast<int>(turns - 8 * std::floor(turns / 8));
    return words[octant];
}

int reportLevelCheck(int levelNumber)
{
    const MaskColours colours = loadLevelMaskColours(levelNumber);
    Level level;
    decodeMask(level, colours.width, colours.height, colours.rgb.data());
    // The mask classes are counted apart from decoding; the start line and levelWarnings both read
    // these counts.
    const std::array<int32_t, 8> counts = countMaskClasses(colours.width, colours.height, colours.rgb.data());

    printf("Level %d: %dx%d\n", levelNumber, level.maskWidth, level.maskHeight);
    const double headingDegrees = level.startHeading * degreesPerRadian + 0.0;  // + 0.0: no "-0.0"
    // A facing is printed only when the mask has both a start and a heading marker.
    if (counts[Start] == 0)
        printf("Start point: none\n");
    else if (counts[HeadingMarker] == 0)
        printf("Start point: (%.0f, %.0f), facing unknown (no heading marker)\n", level.startX, level.startY);
    else
        printf("Start point: (%.0f, %.0f), facing %s (%.1f degrees)\n", level.startX, level.startY,
               facingWords(headingDegrees), headingDegrees);
    printf("Checkpoints: %d\n", level.checkpointCount);
    printf("Goal: %s\n", counts[Goal] > 0 ? "yes" : "no");
    // Stdout is flushed before the warnings go to stderr, so that a terminal showing both gets
    // them in this order.
    fflush(stdout);

    const std::vector<std::string> warnings = levelWarnings(level, counts);
    for (const std::string& warning : warnings)
        fprintf(stderr, "%s: warning: %s\n", colours.path.c_str(), warning.c_str());
    if (warnings.empty()) {
        printf("No problems found\n");
        return 0;
    }
    printf("%zu warning%s\n", warnings.size(), warnings.size() == 1 ? "" : "s");
    // The status is 2 when there are warnings and 0 when there are none.
    return 2;
}
