// shipped_content.h -- finding the shipped levels and reading the pixels of the shipped pictures
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "gfx/image_file.h"

namespace content {

inline bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

inline std::string levelPath(int number, const char* kind, const char* extension)
{
    char path[64];
    snprintf(path, sizeof path, "data/level%02d%s.%s", number, kind, extension);
    return path;
}

// Levels 1, 2, ... for as long as the picture of the next one exists, the way
// a player counts them. The tests run in the source folder.
inline std::vector<int> shippedLevels()
{
    std::vector<int> numbers;
    for (int number = 1; fileExists(levelPath(number, "image", "jpg")); ++number)
        numbers.push_back(number);
    return numbers;
}

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A picture file decoded through the game's own loader, as plain pixels.
struct PixelImage {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    bool hasAlpha = false;
    std::vector<Pixel> pixels;
    const Pixel& at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline PixelImage readImage(const std::string& path)
{
    SDL_Surface* surface = loadImage(path.c_str());
    PixelImage image;
    image.width = surface->w;
    image.height = surface->h;
    image.bitsPerPixel = surface->format->BitsPerPixel;
    image.hasAlpha = (surface->flags & SDL_SRCALPHA) != 0;
    image.pixels.resize(static_cast<size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    for (int32_t y = 0; y < surface->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int32_t x = 0; x < surface->w; ++x) {
            uint32_t value = 0;
            const uint8_t* p = row + static_cast<ptrdiff_t>(x) * bytes;
            switch (bytes) {
            case 1:
                value = *p;
                break;
            case 2:
                value = *reinterpret_cast<const uint16_t*>(p);
                break;
            case 3:
                value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16;
                break;
            default:
                value = *reinterpret_cast<const uint32_t*>(p);
                break;
            }
            Pixel& pixel = image.pixels[static_cast<size_t>(y) * surface->w + x];
            SDL_GetRGBA(value, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

}  // namespace content
