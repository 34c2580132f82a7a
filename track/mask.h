// mask.h -- decoding a level mask's colours into MaskCell values and the start pose
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Level;
struct SDL_Surface;

// The MaskCell class of one colour: 4 x red + 2 x green + blue, each channel
// counting as set when its value is 128 or more.
uint8_t classifyMaskPixel(uint8_t red, uint8_t green, uint8_t blue);

// Decodes `width` x `height` pixels, given as row-major red, green, blue byte
// triples, into the level's mask, start pose and checkpoint count. The level
// takes a new mask array and drops its old one. A mask without a start or
// marker pixel leaves that point at (0, 0).
void decodeMask(Level& level, int32_t width, int32_t height, const uint8_t* rgb);

// How many pixels of each MaskCell class (0 to 7) the colours hold, Start and
// HeadingMarker included; for checking a level before anyone drives it.
std::array<int32_t, 8> countMaskClasses(int32_t width, int32_t height, const uint8_t* rgb);

// A mask file's pixels as row-major red, green, blue byte triples.
struct MaskColours {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Reads "data/level%02dmask.png" with every check and message of
// Level::loadMask (each failure shows its message and ends the process).
MaskColours loadMaskColours(int levelNumber, int32_t pictureWidth, int32_t pictureHeight);

// Why a picture loaded from `maskPath` cannot be level `levelNumber`'s mask,
// in the words loadMaskColours shows, or "" when it can: no pixels (0 wide or
// high), 8 bits per pixel or fewer (paletted or grey), or a size other than
// the level picture's.
std::string maskSurfaceProblem(const SDL_Surface& surface, int levelNumber, const char* maskPath, int32_t pictureWidth,
                               int32_t pictureHeight);

// The pixels of a mask picture that passed those checks, as row-major red,
// green, blue triples: what SDL_GetRGB gives for each pixel (read straight
// from the bytes for the 24- and 32-bit layouts of gfx/surface_pixel.h
// colourBytes); false when the surface cannot be locked.
bool readMaskColours(SDL_Surface& surface, std::vector<uint8_t>& rgb);
