// picture_fuzz.h -- what the PNG and JPEG fuzz targets check of a decoded picture: the game can use it
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "gfx/image_file.h"
#include "gfx/picture_bytes.h"
#include "gfx/surface_pixel.h"

namespace fuzzpicture {

// Every pixel read in the surface's own format, and the surface copied into
// an RGBA surface the way the texture upload copies it (blending off, a
// colour key leaving its pixels transparent black): the copy holds each
// pixel's colour, and its alpha where the picture has an alpha channel.
// Coverage is not traced in this loop (address checks still are): its
// branches are the same for every pixel, and tracing them took most of the
// time of a level-sized picture.
__attribute__((no_sanitize("coverage"))) inline void checkPixels(SDL_Surface* surface)
{
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    SDL_Surface* work = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, surface->w, surface->h, 32, 0xFF000000,
                                             0x00FF0000, 0x0000FF00, 0x000000FF);
#else
    SDL_Surface* work = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, surface->w, surface->h, 32, 0x000000FF,
                                             0x0000FF00, 0x00FF0000, 0xFF000000);
#endif
    if (!work)
        return;  // no memory for a copy: the game's upload gives no texture then
    const bool blended = (surface->flags & SDL_SRCALPHA) != 0;
    const Uint8 savedAlpha = surface->format->alpha;
    if (blended)
        SDL_SetAlpha(surface, 0, 0);
    FUZZ_CHECK(SDL_BlitSurface(surface, nullptr, work, nullptr) == 0);
    if (blended)
        SDL_SetAlpha(surface, SDL_SRCALPHA, savedAlpha);

    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    FUZZ_CHECK(SDL_LockSurface(surface) == 0);
    for (int32_t y = 0; y < surface->h; ++y) {
        for (int32_t x = 0; x < surface->w; ++x) {
            const uint32_t pixel = readPixel(surface, x, y);
            // An index past the file's palette has no colour of its own to compare.
            if (surface->format->palette && pixel >= static_cast<uint32_t>(surface->format->palette->ncolors))
                continue;
            Uint8 colour[4];
            SDL_GetRGBA(pixel, surface->format, &colour[0], &colour[1], &colour[2], &colour[3]);
            if (surface->format->Amask == 0)
                colour[3] = 255;
            if (keyed && pixel == surface->format->colorkey)
                colour[0] = colour[1] = colour[2] = colour[3] = 0;
            const Uint8* texel = static_cast<const Uint8*>(work->pixels) + static_cast<ptrdiff_t>(y) * work->pitch
                                 + static_cast<ptrdiff_t>(x) * 4;
            for (int channel = 0; channel < 4; ++channel)
                FUZZ_CHECK(texel[channel] == colour[channel]);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(work);
}

// Runs the bytes through readImage, as the game reads a picture file. Inputs
// without `format`'s signature are the other target's and stay out of this
// one's corpus (-1). A surface that comes back has at least one pixel each
// way and no more pixels than the limit (the size read from the header before
// decoding is the one the decoder used), rows that fit its pitch, and pixels
// that can all be read and copied.
inline int fuzzPicture(const uint8_t* data, size_t size, PictureFormat format)
{
    SDL_Surface* surface = readImage(data, size);
    const PictureFormat found = pictureFormat(data, size);
    FUZZ_CHECK(surface == nullptr || found != PictureFormat::Other);
    if (surface) {
        const int bytesPerPixel = surface->format->BytesPerPixel;
        FUZZ_CHECK(surface->w > 0 && surface->h > 0 && surface->pixels != nullptr);
        FUZZ_CHECK(static_cast<uint64_t>(surface->w) * static_cast<uint64_t>(surface->h) <= largestPicturePixels);
        FUZZ_CHECK(bytesPerPixel >= 1 && bytesPerPixel <= 4);
        FUZZ_CHECK(surface->pitch >= surface->w * bytesPerPixel);
        checkPixels(surface);
        SDL_FreeSurface(surface);
    }
    return found == format ? 0 : -1;
}

}  // namespace fuzzpicture
