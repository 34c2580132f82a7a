// level.cpp -- the level's picture: loading, drawing and releasing it
#include "track/level.h"

#include <cstdio>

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
    char picturePath[64];
    snprintf(picturePath, sizeof picturePath, "data/level%02dimage.jpg", levelNumber);
    Sprite newPicture = loadSprite(picturePath);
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
