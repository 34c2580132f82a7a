// level_files.cpp -- a level's picture and mask loaded as the game loads them, without a window
#include "sim/level_files.h"

#include <cstdio>

#include "gfx/image_file.h"

SDL_Surface* loadLevelPicture(int levelNumber)
{
    char picturePath[64];
    snprintf(picturePath, sizeof picturePath, "data/level%02dimage.jpg", levelNumber);
    return loadImage(picturePath);
}

MaskColours loadLevelMaskColours(int levelNumber)
{
    SDL_Surface* picture = loadLevelPicture(levelNumber);
    const int32_t width = picture->w;
    const int32_t height = picture->h;
    SDL_FreeSurface(picture);
    return loadMaskColours(levelNumber, width, height);
}
