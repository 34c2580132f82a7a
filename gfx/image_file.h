// image_file.h -- reading picture files into software surfaces
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// Loads the picture at `path` with SDL_image. On failure shows
// "Cannot load image: %s" with the path and ends the process with status 1.
// The caller frees the surface.
SDL_Surface* loadImage(const char* path);

// Reads the picture file at `path` with SDL_image, which knows the format by
// the content, whatever the name; null when the file cannot be read, is no
// picture SDL_image knows, or is one it must not be given (gfx/picture_bytes.h). Every
// picture of the game is read through here. The caller frees the surface.
SDL_Surface* readImageFile(const char* path);

// The same for the bytes of a picture file already in memory.
SDL_Surface* readImage(const uint8_t* data, size_t size);
