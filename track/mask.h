// mask.h -- decoding a level mask's colours into MaskCell values and the start pose
#pragma once

#include <cstdint>

class Level;

// The MaskCell class of one colour: 4 x red + 2 x green + blue, each channel
// counting as set when its value is 128 or more.
uint8_t classifyMaskPixel(uint8_t red, uint8_t green, uint8_t blue);

// Decodes `width` x `height` pixels, given as row-major red, green, blue byte
// triples, into the level's mask, start pose and checkpoint count. The level
// takes a new mask array and drops its old one. A mask without a start or
// marker pixel leaves that point at (0, 0).
void decodeMask(Level& level, int32_t width, int32_t height, const uint8_t* rgb);
