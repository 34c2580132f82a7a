// run_picture.h -- a run drawn over its level picture: the path coloured by speed, markers and a caption
#pragma once

#include "sim/caption_font.h"
#include "sim/raster.h"
#include "sim/run_log.h"

// The colour of the path at a speed, from 0 (blue) through cyan, green and
// yellow to the car's top speed (red).
Rgb speedColour(float speedPxPerStep, float maxSpeedPxPerStep);

// Draws the path through the car's centres with a dark edge, a white ring at
// the start, a disc in the mask's colour (with its number beside it) where each
// checkpoint counted, a white cross where a wall stopped the car, and a
// chequered square where the run finished.
void drawRun(Raster& picture, const RunLog& log, float maxSpeedPxPerStep, const CaptionFont& font);

// The text on a dark band in the bottom-left corner, and the speed scale in
// the bottom-right one when the picture is wide enough for both.
void drawCaption(Raster& picture, const CaptionFont& font, const char* text, float maxSpeedPxPerStep);
