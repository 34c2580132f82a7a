// level_files.cpp -- a level's picture and mask loaded as the game loads them, without a window
#include "sim/level_files.h"

#include "gfx/image_file.h"
#include "track/level.h"

SDL_Surface* loadLevelPicture(int levelNumber)
{
    return loadImage(levelPicturePath(levelNumber).c_str());
}

MaskColours loadLevelMaskColours(int levelNumber)
{
    SDL_Surface* picture = loadLevelPicture(levelNumber);
    const int32_t width = picture->w;
    const int32_t height = picture->h;
    SDL_FreeSurface(picture);
    return loadMaskColours(levelNumber, width, height);
}
