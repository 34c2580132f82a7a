// image_file.cpp -- reading picture files into software surfaces
//
// The file is read into memory first, bounded, so that data no decoder may be
// given (gfx/picture_bytes.h) is refused before SDL_image sees it, and then
// handed to SDL_image's PNG or JPEG decoder alone, never to IMG_Load's guess.
// The file is opened without blocking (a FIFO without a writer would stop the
// game) and judged by the open descriptor, so it cannot be swapped between
// the check and the read.
#include "gfx/image_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "app/warning_box.h"
#include "gfx/picture_bytes.h"

namespace {

const char tooManyPixelsReason[] = "more than 2048 x 2048 pixels";
static_assert(largestPicturePixels == uint64_t{2048} * 2048, "the reason names the limit");

std::string tooLargeReason()
{
    return "larger than " + std::to_string(largestPictureFileBytes >> 20) + " MiB";
}

// Reads the open file to its end, but no more than one byte past the limit:
// the size fstat gave may be out of date (a file that grows while it is read)
// or 0 (files under /proc), so the limit is checked on what was read.
bool readBounded(int fd, size_t expectedBytes, std::vector<uint8_t>& bytes, std::string& reason)
{
    const size_t mostBytes = largestPictureFileBytes + 1;
    bytes.resize(std::min(expectedBytes + 1, mostBytes));
    size_t filled = 0;
    while (filled < mostBytes) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, mostBytes));
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (filled > largestPictureFileBytes) {
        reason = tooLargeReason();
        return false;
    }
    bytes.resize(filled);
    return true;
}

// The whole file at `path`, or false with the reason readImageFile tells.
bool readFileBounded(const char* path, std::vector<uint8_t>& bytes, std::string& reason)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool complete = false;
    struct stat status;
    if (fstat(fd, &status) == 0) {
        if (!S_ISREG(status.st_mode))
            reason = "not a regular file";
        else if (static_cast<uintmax_t>(status.st_size) > largestPictureFileBytes)
            reason = tooLargeReason();
        else
            complete = readBounded(fd, static_cast<size_t>(status.st_size), bytes, reason);
    }
    close(fd);
    return complete;
}

}  // namespace

SDL_Surface* readImageFile(const char* path, std::string* reason)
{
    std::string why;
    std::vector<uint8_t> bytes;
    SDL_Surface* surface = readFileBounded(path, bytes, why) ? readImage(bytes.data(), bytes.size(), &why) : nullptr;
    if (reason)
        *reason = why;
    return surface;
}

SDL_Surface* readImage(const uint8_t* data, size_t size, std::string* reason)
{
    if (reason)
        reason->clear();
    const PictureFormat format = pictureFormat(data, size);
    if (format == PictureFormat::Other || (format == PictureFormat::Png && !pngChunksComplete(data, size))
        || size > INT_MAX)
        return nullptr;
    uint32_t width, height;
    if (pictureHeaderSize(data, size, width, height) && uint64_t{width} * height > largestPicturePixels) {
        if (reason)
            *reason = tooManyPixelsReason;
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source)
        return nullptr;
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
    vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (reason.empty())
        fatalError("Error", "%s", message);
    fatalError("Error", "%s (%s)", message, reason.c_str());
}

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* surface = loadImageOrFail(path, "Cannot load image: %s", path);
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
