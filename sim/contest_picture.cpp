// contest_picture.cpp -- a contest's best runs drawn over the level, each in its own colour, with a legend
#include "sim/contest_picture.h"

#include <algorithm>

#include "sim/contest_table.h"
#include "sim/run_picture.h"
#include "track/level.h"

namespace {

// Black is the dark edge under the end discs and the legend bars, and the colour of the band
// behind the legend.
const Rgb black = {0, 0, 0};

// The cells of the level's track in the rectangle.
int64_t trackCellsIn(const Level& level, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Only the part of the rectangle inside the mask is counted. A band wider than the picture can
    // give a negative left, and that left is clamped to 0.
    int64_t cells = 0;
    for (int32_t y = std::max(top, 0); y < std::min(top + height, level.maskHeight); ++y) {
        for (int32_t x = std::max(left, 0); x < std::min(left + width, level.maskWidth); ++x)
            cells += level.mask[static_cast<size_t>(y) * level.maskWidth + x] != Wall;
    }
    return cells;
}

// Line of the legend: the colour bar, then the text.
std::string legendText(const PicturedRun& run)
{
    // For example, place 1, result "00:09.02" and path "entries/ann.txt" give "1  00:09.02
    // entries/ann.txt".
    return std::to_string(run.place) + "  " + run.resultText + "  " + run.scriptPath;
}

}  // namespace

std::vector<PicturedRun> picturedRuns(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                                      Level& level, uint32_t maxTimeMs)
{
    std::vector<PicturedRun> runs;
    for (const Standing& standing : standings) {
        const ContestEntry& entry = entries[standing.entry];
        // Scripts that could not be opened come last.
        if (!entry.run || runs.size() == PicturedRunCount)
            break;
        RunLog path;
        // The contest's run kept no path, so the script is driven again here with a RunLog that
        // collects the points. It uses the script text that runContest keeps only for the best
        // runs.
        runScript(entry.scriptText, level, maxTimeMs, {&path});
        runs.push_back(
            {*standing.place, contestResultText(entry), entry.scriptPath, path.takePoints(), entry.run->finished});
    }
    return runs;
}

Rgb pictureRunColour(size_t index)
{
    // Red, blue, yellow, violet, green: apart in hue, bright on the dark track.
    static const Rgb colours[PicturedRunCount] = {
        {255, 64, 64}, {64, 160, 255}, {255, 224, 32}, {208, 96, 255}, {64, 224, 96}};
    // The modulo wraps index 5 back to red. The at most PicturedRunCount runs that picturedRuns
    // returns each get a different colour.
    return colours[index % PicturedRunCount];
}

void drawContest(Raster& picture, const CaptionFont& font, const std::vector<PicturedRun>& runs, const Level& level)
{
    // Going from the last run down to index 0 draws the best path last, on top of the others.
    for (size_t i = runs.size(); i-- > 0;) {
        const Rgb colour = pictureRunColour(i);
        drawPath(picture, runs[i].points, [colour](const RunPoint&) { return colour; });
    }
    // The return comes after the path loop, because the start ring reads the best run's first
    // point and needs at least one run.
    if (runs.empty())
        return;
    drawStartRing(picture, runs[0].points[0].x, runs[0].points[0].y);
    // End markers are also drawn worst first, so the best run's marker lies on top.
    for (size_t i = runs.size(); i-- > 0;) {
        const RunPoint& end = runs[i].points.back();
        if (runs[i].finished) {
            drawChequeredSquare(picture, end.x, end.y);
        } else {
            // A 4.5-radius disc over a 6-radius black one leaves a 1.5-pixel dark rim.
            picture.fillDisc(end.x, end.y, 6, black);
            picture.fillDisc(end.x, end.y, 4.5f, pictureRunColour(i));
        }
    }

    const int32_t margin = 4, barWidth = 16, barHeight = 6;
    const int32_t rowHeight = font.lineHeight + 2;
    int32_t textWidth = 0;
    for (const PicturedRun& run : runs)
        textWidth = std::max(textWidth, font.textWidth(legendText(run).c_str()));
    // For example, with lineHeight 8 and 3 runs, rowHeight is 10 and the band is 3*10+2*4 = 38
    // high. With widest text 100, the band is 3*4+16+100 = 128 wide.
    const int32_t bandHeight = static_cast<int32_t>(runs.size()) * rowHeight + 2 * margin;
    const int32_t bandWidth = 3 * margin + barWidth + textWidth;
    // Bottom-left first, as the caption of a single run's picture lies.
    const int32_t lefts[] = {0, picture.width - bandWidth, 0, picture.width - bandWidth};
    const int32_t tops[] = {picture.height - bandHeight, picture.height - bandHeight, 0, 0};
    int corner = 0;
    int64_t fewestCells = trackCellsIn(level, lefts[0], tops[0], bandWidth, bandHeight);
    for (int c = 1; c < 4; ++c) {
        const int64_t cells = trackCellsIn(level, lefts[c], tops[c], bandWidth, bandHeight);
        // The strict comparison lets a tie keep the earlier corner, so bottom-left wins ties.
        if (cells < fewestCells) {
            fewestCells = cells;
            corner = c;
        }
    }
    const int32_t bandLeft = lefts[corner], bandTop = tops[corner];
    picture.fillRect(bandLeft, bandTop, bandWidth, bandHeight, black, 0.65f);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int32_t top = bandTop + margin + static_cast<int32_t>(i) * rowHeight;
        // This centres the bar on the text line: lineHeight 8 and barHeight 6 put it 1 pixel below
        // the row's top.
        const int32_t barTop = top + (font.lineHeight - barHeight) / 2;
        // A black rectangle one pixel larger on every side goes down first, so the coloured bar
        // gets a one-pixel outline.
        picture.fillRect(bandLeft + margin - 1, barTop - 1, barWidth + 2, barHeight + 2, black);
        picture.fillRect(bandLeft + margin, barTop, barWidth, barHeight, pictureRunColour(i));
        // The text starts after the margin, the bar and a second margin.
        drawLabel(picture, font, bandLeft + 2 * margin + barWidth, top, legendText(runs[i]).c_str());
    }
}
