// level.cpp -- a level's lifetime and files: it owns its mask and, through the loader's releaser, its picture's texture
#include "track/level.h"

#include <cstdio>

std::string levelPicturePath(int levelNumber)
{
    char path[64];
    snprintf(path, sizeof path, "data/level%02dimage.jpg", levelNumber);
    return path;
}

std::string levelMaskPath(int levelNumber)
{
    char path[64];
    snprintf(path, sizeof path, "data/level%02dmask.png", levelNumber);
    return path;
}

Level::Level() = default;

Level::~Level()
{
    releasePictureTexture();
    delete[] mask;
    mask = nullptr;
}

void Level::releasePictureTexture()
{
    if (picture.texture != 0 && releasePicture)
        releasePicture(picture);
    picture = Sprite();
    releasePicture = nullptr;
}
