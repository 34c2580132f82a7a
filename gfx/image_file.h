// image_file.h -- reading picture files into software surfaces
#pragma once

struct SDL_Surface;

// Loads the picture at `path` with SDL_image. On failure shows
// "Cannot load image: %s" with the path and ends the process with status 1.
// The caller frees the surface.
SDL_Surface* loadImage(const char* path);
