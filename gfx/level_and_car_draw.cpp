// level_and_car_draw.cpp -- the game's side of the level and the car: the level's picture as a texture, and drawing
// both
#include "gfx/sprite.h"
#include "track/level.h"
#include "vehicle/vehicle.h"

namespace {

void deletePictureTexture(Sprite& picture)
{
    deleteTexture(&picture.texture);
}

}  // namespace

void Level::load(int levelNumber)
{
    Sprite newPicture = loadSprite(levelPicturePath(levelNumber).c_str());
    // Loading again replaces the picture, and its texture with it, as loadMask replaces the mask.
    releasePictureTexture();
    picture = newPicture;
    releasePicture = deletePictureTexture;
    loadMask(levelNumber, picture.width, picture.height);
}

void Level::draw()
{
    drawSprite(picture, 0, 0, 1, 1, 1, 1);
}

void Vehicle::draw()
{
    // The picture shows the car facing up, a quarter turn before heading 0.
    const float angle = static_cast<float>(static_cast<double>(heading) + 1.5707963267948966);
    drawSpriteRotated(sprite, x, y, angle, 1.0f, 1.0f, 1.0f, 1.0f);
}
