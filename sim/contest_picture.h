// contest_picture.h -- a contest's best runs drawn over the level, each in its own colour, with a legend
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/caption_font.h"
#include "sim/ranking.h"
#include "sim/raster.h"
#include "sim/run_log.h"

class Level;

// How many of the best runs the picture shows.
constexpr size_t PicturedRunCount = 5;

// One pictured run: its place, its result as the table shows it, the
// script's path, its path over the level, and whether it finished.
struct PicturedRun {
    uint32_t place;
    std::string resultText;
    std::string scriptPath;
    std::vector<RunPoint> points;
    bool finished;
};

// The best PicturedRunCount runs of the ranking, in order, each driven again
// to keep its path (the ranking keeps none).
std::vector<PicturedRun> picturedRuns(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                                      Level& level, uint32_t maxTimeMs);

// The colour of the run listed at `index` (0 for the best), one of
// PicturedRunCount colours that stand out from each other and the track.
Rgb pictureRunColour(size_t index);

// Draws each run's path with a dark edge in its colour, the best one last so
// that it lies on top; a white ring at the start; a chequered square where a
// run finished, a disc in its colour where an unfinished one ended; and a
// legend on a dark band, a line per run in the listed order: a bar of its
// colour, then "PLACE  RESULT  SCRIPT". The legend goes in the corner where
// it covers the fewest cells of the level's track (any cell of its mask but
// wall): the bottom-left one, unless the bottom-right, top-left or top-right
// one, in that order, covers fewer.
void drawContest(Raster& picture, const CaptionFont& font, const std::vector<PicturedRun>& runs, const Level& level);
