// png_writer.h -- writing an RGB picture as a PNG file with libpng
#pragma once

#include <cstdio>

#include "sim/raster.h"

// Writes the picture to an open file, 8-bit RGB, and flushes it. Returns
// false when libpng or the file system fails. The caller closes the file.
bool writePng(FILE* file, const Raster& raster);
