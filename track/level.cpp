// level.cpp -- the level's picture: loading, drawing and releasing it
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
    if (picture.texture != 0)
        deleteTexture(&picture.texture);
    delete[] mask;
    mask = nullptr;
}

void Level::load(int levelNumber)
{
    Sprite newPicture = loadSprite(levelPicturePath(levelNumber).c_str());
    // Loading again replaces the picture, and its texture with it, as loadMask replaces the mask.
    if (picture.texture != 0)
        deleteTexture(&picture.texture);
    picture = newPicture;
    loadMask(levelNumber, picture.width, picture.height);
}

void Level::draw()
{
    drawSprite(picture, 0, 0, 1, 1, 1, 1);
}
