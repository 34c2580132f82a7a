// corner_map.cpp -- where a place lies on the track: the description's corner it belongs to, how far off the centre
// line
#include "search/corner_map.h"

#include <algorithm>
#include <cmath>

#include "search/whole_below.h"

CornerMap::CornerMap(const LapGuide& guide, int32_t areaWidth, int32_t areaHeight)
    : points(guide.points), trackWidthPx(guide.widthPx), areaWidth(areaWidth), areaHeight(areaHeight),
      nearestPoint(static_cast<size_t>(areaWidth) * areaHeight, -1)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const GuidePoint& next = points[(i + 1) % points.size()];
        headings.push_back(std::atan2(next.y - points[i].y, next.x - points[i].x));
        cosines.push_back(std::cos(headings.back()));
        sines.push_back(std::sin(headings.back()));
    }
    // Every open pixel lies within half the width of the centre line (the
    // track is drawn so); a little more covers the rounding of the drawing.
    const double reachPx = guide.widthPx / 2 + 2;
    std::vector<double> nearestSquared(nearestPoint.size(), reachPx * reachPx);
    for (size_t i = 0; i < points.size(); ++i) {
        const GuidePoint& point = points[i];
        const int32_t left = std::max(0, static_cast<int32_t>(std::floor(point.x - reachPx)));
        const int32_t right = std::min(areaWidth - 1, static_cast<int32_t>(std::ceil(point.x + reachPx)));
        const int32_t top = std::max(0, static_cast<int32_t>(std::floor(point.y - reachPx)));
        const int32_t bottom = std::min(areaHeight - 1, static_cast<int32_t>(std::ceil(point.y + reachPx)));
        for (int32_t row = top; row <= bottom; ++row) {
            for (int32_t column = left; column <= right; ++column) {
                const double dx = column + 0.5 - point.x;
                const double dy = row + 0.5 - point.y;
                const size_t cell = static_cast<size_t>(row) * areaWidth + column;
                // Strictly nearer: a tie keeps the earlier point, whatever the machine.
                if (dx * dx + dy * dy < nearestSquared[cell]) {
                    nearestSquared[cell] = dx * dx + dy * dy;
                    nearestPoint[cell] = static_cast<int32_t>(i);
                }
            }
        }
    }
}

CornerMap::Place CornerMap::placeOf(float x, float y) const
{
    const int32_t column = static_cast<int32_t>(wholeBelow(x));
    const int32_t row = static_cast<int32_t>(wholeBelow(y));
    if (column < 0 || row < 0 || column >= areaWidth || row >= areaHeight)
        return {0, 0, 0};
    const int32_t nearest = nearestPoint[static_cast<size_t>(row) * areaWidth + column];
    if (nearest < 0)
        return {0, 0, 0};
    const GuidePoint& point = points[nearest];
    const double heading = headings[nearest];
    // y grows down the screen, so right of the heading is (-sin, cos).
    const double offsetPx = (y - point.y) * cosines[nearest] - (x - point.x) * sines[nearest];
    return {point.corner, offsetPx, heading};
}
