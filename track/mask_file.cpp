// mask_file.cpp -- loading a level's mask file with every check and message in order
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/warning_box.h"
#include "gfx/image_file.h"
#include "gfx/surface_pixel.h"
#include "track/level.h"
#include "track/mask.h"

std::string maskSurfaceProblem(const SDL_Surface& surface, int levelNumber, const char* maskPath, int32_t pictureWidth,
                               int32_t pictureHeight)
{
    // snprintf cuts a message longer than the buffer rather than writing past it, so a very long
    // path loses the message's end.
    char message[512];
    // The probe clamps its samples to the mask's last row and column: with none
    // they would fall before the mask's first byte.
    if (surface.w <= 0 || surface.h <= 0)
        snprintf(message, sizeof message, "Level %d mask file %s has no pixels (%dx%d)", levelNumber, maskPath,
                 surface.w, surface.h);
    else if (surface.format->BitsPerPixel <= 8)
        snprintf(message, sizeof message, "Level %d mask file %s bits per pixel <= 8", levelNumber, maskPath);
    else if (surface.w != pictureWidth || surface.h != pictureHeight)
        snprintf(message, sizeof message,
                 "Level mask must be same size with level image!\n"
                 "Level %d (%s) image: %dx%d, mask: %dx%d",
                 levelNumber, maskPath, pictureWidth, pictureHeight, surface.w, surface.h);
    else
        return std::string();
    return message;
}

bool readMaskColours(SDL_Surface& surface, std::vector<uint8_t>& rgb)
{
    // Pixels may only be read while the surface is locked; on failure `rgb` is left as it was.
    if (SDL_LockSurface(&surface) < 0)
        return false;
    // Output rows are packed at 3 bytes per pixel, whereas surface rows lie `pitch` bytes apart
    // and may carry padding.
    const size_t rowBytes = static_cast<size_t>(surface.w) * 3;
    rgb.resize(rowBytes * surface.h);
    uint8_t* out = rgb.data();
    const uint8_t* pixels = static_cast<const uint8_t*>(surface.pixels);
    const int32_t bytesPerPixel = surface.format->BytesPerPixel;
    // A mask is half a million pixels: SDL_GetRGB one pixel at a time costs
    // more than decoding the file, so the usual layouts are read as bytes.
    ColourBytes place;
    // When colourBytes gives no byte places for this format, each pixel goes through SDL_GetRGB
    // instead.
    if (!colourBytes(*surface.format, place)) {
        for (int y = 0; y < surface.h; ++y) {
            for (int x = 0; x < surface.w; ++x, out += 3)
                SDL_GetRGB(readPixel(&surface, x, y), surface.format, &out[0], &out[1], &out[2]);
        }
    } else if (bytesPerPixel == 3 && place.red == 0 && place.green == 1 && place.blue == 2) {
        for (int y = 0; y < surface.h; ++y, out += rowBytes)
            memcpy(out, pixels + static_cast<size_t>(y) * surface.pitch, rowBytes);
    } else {
        // Other byte layouts, such as 4 bytes per pixel: the three colour bytes are picked out of
        // each pixel by their places.
        for (int y = 0; y < surface.h; ++y) {
            const uint8_t* pixel = pixels + static_cast<size_t>(y) * surface.pitch;
            for (int x = 0; x < surface.w; ++x, pixel += bytesPerPixel, out += 3) {
                out[0] = pixel[place.red];
                out[1] = pixel[place.green];
                out[2] = pixel[place.blue];
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return true;
}

MaskColours loadMaskColours(int levelNumber, int32_t pictureWidth, int32_t pictureHeight)
{
    const std::string pathText = levelMaskPath(levelNumber);
    const char* maskPath = pathText.c_str();

    SDL_Surface* surface = loadImageOrFail(maskPath, "Cannot load level %d mask file %s", levelNumber, maskPath);
    // Every check runs before any pixel is read, so readMaskColours only sees a picture that has
    // pixels and more than 8 bits per pixel.
    const std::string problem = maskSurfaceProblem(*surface, levelNumber, maskPath, pictureWidth, pictureHeight);
    if (!problem.empty())
        fatalError("Error", "%s", problem.c_str());

    MaskColours colours;
    colours.path = maskPath;
    colours.width = surface->w;
    colours.height = surface->h;
    if (!readMaskColours(*surface, colours.rgb))
        fatalError("Error", "Cannot lock mask surface");
    // The surface is freed only once its pixels are in colours.rgb.
    SDL_FreeSurface(surface);
    return colours;
}

void Level::loadMask(int levelNumber, int32_t pictureWidth, int32_t pictureHeight)
{
    const MaskColours colours = loadMaskColours(levelNumber, pictureWidth, pictureHeight);
    // `colours` lives until the end of this function, so the rgb pointer stays valid for the whole
    // decode.
    decodeMask(*this, colours.width, colours.height, colours.rgb.data());
}
