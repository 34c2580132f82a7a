// race_display.cpp -- the text over the race: clock, glowing title, labels and next destination
//
// Everything is drawn with the race screen's font in the 800 x 600 pixel view,
// y down. Shadows are the same text in black, 2 pixels right and 2 pixels down,
// drawn first. Numbers go through one bounded local buffer, so a frame
// allocates nothing.
#include <cmath>
#include <cstdio>

#include "gfx/font.h"
#include "race/race_screen.h"
#include "vehicle/run_clock.h"

namespace {
constexpr int centreBottom = TextCenterX | TextBottom;
constexpr char titleText[] = "Zambrello 1.0.1";
}  // namespace

// Reads minutes ":" seconds "." hundredths, the parts centred 15 pixels apart,
// each white over its shadow. Once the run is finished the clock stands at the
// finish time.
void RaceScreen::drawClock()
{
    const RunClock clock = splitRunTime(vehicle.finished ? vehicle.finishTime : elapsed);
    char number[256];

    font->drawText(725, 586, centreBottom, ":", 0, 0, 0, 1);
    font->drawText(755, 586, centreBottom, ".", 0, 0, 0, 1);
    font->drawText(723, 584, centreBottom, ":", 1, 1, 1, 1);
    font->drawText(753, 584, centreBottom, ".", 1, 1, 1, 1);

    snprintf(number, sizeof number, "%02d", static_cast<int>(clock.hundredths));
    font->drawText(770, 586, centreBottom, number, 0, 0, 0, 1);
    font->drawText(768, 584, centreBottom, number, 1, 1, 1, 1);

    snprintf(number, sizeof number, "%02d", static_cast<int>(clock.seconds));
    font->drawText(740, 586, centreBottom, number, 0, 0, 0, 1);
    font->drawText(738, 584, centreBottom, number, 1, 1, 1, 1);

    snprintf(number, sizeof number, "%02d", static_cast<int>(clock.minutes));
    font->drawText(710, 586, centreBottom, number, 0, 0, 0, 1);
    font->drawText(708, 584, centreBottom, number, 1, 1, 1, 1);
}

// Three concentric copies of the title, widest and faintest first, tightest and
// brightest on top, make it glow. Its colour drifts with the run time on three
// slow sines (periods of about 2.1 s, 15.7 s and 12.6 s).
void RaceScreen::drawTitle()
{
    const double runTimeMs = static_cast<double>(elapsed);
    const float r = static_cast<float>(0.8 + 0.2 * std::sin(0.003 * runTimeMs));
    const float g = static_cast<float>(0.8 + 0.2 * std::sin(0.0004 * runTimeMs));
    const float b = static_cast<float>(0.8 + 0.2 * std::sin(0.0005 * runTimeMs));

    const int32_t oldSpacing = font->spacing;
    font->spacing = 1;
    // Measured once, at the widest spacing, so the widest copy starts 16 px from the left edge.
    const int32_t x = font->textWidth(titleText) / 2 + 16;

    font->drawText(x, 4, TextCenterX, titleText, static_cast<float>(r * 0.2), static_cast<float>(g * 0.2),
                   static_cast<float>(b * 0.2), 0.25f);
    font->spacing = 0;
    font->drawText(x, 4, TextCenterX, titleText, static_cast<float>(r * 0.4), static_cast<float>(g * 0.4),
                   static_cast<float>(b * 0.4), 0.5f);
    font->spacing = -1;
    font->drawText(x, 4, TextCenterX, titleText, r, g, b, 1);

    font->spacing = oldSpacing;
}

// Level number and script path in the top-right corner, the restart hint at the
// bottom centre, all half transparent. A long path runs off the left edge as it is.
void RaceScreen::drawLevelInfo()
{
    char label[256];
    snprintf(label, sizeof label, "Level %d", levelNumber);
    font->drawText(784, 10, TextRight, label, 1, 1, 1, 0.5f);
    font->drawText(784, 10 + font->lineHeight, TextRight, scriptPath, 1, 1, 1, 0.5f);
    font->drawText(400, 592, centreBottom, "Press space to reload and restart", 1, 1, 1, 0.5f);
}

// The next checkpoint in order, or the goal, in light red with a faint shadow
// and a faint label on the line above; "Finished!" in light green once the run is over.
void RaceScreen::drawDestination()
{
    if (vehicle.finished) {
        font->drawText(32, 584, TextBottom, "Finished!", 0.5f, 1, 0.5f, 1);
        return;
    }
    char destination[256];
    if (vehicle.checkpointsPassed < level.checkpointCount)
        snprintf(destination, sizeof destination, "Checkpoint %d", vehicle.checkpointsPassed + 1);
    else
        snprintf(destination, sizeof destination, "Goal");
    font->drawText(32, 584 - font->lineHeight, TextBottom, "Destination:", 0, 0, 0, 0.3f);
    font->drawText(34, 586, TextBottom, destination, 0, 0, 0, 0.3f);
    font->drawText(32, 584, TextBottom, destination, 1, 0.5f, 0.5f, 1);
}
