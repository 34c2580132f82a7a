// run_picture.h -- a run drawn over its level picture: the path coloured by speed, markers and a caption
#pragma once

#include <functional>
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

// The pieces drawRun is made of, for pictures of several runs. The path with
// its dark edge, the stretch to each point in the colour `colourOf` gives it:
void drawPath(Raster& picture, const std::vector<RunPoint>& points,
              const std::function<Rgb(const RunPoint&)>& colourOf);
// a white ring round a dark centre, for the start;
void drawStartRing(Raster& picture, float x, float y);
// a chequered square, for the finish;
void drawChequeredSquare(Raster& picture, float x, float y);
// white text with a dark shadow, readable on any picture, its top-left corner at (x, y).
void drawLabel(Raster& picture, const CaptionFont& font, int32_t x, int32_t y, const char* text);

// The text on a dark band in the bottom-left corner, and the speed scale in
// the bottom-right one when the picture is wide enough for both.
void drawCaption(Raster& picture, const CaptionFont& font, const char* text, float maxSpeedPxPerStep);
