// texture_test.cpp -- pictures into power-of-two textures: sizes, coordinates, texels, alpha
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "tests/gfx/gl_window.h"
#include "tests/gfx/png_file.h"

namespace {

using gltest::Picture;
using gltest::readTexture;
using gltest::Rgba;

// Each test in this fixture runs on the GlWindowTest base; the glGet queries below need the GL
// context current while they run.
class TextureTest : public gltest::GlWindowTest {};

// A picture in which every pixel differs, alpha included, so a shifted,
// flipped or blended copy shows.
Picture distinctPicture(int32_t width, int32_t height)
{
    Picture picture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Each channel moves with x or y, and alpha falls by 7 per pixel in row order, so no
            // two pixels share an alpha. In the 6x5 picture, pixel (0,0) is 20,30,200,255 and
            // pixel (5,4) is 65,82,163,52 (alpha 255 - (5 + 4*6) * 7). All stay within 0..255 at
            // these sizes.
            uint32_t r = 20 + x * 9, g = 30 + y * 13, b = 200 - x * 5 - y * 3, a = 255 - (x + y * width) * 7;
            // Packs red into the top byte and alpha into the bottom one.
            picture.set(x, y, r << 24 | g << 16 | b << 8 | a);
        }
    }
    return picture;
}

// Every texel: the picture's pixel inside its w x h corner (with alpha 255
// when the source has no alpha channel), transparent black outside it.
void expectTexels(const gltest::TextureImage& image, const Picture& picture, int32_t left, int32_t top, int32_t w,
                  int32_t h, bool sourceHasAlpha)
{
    // The loops cover the whole power-of-two texture, not just the picture, so the padding past
    // the picture is checked too.
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            Rgba expected;
            if (x < w && y < h) {
                // Source pixels are 4 bytes each in rows of picture.width, offset by the
                // rectangle's corner. For rect {2,1,3,3}, texel (0,0) reads byte (1*6 + 2) * 4 =
                // 32, which is pixel (2,1). The size_t cast comes before the multiply.
                const uint8_t* p = &picture.rgba[(static_cast<size_t>(top + y) * picture.width + left + x) * 4];
                expected = {p[0], p[1], p[2], sourceHasAlpha ? p[3] : uint8_t(255)};
            }
            // ASSERT_EQ returns from this helper at the first wrong texel, so a broken texture
            // reports one texel rather than every one.
            ASSERT_EQ(image.at(x, y), expected) << "texel " << x << "," << y;
        }
    }
}

// Each side rounds up on its own to the next power of two, and texRight/texBottom are the
// picture's share of that side. For 800x600 both sides become 1024, giving 800/1024 = 0.78125 and
// 600/1024 = 0.5859375. A 20x9 rectangle becomes 32x16, giving 0.625 and 0.5625.
TEST_F(TextureTest, TextureSizeIsThePowerOfTwoAboveThePictureAndTheCoordinatesCoverIt)
{
    struct Case {
        const char* what;
        int32_t surfaceWidth, surfaceHeight;
        SDL_Rect rect;  // w == 0: the whole surface
        int32_t textureWidth, textureHeight;
        float texRight, texBottom;
    } cases[] = {
        {"level-sized picture", 800, 600, {}, 1024, 1024, 0.78125f, 0.5859375f},
        {"both sides rounded up", 100, 60, {}, 128, 64, 0.78125f, 0.9375f},
        {"sides already powers of two", 64, 32, {}, 64, 32, 1.0f, 1.0f},
        {"one pixel", 1, 1, {}, 1, 1, 1.0f, 1.0f},
        {"three rounds up to four", 3, 2, {}, 4, 2, 0.75f, 1.0f},
        {"rectangle decides the size, not the surface", 100, 60, {10, 5, 20, 9}, 32, 16, 0.625f, 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* surface = gltest::makeSurface(Picture(c.surfaceWidth, c.surfaceHeight, 0x336699FF), false);
        ASSERT_NE(surface, nullptr);
        Sprite sprite;
        // Values no case uses, so any change to the size fields shows in the last two checks.
        sprite.width = 77;  // only the coordinate group may change
        sprite.height = 55;
        // A null rectangle asks for the whole surface.
        uint32_t texture = textureFromSurface(surface, sprite, c.rect.w ? &c.rect : nullptr);
        // The surface is freed before any check, so nothing below can rely on it still existing.
        SDL_FreeSurface(surface);

        ASSERT_NE(texture, 0u);
        GLint boundTexture = 0, width = 0, height = 0;
        // The size and filter queries that follow read whatever is bound, so they only test the
        // new texture if the function leaves it bound.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
        EXPECT_EQ(boundTexture, GLint(texture)) << "the new texture stays bound";
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, c.textureWidth);
        EXPECT_EQ(height, c.textureHeight);
        GLint internalFormat = 0, magFilter = 0, minFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(internalFormat, GL_RGBA);
        EXPECT_EQ(magFilter, GL_LINEAR);
        // Both filters are GL_LINEAR, so the texture needs no mipmap levels beyond level 0.
        EXPECT_EQ(minFilter, GL_LINEAR);

        // The picture sits at the texture's top-left corner, so the coordinates always start at 0.
        EXPECT_EQ(sprite.texLeft, 0.0f);
        EXPECT_EQ(sprite.texTop, 0.0f);
        EXPECT_EQ(sprite.texRight, c.texRight);
        EXPECT_EQ(sprite.texBottom, c.texBottom);
        EXPECT_EQ(sprite.width, 77);
        EXPECT_EQ(sprite.height, 55);
        deleteTexture(&texture);
    }
}

TEST_F(TextureTest, PictureLandsInTheTopLeftCornerOverTransparentBlack)
{
    struct Case {
        const char* what;
        bool withAlpha;
        SDL_Rect rect;  // w == 0: the whole surface
    } cases[] = {
        {"per-pixel alpha kept as it is", true, {}},
        {"no alpha channel arrives opaque", false, {}},
        {"only the rectangle is copied", true, {2, 1, 3, 3}},
        {"rectangle of an opaque picture", false, {1, 2, 4, 2}},
    };
    // The 6x5 picture rounds up to an 8x8 texture. The rectangles {2,1,3,3} and {1,2,4,2} round up
    // to 4x4 and 4x2.
    Picture picture = distinctPicture(6, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* surface = gltest::makeSurface(picture, c.withAlpha);
        ASSERT_NE(surface, nullptr);
        Sprite sprite;
        uint32_t texture = textureFromSurface(surface, sprite, c.rect.w ? &c.rect : nullptr);
        SDL_FreeSurface(surface);

        gltest::TextureImage image = readTexture(texture);
        // With a rectangle, texel (0,0) must come from the rectangle's corner, not from the
        // surface's.
        if (c.rect.w)
            expectTexels(image, picture, c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.withAlpha);
        else
            expectTexels(image, picture, 0, 0, picture.width, picture.height, c.withAlpha);
        deleteTexture(&texture);
    }
}

TEST_F(TextureTest, SourceSurfaceKeepsItsAlphaSettings)
{
    struct Case {
        const char* what;
        bool withAlpha;
        Uint32 setAlphaFlags;  // applied with SDL_SetAlpha before the copy when not ~0
        Uint8 surfaceAlpha;
    } cases[] = {
        {"per-pixel alpha as loaded", true, ~0u, 0},
        {"per-pixel alpha with run-length acceleration and a surface alpha", true, SDL_SRCALPHA | SDL_RLEACCEL, 200},
        {"alpha blending switched off", true, 0, 0},
        {"opaque source", false, ~0u, 0},
        {"opaque source with a surface alpha", false, SDL_SRCALPHA, 128},
    };
    Picture picture = distinctPicture(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* surface = gltest::makeSurface(picture, c.withAlpha);
        ASSERT_NE(surface, nullptr);
        // ~0 marks the cases that keep the settings makeSurface gave the surface.
        if (c.setAlphaFlags != ~0u)
            SDL_SetAlpha(surface, c.setAlphaFlags, c.surfaceAlpha);
        // Only the alpha-blending and run-length request bits are compared, together with the
        // per-surface alpha value below.
        Uint32 flagsBefore = surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
        Uint8 alphaBefore = surface->format->alpha;

        Sprite sprite;
        uint32_t texture = textureFromSurface(surface, sprite);
        EXPECT_EQ(surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), flagsBefore);
        EXPECT_EQ(surface->format->alpha, alphaBefore);

        // The texels are a copy, never a blend onto the cleared work surface,
        // whatever the source's alpha settings were.
        gltest::TextureImage image = readTexture(texture);
        // A 4x4 picture already has power-of-two sides, so every texel of the texture belongs to
        // the picture.
        expectTexels(image, picture, 0, 0, 4, 4, c.withAlpha);
        SDL_FreeSurface(surface);
        deleteTexture(&texture);
    }
}

TEST_F(TextureTest, WorkSurfaceThatCannotBeMadeGivesNoTextureButTheCoordinates)
{
    // A row of 32768 RGBA texels is 131072 bytes, beyond the 16-bit pitch of an SDL 1.2 surface.
    SDL_Surface* surface = gltest::makeSurface(Picture(4, 4, 0xFFFFFFFF), true);
    ASSERT_NE(surface, nullptr);
    // 20000 lies between 16384 and 32768, so the texture width would be 32768. The rectangle is
    // also wider than the 4x4 surface.
    SDL_Rect wide = {0, 0, 20000, 1};
    Sprite sprite;
    // When the work surface cannot be made, no texture name comes back (0), but the coordinate
    // group is still filled in.
    EXPECT_EQ(textureFromSurface(surface, sprite, &wide), 0u);
    // 20000/32768 = 0.6103515625. The height of 1 is already a power of two, so texBottom is 1.
    EXPECT_EQ(sprite.texRight, 20000.0f / 32768.0f);
    EXPECT_EQ(sprite.texBottom, 1.0f);
    SDL_FreeSurface(surface);
}

TEST_F(TextureTest, LoadSpriteTakesThePictureSizeAndItsTexels)
{
    std::string dir = gltest::makeTempDir();
    // An empty string means no folder could be made.
    ASSERT_FALSE(dir.empty());
    Picture picture = distinctPicture(5, 3);
    struct Case {
        const char* file;
        bool withAlpha;
    } cases[] = {{"with_alpha.png", true}, {"opaque.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file name is joined straight onto the folder string.
        std::string path = dir + c.file;
        ASSERT_TRUE(gltest::writePng(path, picture, c.withAlpha));
        Sprite sprite = loadSprite(path.c_str());
        EXPECT_NE(sprite.texture, 0u);
        // Unlike textureFromSurface, loadSprite sets the sprite's size to the picture's size.
        EXPECT_EQ(sprite.width, 5);
        EXPECT_EQ(sprite.height, 3);
        // 5 rounds up to 8 and 3 rounds up to 4.
        EXPECT_EQ(sprite.texRight, 5.0f / 8.0f);
        EXPECT_EQ(sprite.texBottom, 3.0f / 4.0f);
        expectTexels(readTexture(sprite.texture), picture, 0, 0, 5, 3, c.withAlpha);
        deleteTexture(&sprite.texture);
    }
}

TEST_F(TextureTest, DeleteTextureFreesTheNameAndLeavesTheFieldAlone)
{
    SDL_Surface* surface = gltest::makeSurface(Picture(2, 2, 0xFF0000FF), true);
    ASSERT_NE(surface, nullptr);
    Sprite first, second;
    // Two textures are made from one surface, so deleting one can be told apart from deleting
    // both.
    first.texture = textureFromSurface(surface, first);
    second.texture = textureFromSurface(surface, second);
    SDL_FreeSurface(surface);
    ASSERT_TRUE(glIsTexture(first.texture));
    ASSERT_TRUE(glIsTexture(second.texture));

    uint32_t name = first.texture;
    deleteTexture(&first.texture);
    // deleteTexture frees the GL name but leaves the field holding the old number.
    EXPECT_EQ(first.texture, name);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_TRUE(glIsTexture(second.texture)) << "only the one texture is deleted";
    deleteTexture(&second.texture);
}

TEST(LoadSpriteFailure, MissingFileShowsTheMessageAndExits)
{
    // The threadsafe style runs the statement in a fresh run of the test binary rather than a fork
    // of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set before EXPECT_EXIT, so the child process sees it through the environment it inherits.
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    // The regex anchors the whole of stderr: exactly this one line, then exit code 1.
    EXPECT_EXIT(loadSprite("data/no_such_picture.png"), ::testing::ExitedWithCode(1),
                "^Error: Cannot load image: data/no_such_picture\\.png\n$");
}

}  // namespace
