// run_picture.h -- a run drawn over its level picture: the path coloured by speed, markers and a caption
#pragma once

#include <vector>

#include "sim/caption_font.h"
#include "sim/raster.h"
#include "sim/run_log.h"
#include "sim/script_run.h"

// The colour of the path at a speed, from 0 (blue) through cyan, green and
// yellow to the car's top speed (red).
Rgb speedColour(float speedPxPerStep, float maxSpeedPxPerStep);

// A light grid of level coordinates: a line every GridStepPx, a stronger one
// with its coordinate beside it (along the top and left edges) every
// GridLabelStepPx. Drawn before the run, so that the path lies over it.
constexpr int32_t GridStepPx = 50;
constexpr int32_t GridLabelStepPx = 100;
void drawGrid(Raster& picture, const CaptionFont& font);

// Draws the path through the car's centres (`points`, the start first) with a
// dark edge, a white ring at the start, and for the events a disc in the mask's
// colour (with its number beside it) where each checkpoint counted, a white
// cross where a series of wall stops began, and a chequered square where the
// run finished.
void drawRun(Raster& picture, const std::vector<RunPoint>& points, const std::vector<RunEvent>& events,
             float maxSpeedPxPerStep, const CaptionFont& font);

// The text on a dark band in the bottom-left corner, and the speed scale in
// the bottom-right one when the picture is wide enough for both.
void drawCaption(Raster& picture, const CaptionFont& font, const char* text, float maxSpeedPxPerStep);
