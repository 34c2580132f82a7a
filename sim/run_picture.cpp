// run_picture.cpp -- a run drawn over its level picture: the path coloured by speed, markers and a caption
#include "sim/run_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Rgb black = {0, 0, 0}, white = {255, 255, 255};
// The mask's checkpoint colours: 1 green, 2 cyan, 3 yellow.
const Rgb checkpointColours[] = {{0, 255, 0}, {0, 255, 255}, {255, 255, 0}};

// Each stroke is drawn twice: first at edgeRadiusPx in black, then at pathRadiusPx in colour. This
// leaves a 1 px dark rim on both sides.
constexpr float pathRadiusPx = 2;
constexpr float edgeRadiusPx = 3;

void drawCross(Raster& picture, float x, float y)
{
    const float arm = 5;
    // The black stroke of both arms is drawn first, so the white arms cross over the rims rather
    // than under them.
    for (const auto& [radius, colour] : {std::pair{edgeRadiusPx, black}, std::pair{pathRadiusPx, white}}) {
        picture.drawLine(x - arm, y - arm, x + arm, y + arm, radius, colour);
        picture.drawLine(x - arm, y + arm, x + arm, y - arm, radius, colour);
    }
}

void drawCheckpoint(Raster& picture, const CaptionFont& font, const RunEvent& event)
{
    // The coloured disc of radius 5.5 over the black one of radius 7 leaves a 1.5 px dark rim.
    picture.fillDisc(event.x, event.y, 7, black);
    // checkpointColours is indexed by the checkpoint number minus one, so checkpoint 1 is green
    // and checkpoint 3 is yellow.
    picture.fillDisc(event.x, event.y, 5.5f, checkpointColours[event.checkpoint - 1]);
    const std::string number = std::to_string(event.checkpoint);
    // The label's left edge is 9 px right of the centre. Its middle is 9 px above the centre,
    // because half the line height is subtracted from the top.
    drawLabel(picture, font, static_cast<int32_t>(event.x) + 9, static_cast<int32_t>(event.y) - 9 - font.lineHeight / 2,
              number.c_str());
}

}  // namespace

Rgb speedColour(float speedPxPerStep, float maxSpeedPxPerStep)
{
    static const Rgb stops[] = {{40, 90, 255}, {0, 200, 255}, {40, 220, 60}, {255, 220, 0}, {255, 40, 40}};
    // Speed relative to the top speed is clamped to 0..1 and scaled to 0..4, one unit per gap
    // between the five stops. For example, speed 3 with a top speed of 4 gives position 3, which
    // is yellow.
    const float position = std::clamp(speedPxPerStep / maxSpeedPxPerStep, 0.0f, 1.0f) * 4;
    // Capping the index at 3 makes a position of exactly 4 blend stops 3 and 4 with t = 1, which
    // gives pure red. Without the cap, stops[index + 1] would read past the array.
    const int index = std::min(static_cast<int>(position), 3);
    const float t = position - index;
    const Rgb& a = stops[index];
    const Rgb& b = stops[index + 1];
    // The uint8_t operands promote to int, so a falling channel such as 255 to 40 gives a negative
    // difference instead of wrapping.
    auto mix = [t](uint8_t from, uint8_t to) { return static_cast<uint8_t>(std::lround(from + (to - from) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void drawGrid(Raster& picture, const CaptionFont& font)
{
    // White over the picture, faint enough to leave the track readable.
    const float lineOpacity = 0.25f, labelledLineOpacity = 0.45f;
    // The loops start at GridStepPx, so no line lies on the picture's edge. Lines on multiples of
    // GridLabelStepPx (100, 200, ...) get the stronger opacity.
    for (int32_t x = GridStepPx; x < picture.width; x += GridStepPx)
        picture.fillRect(x, 0, 1, picture.height, white, x % GridLabelStepPx ? lineOpacity : labelledLineOpacity);
    for (int32_t y = GridStepPx; y < picture.height; y += GridStepPx)
        picture.fillRect(0, y, picture.width, 1, white, y % GridLabelStepPx ? lineOpacity : labelledLineOpacity);
    // The coordinate labels sit 3 px right of their line along the top edge; the next loop places
    // them 2 px below their line along the left edge.
    for (int32_t x = GridLabelStepPx; x < picture.width; x += GridLabelStepPx)
        drawLabel(picture, font, x + 3, 2, std::to_string(x).c_str());
    for (int32_t y = GridLabelStepPx; y < picture.height; y += GridLabelStepPx)
        drawLabel(picture, font, 3, y + 2, std::to_string(y).c_str());
}

void drawLabel(Raster& picture, const CaptionFont& font, int32_t x, int32_t y, const char* text)
{
    // The shadow is offset one pixel right and down and drawn first, so the white text covers it
    // wherever they overlap.
    font.drawText(picture, x + 1, y + 1, text, black);
    font.drawText(picture, x, y, text, white);
}

void drawPath(Raster& picture, const std::vector<RunPoint>& points, const std::function<Rgb(const RunPoint&)>& colourOf)
{
    // The whole dark edge first, so that no edge covers an earlier stretch of the path.
    for (size_t i = 1; i < points.size(); ++i)
        picture.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, edgeRadiusPx, black);
    // colourOf gets the segment's end point, so the stretch into point i takes point i's speed
    // colour. The first point's colour is never asked for.
    for (size_t i = 1; i < points.size(); ++i)
        picture.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pathRadiusPx, colourOf(points[i]));
}

void drawStartRing(Raster& picture, float x, float y)
{
    // The three discs leave a 1 px black rim, a 2 px white ring and a black centre of radius 3.
    picture.fillDisc(x, y, 6, black);
    picture.fillDisc(x, y, 5, white);
    picture.fillDisc(x, y, 3, black);
}

void drawChequeredSquare(Raster& picture, float x, float y)
{
    const int32_t side = 16, check = 4;
    // The point is floored to its pixel before subtracting half the side, so the 16 px square is
    // centred on that pixel.
    const int32_t left = static_cast<int32_t>(std::floor(x)) - side / 2;
    const int32_t top = static_cast<int32_t>(std::floor(y)) - side / 2;
    // The 18 x 18 black fill gives the square a 1 px border, and its inside supplies the black
    // cells.
    picture.fillRect(left - 1, top - 1, side + 2, side + 2, black);
    for (int32_t row = 0; row < side / check; ++row) {
        // Starting each row's column at row % 2 staggers the white cells: row 0 fills columns 0
        // and 2, row 1 fills columns 1 and 3.
        for (int32_t column = row % 2; column < side / check; column += 2)
            picture.fillRect(left + column * check, top + row * check, check, check, white);
    }
}

void drawRun(Raster& picture, const std::vector<RunPoint>& points, const std::vector<RunEvent>& events,
             float maxSpeedPxPerStep, const CaptionFont& font)
{
    drawPath(picture, points, [maxSpeedPxPerStep](const RunPoint& point) {
        return speedColour(point.speedPxPerStep, maxSpeedPxPerStep);
    });
    // The ring and the event markers are drawn after the path, so they lie over it.
    drawStartRing(picture, points[0].x, points[0].y);
    for (const RunEvent& event : events) {
        switch (event.kind) {
        case RunEventKind::Wall:
            drawCross(picture, event.x, event.y);
            break;
        case RunEventKind::Checkpoint:
            drawCheckpoint(picture, font, event);
            break;
        case RunEventKind::Finish:
            drawChequeredSquare(picture, event.x, event.y);
            break;
        }
    }
}

void drawCaption(Raster& picture, const CaptionFont& font, const char* text, float maxSpeedPxPerStep)
{
    const int32_t margin = 4;
    // The band is one text line plus a 4 px margin above and below.
    const int32_t bandHeight = font.lineHeight + 2 * margin;
    const int32_t bandTop = picture.height - bandHeight;
    const int32_t captionWidth = font.textWidth(text) + 2 * margin;
    picture.fillRect(0, bandTop, captionWidth, bandHeight, black, 0.65f);
    drawLabel(picture, font, margin, bandTop + margin, text);

    // The speed scale, "slow", a bar through the path's colours, "fast", where it fits.
    const int32_t barWidth = 80, barHeight = 8;
    // The scale holds four margins: one at the left, one after "slow", one after the bar, and one
    // at the right.
    const int32_t scaleWidth = font.textWidth("slow") + barWidth + font.textWidth("fast") + 4 * margin;
    const int32_t scaleLeft = picture.width - scaleWidth;
    // The scale is skipped when it would come closer than one margin to the caption's band.
    if (scaleLeft < captionWidth + margin)
        return;
    picture.fillRect(scaleLeft, bandTop, scaleWidth, bandHeight, black, 0.65f);
    int32_t x = scaleLeft + margin;
    drawLabel(picture, font, x, bandTop + margin, "slow");
    x += font.textWidth("slow") + margin;
    for (int32_t column = 0; column < barWidth; ++column)
        picture.fillRect(x + column, picture.height - bandHeight / 2 - barHeight / 2, 1, barHeight,
                         speedColour(maxSpeedPxPerStep * column / (barWidth - 1), maxSpeedPxPerStep));
    drawLabel(picture, font, x + barWidth + margin, bandTop + margin, "fast");
}
