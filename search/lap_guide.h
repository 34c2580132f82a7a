// lap_guide.h -- a level's lap as the search follows it: centre line, corners and the stages' barriers, read from JSON
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// tools/content/lap_guide.py writes the guide from the level's description.
struct GuidePoint {
    double x;
    double y;
    double distancePx;  // from the line's own zero, 0 to the loop's length
    int32_t corner;     // the description's number of the corner this stretch belongs to, from 1
};

struct GuideCorner {
    int32_t number;
    std::string turn;  // "left" or "right"
    int32_t degrees;
    double radiusPx;
};

// A line across the track, from (x1, y1) to (x2, y2).
struct GuideBarrier {
    double x1, y1, x2, y2;
};

struct LapGuide {
    int32_t level = 0;
    std::string name;
    double widthPx = 0;  // kerb to kerb
    // Per stage of the lap (the start to checkpoint 1, ..., the last
    // checkpoint to the goal): a line just behind where it begins, which the
    // way ahead must not cross.
    std::vector<GuideBarrier> barriers;
    std::vector<GuideCorner> corners;
    std::vector<GuidePoint> points;  // along the centre line once round, in driving order
};

// The guide in `jsonText`; throws std::runtime_error with a message that
// names the field at fault.
LapGuide parseLapGuide(const std::string& jsonText);
