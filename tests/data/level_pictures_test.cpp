// level_pictures_test.cpp -- every shipped level and the car load in a real window and draw as their files show
#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "tests/data/shipped_content.h"
#include "tests/gfx/gl_window.h"
#include "track/level.h"

namespace {

// Checks, in the GL window the fixture opens, that each shipped level's picture loads at window
// size and draws the same pixels its file decodes to, and that the car picture fits its collision
// circle, is mostly opaque with see-through corners and loads as a sprite of the file's size.
class ShippedPictures : public gltest::GlWindowTest {};

TEST_F(ShippedPictures, EveryLevelLoadsWhole)
{
    for (int number : content::shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const content::PixelImage file = content::readImage(content::levelPath(number, "image", "jpg"));
        Level level;
        level.load(number);
        EXPECT_EQ(level.picture.width, gltest::windowWidth);
        EXPECT_EQ(level.picture.height, gltest::windowHeight);
        EXPECT_EQ(level.maskWidth, gltest::windowWidth);

        // The level is drawn inside begin2D and end2D before any pixel is read back; each sample
        // is compared in RGB against the decoded file with alpha set to 255 and a tolerance of 3.
        begin2D(gltest::windowWidth, gltest::windowHeight);
        level.draw();
        end2D();
        // Corners, centre and a scatter of points between them.
        for (int32_t y : {0, 123, 300, 477, 599}) {
            for (int32_t x : {0, 161, 400, 639, 799}) {
                const content::Pixel& want = file.at(x, y);
                EXPECT_TRUE(gltest::nearRgb(gltest::readPixel(x, y), {want.r, want.g, want.b, 255}, 3))
                    << "at (" << x << ", " << y << "): " << gltest::readPixel(x, y);
            }
        }
    }
}

TEST_F(ShippedPictures, CarFitsInsideItsCollisionCircleOnATransparentGround)
{
    const content::PixelImage car = content::readImage("data/vehicle.png");
    EXPECT_TRUE(car.hasAlpha);
    // Its half-diagonal stays within the 24 px probe radius.
    EXPECT_LE(car.width * car.width + car.height * car.height, 4 * 24 * 24);
    EXPECT_GT(car.height, car.width) << "the car faces the top of the picture";
    int32_t opaque = 0;
    for (const content::Pixel& p : car.pixels)
        opaque += p.a == 255 ? 1 : 0;
    // More than half of all pixels must have alpha 255; for example, a 20x40 car needs over 400.
    EXPECT_GT(opaque, car.width * car.height / 2);
    for (int32_t x : {0, car.width - 1}) {
        for (int32_t y : {0, car.height - 1})
            EXPECT_LT(car.at(x, y).a, 128) << "corner (" << x << ", " << y << ") is not see-through";
    }

    Sprite sprite = loadSprite("data/vehicle.png");
    EXPECT_EQ(sprite.width, car.width);
    EXPECT_EQ(sprite.height, car.height);
    deleteTexture(&sprite.texture);
}

}  // namespace
