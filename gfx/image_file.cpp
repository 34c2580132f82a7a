// image_file.cpp -- reading picture files into software surfaces
//
// The file is read into memory first, bounded (app/file_bytes.h), so that
// data no decoder may be given (gfx/picture_bytes.h) is refused before
// SDL_image sees it, and then handed to SDL_image's PNG or JPEG decoder
// alone, never to IMG_Load's guess.
#include "gfx/image_file.h"

#include <SDL_image.h>

#include <climits>
#include <cstdarg>
#include <cstdio>

#include "app/file_bytes.h"
#include "app/warning_box.h"
#include "gfx/picture_bytes.h"

namespace {

// The text given as the reason when a header claims too many pixels; the static_assert below stops
// the build if largestPicturePixels changes and this text does not.
const char tooManyPixelsReason[] = "more than 2048 x 2048 pixels";
static_assert(largestPicturePixels == uint64_t{2048} * 2048, "the reason names the limit");

}  // namespace

SDL_Surface* readImageFile(const char* path, std::string* reason)
{
    std::string why;
    std::string bytes;
    // readImage runs only after the bounded read succeeds, and it clears `why` itself, so `reason`
    // ends empty unless a size limit refused the file.
    SDL_Surface* surface = readFileBytes(path, largestPictureFileBytes, bytes, why)
                               ? readImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why)
                               : nullptr;
    if (reason)
        *reason = why;
    return surface;
}

SDL_Surface* readImage(const uint8_t* data, size_t size, std::string* reason)
{
    if (reason)
        reason->clear();
    const PictureFormat format = pictureFormat(data, size);
    // Pictures of any other format, PNGs cut short, and sizes that cannot fit the int that
    // SDL_RWFromConstMem takes are refused with no reason given.
    if (format == PictureFormat::Other || (format == PictureFormat::Png && !pngChunksComplete(data, size))
        || size > INT_MAX)
        return nullptr;
    uint32_t width, height;
    // The product is 64-bit so huge headers cannot wrap around: 4096 x 4096 = 16777216 exceeds
    // 4194304 and is refused, while 2048 x 2048 passes. With no header size found, the decoder
    // decides.
    if (pictureHeaderSize(data, size, width, height) && uint64_t{width} * height > largestPicturePixels) {
        if (reason)
            *reason = tooManyPixelsReason;
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source)
        return nullptr;
    // Only Png or Jpeg reach this line.
    SDL_Surface* surface = format == PictureFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    return surface;
}

SDL_Surface* loadImageOrFail(const char* path, const char* format, ...)
{
    std::string reason;
    SDL_Surface* surface = readImageFile(path, &reason);
    if (surface)
        return surface;
    char message[1000];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 999 characters.
    vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (reason.empty())
        fatalError("Error", "%s", message);
    fatalError("Error", "%s (%s)", message, reason.c_str());
}

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* surface = loadImageOrFail(path, "Cannot load image: %s", path);
    // The surface is never null here, because loadImageOrFail either returns one or does not
    // return.
    const std::string problem = pictureSurfaceProblem(*surface, path);
    if (!problem.empty()) {
        SDL_FreeSurface(surface);
        fatalError("Error", "%s", problem.c_str());
    }
    return surface;
}

std::string pictureSurfaceProblem(const SDL_Surface& surface, const char* path)
{
    if (surface.w > 0 && surface.h > 0)
        return std::string();
    char message[512];
    snprintf(message, sizeof message, "Image %s has no pixels (%dx%d)", path, surface.w, surface.h);
    return message;
}
