// level_and_car_draw_test.cpp -- the level's picture and the car, drawn through the sprite layer
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "gfx/sprite.h"
#include "tests/gfx/gl_window.h"
#include "tests/gfx/png_file.h"
#include "track/level.h"
#include "vehicle/vehicle.h"

namespace {

using gltest::nearRgb;
using gltest::Picture;
using gltest::Rgba;

class LevelAndCarDrawTest : public gltest::GlWindowTest {};

// Runs the level loader from the source folder, where the game's data/ lives.
class InSourceFolder {
public:
    // Remembers the current folder, then moves into ZAMBRELLO_SOURCE_DIR so the relative data/
    // paths resolve; entered records whether that move worked, and each test asserts it before
    // loading anything.
    InSourceFolder()
    {
        // getcwd with a null buffer and size 0 allocates the string, hence the free; if it fails,
        // previous becomes ".", and the destructor then stays in the source folder.
        char* current = getcwd(nullptr, 0);
        previous = current ? current : ".";
        free(current);
        entered = chdir(ZAMBRELLO_SOURCE_DIR) == 0;
    }
    ~InSourceFolder()
    {
        // Runs when the test's scope ends, so later tests start in the original folder again; a
        // failed return is reported, not ignored.
        if (chdir(previous.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << previous;
    }
    bool entered = false;

private:
    std::string previous;
};

TEST_F(LevelAndCarDrawTest, LevelPictureCoversTheWindowFromItsTopLeftCorner)
{
    InSourceFolder folder;
    ASSERT_TRUE(folder.entered);
    uint32_t texture = 0;
    {
        // Scoped so the Level is destroyed before the final check, which expects its texture name
        // to be gone.
        Level level;
        level.load(1);
        texture = level.picture.texture;
        ASSERT_TRUE(glIsTexture(texture));
        EXPECT_EQ(level.picture.width, 800);
        EXPECT_EQ(level.picture.height, 600);
        // Exact float compares: 0.78125 is 800/1024 and 0.5859375 is 600/1024, both exactly
        // representable, so any rounding in the fractions fails.
        EXPECT_EQ(level.picture.texRight, 0.78125f);
        EXPECT_EQ(level.picture.texBottom, 0.5859375f);

        // A loud background, so any pixel the picture leaves uncovered shows up as a mismatch.
        gltest::clearWindow({255, 0, 255, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        level.draw();
        end2D();
        std::vector<Rgba> frame = gltest::readRect(0, 0, 800, 600);

        // The window shows the picture pixel for pixel, in its own colours.
        SDL_Surface* picture = IMG_Load("data/level01image.jpg");
        ASSERT_NE(picture, nullptr);
        // Blitting the decoded JPEG into this 32-bit surface gives one Uint32 per pixel, which
        // SDL_GetRGB below reads whatever format the decoder produced.
        SDL_Surface* rgb =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
        ASSERT_NE(rgb, nullptr);
        SDL_BlitSurface(picture, nullptr, rgb, nullptr);
        int differing = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                Uint8 r, g, b;
                // pitch is in bytes and each pixel is 4 bytes, so a row holds pitch / 4 values,
                // which may be more than 800.
                Uint32 pixel = static_cast<const Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
                SDL_GetRGB(pixel, rgb->format, &r, &g, &b);
                // Tolerance 1 allows rounding differences; differing counts every mismatch, but
                // only the first five are reported, because the increment runs only after a
                // mismatch.
                if (!nearRgb(frame[y * 800 + x], Rgba{r, g, b, 255}, 1) && differing++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << frame[y * 800 + x];
            }
        }
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(picture);
    }
    // The destructor has run by now, so the name must no longer be a texture.
    EXPECT_FALSE(glIsTexture(texture)) << "the level releases its picture's texture";
}

TEST_F(LevelAndCarDrawTest, LoadingAgainReleasesThePreviousPicture)
{
    InSourceFolder folder;
    ASSERT_TRUE(folder.entered);
    Level level;
    level.load(1);
    // Loading a second level into the same object must delete the first texture, not merely
    // replace its id.
    uint32_t first = level.picture.texture;
    level.load(2);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(level.picture.texture));
    EXPECT_NE(level.picture.texture, first);
}

TEST(LevelPictureFailure, MissingPictureIsReportedBeforeTheMask)
{
    // The threadsafe style re-runs the binary for each death test; setting the variable first lets
    // the child inherit it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    InSourceFolder folder;
    ASSERT_TRUE(folder.entered);
    Level level;
    // The whole error output must be exactly this line naming the .jpg path; 98 and 123 show the
    // level number written as plain digits, 123 with three.
    EXPECT_EXIT(level.load(98), ::testing::ExitedWithCode(1), "^Error: Cannot load image: data/level98image\\.jpg\n$");
    EXPECT_EXIT(level.load(123), ::testing::ExitedWithCode(1),
                "^Error: Cannot load image: data/level123image\\.jpg\n$");
}

// The car's picture faces the top of the image: the front rows red, the back
// green on the car's left and blue on its right, so a turn and a mirror both show.
Picture carPicture()
{
    // 16 wide and 24 tall: rows 0 to 7 are the front, rows 8 to 23 the back, split at column 8.
    Picture picture(16, 24);
    picture.fillRect(0, 0, 16, 8, 0xFF0000FF);
    picture.fillRect(0, 8, 8, 16, 0x00FF00FF);
    picture.fillRect(8, 8, 8, 16, 0x0000FFFF);
    return picture;
}

TEST_F(LevelAndCarDrawTest, CarPointsItsPictureTopAlongItsHeading)
{
    Sprite sprite = gltest::makeSprite(carPicture());
    struct Case {
        const char* what;
        float heading;
    } cases[] = {
        {"heading 0: the picture's top towards +x", 0},
        {"down the screen", 1.5707964f},
        {"towards -x", 3.1415927f},
        {"up the screen", -1.5707964f},
        {"down and right", 0.7853982f},
    };
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle car;
        car.setSprite(sprite);
        car.x = 400;
        car.y = 300;
        car.heading = c.heading;
        gltest::clearWindow(black);
        begin2D(gltest::windowWidth, gltest::windowHeight);
        car.draw();
        end2D();

        // Front and left as screen directions; the car's left is a quarter turn anticlockwise of its front.
        double frontX = std::cos(c.heading), frontY = std::sin(c.heading);
        // With y growing down the screen, (sin, -cos) is the front turned a quarter anticlockwise:
        // at heading 0 the front is (1, 0) and the left (0, -1), up the screen.
        double leftX = frontY, leftY = -frontX;
        // Reads the pixel along pixels ahead and aside pixels left of (400, 300); at heading 0,
        // seen(8, 0) reads (408, 300).
        auto seen = [&](double along, double aside) {
            return gltest::readPixel(static_cast<int32_t>(std::floor(400 + along * frontX + aside * leftX)),
                                     static_cast<int32_t>(std::floor(300 + along * frontY + aside * leftY)));
        };
        // With the 16 x 24 picture centred on the car, its front edge lies 12 ahead and its sides
        // 8 aside: 8 ahead is red, 6 behind and 4 aside are the back halves, and 14 ahead or 10
        // aside fall outside.
        EXPECT_TRUE(nearRgb(seen(8, 0), red)) << "front: " << seen(8, 0);
        EXPECT_TRUE(nearRgb(seen(-6, 4), green)) << "back left: " << seen(-6, 4);
        EXPECT_TRUE(nearRgb(seen(-6, -4), blue)) << "back right: " << seen(-6, -4);
        EXPECT_TRUE(nearRgb(seen(14, 0), black)) << "ahead of the car: " << seen(14, 0);
        EXPECT_TRUE(nearRgb(seen(0, 10), black)) << "beside the car: " << seen(0, 10);
    }
    // Every case shared this sprite, so its texture is deleted once, after the loop.
    deleteTexture(&sprite.texture);
}

}  // namespace
