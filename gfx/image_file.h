// image_file.h -- reading picture files into software surfaces
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

// A level picture is about 200 KiB and its mask 4 KiB; the limit keeps a
// runaway file (one that grows while it is read, a huge one made by mistake)
// from filling the memory.
constexpr size_t largestPictureFileBytes = size_t{64} << 20;

// A level is 800 x 600 pixels. A header can claim far more in a few bytes (a
// 195-byte JPEG claiming 8763 x 3519 pixels decodes into 92 MB of filler), so
// pictures are refused above this many pixels before any decoding: 16 MiB as
// RGBA, room for any level, car or font strip.
constexpr uint64_t largestPicturePixels = uint64_t{2048} * 2048;

// Reads the PNG or JPEG file at `path`, known by its content whatever its
// name. Every picture of the game is read through here. Null when the file
// cannot be opened or read, is refused before decoding (gfx/picture_bytes.h:
// neither PNG nor JPEG, a PNG cut short) or the decoder gives up. A file that
// is refused for its size has `reason` (when given) set to why: "not a regular
// file" (a directory, a FIFO, a device), "larger than 64 MiB" or "more than
// 2048 x 2048 pixels"; for every other failure it is made empty. The caller
// frees the surface.
SDL_Surface* readImageFile(const char* path, std::string* reason = nullptr);

// The same for the bytes of a picture file already in memory.
SDL_Surface* readImage(const uint8_t* data, size_t size, std::string* reason = nullptr);

// readImageFile; when that gives nothing, shows the message made from
// `format` and the arguments, with the reason in parentheses after it when
// there is one, and ends the process with status 1.
SDL_Surface* loadImageOrFail(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Loads the picture at `path` for drawing. When it cannot be loaded, shows
// "Cannot load image: %s" with the path, when it has no pixels the
// pictureSurfaceProblem message, and ends the process with status 1.
SDL_Surface* loadImage(const char* path);

// "Image %s has no pixels (%dx%d)" for a surface 0 wide or 0 high, else "".
std::string pictureSurfaceProblem(const SDL_Surface& surface, const char* path);
