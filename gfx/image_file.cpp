// image_file.cpp -- reading picture files into software surfaces
#include "gfx/image_file.h"

#include <SDL_image.h>

#include "app/warning_box.h"

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* surface = IMG_Load(path);
    if (!surface)
        fatalError("Error", "Cannot load image: %s", path);
    return surface;
}
