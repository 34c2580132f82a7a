// level.cpp -- a level's lifetime: it owns its mask and, through the loader's releaser, its picture's texture
#include "track/level.h"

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
