// corner_map.h -- where a place lies on the track: the description's corner it belongs to, how far off the centre line
#pragma once

#include <cstdint>
#include <vector>

#include "search/lap_guide.h"

class CornerMap {
public:
    // A table of areaWidth x areaHeight pixels (the level's mask), made once
    // here over the track: the guide's centre-line point nearest each pixel.
    CornerMap(const LapGuide& guide, int32_t areaWidth, int32_t areaHeight);

    struct Place {
        int32_t corner;      // the number of the corner whose stretch (its arc, and half of each
                             // straight beside it) lies nearest; 0 off the track
        double offsetPx;     // how far right of the centre line, on the screen
        double lineHeading;  // the line's heading there, radians as the car's
    };
    Place placeOf(float x, float y) const;
    int32_t cornerAt(float x, float y) const { return placeOf(x, y).corner; }
    double widthPx() const { return trackWidthPx; }

private:
    std::vector<GuidePoint> points;
    double trackWidthPx;
    // The line's heading from each point to the next, its cosine and sine.
    std::vector<double> headings;
    std::vector<double> cosines;
    std::vector<double> sines;
    int32_t areaWidth;
    int32_t areaHeight;
    std::vector<int32_t> nearestPoint;  // per pixel, row-major; -1 off the track
};
