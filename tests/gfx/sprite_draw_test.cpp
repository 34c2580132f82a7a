// sprite_draw_test.cpp -- sprites drawn in the 2D pixel view, read back from the window
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/sprite.h"
#include "tests/gfx/gl_window.h"
#include "tests/gfx/png_file.h"

namespace {

using gltest::nearRgb;
using gltest::Picture;
using gltest::readRect;
using gltest::Rgba;

constexpr float pi = 3.1415927f;

// Collects every sprite a test makes, so TearDown deletes their textures even when an assertion
// ends the test early.
class SpriteDrawTest : public gltest::GlWindowTest {
protected:
    void TearDown() override
    {
        for (Sprite& sprite : sprites)
            deleteTexture(&sprite.texture);
    }
    // Returns a reference into the vector, and a later push_back may move its elements, so each
    // test uses that reference only before its next keep call.
    const Sprite& keep(const Sprite& sprite)
    {
        sprites.push_back(sprite);
        return sprites.back();
    }
    std::vector<Sprite> sprites;
};

// Splits 0xRRGGBBAA into its four bytes, the layout Picture::set takes.
Rgba rgbaOf(uint32_t colour)
{
    return {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
}

// The expected colour of one picture pixel, read from the same RGBA bytes the sprite was made
// from.
Rgba pixelOf(const Picture& picture, int32_t x, int32_t y)
{
    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Four opaque quadrants, so a turn or a flip shows where each one went.
constexpr uint32_t topLeftColour = 0xE01010FF;
constexpr uint32_t topRightColour = 0x10E010FF;
constexpr uint32_t bottomLeftColour = 0x1010E0FF;
constexpr uint32_t bottomRightColour = 0xE0E010FF;

// Each quadrant colour mixes 0x10 and 0xE0 channels, so no two match and none is black; for odd
// sizes the right and bottom quadrants take the extra pixel, so width 7 splits 3 + 4.
Picture quadrantPicture(int32_t width, int32_t height)
{
    Picture picture(width, height);
    picture.fillRect(0, 0, width / 2, height / 2, topLeftColour);
    picture.fillRect(width / 2, 0, width - width / 2, height / 2, topRightColour);
    picture.fillRect(0, height / 2, width / 2, height - height / 2, bottomLeftColour);
    picture.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, bottomRightColour);
    return picture;
}

TEST_F(SpriteDrawTest, SpriteCoversItsPixelsFromItsTopLeftCorner)
{
    // Every pixel differs, so an offset of one pixel or a flipped row shows.
    Picture picture(6, 4);
    // Red rises 30 per column, green 40 per row, and blue falls 20 per column and 10 per row:
    // pixel (5, 3) is 190, 180, 120.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x)
            picture.set(x, y,
                        uint32_t(40 + x * 30) << 24 | uint32_t(60 + y * 40) << 16 | uint32_t(250 - x * 20 - y * 10) << 8
                            | 0xFF);
    }
    const Sprite& sprite = keep(gltest::makeSprite(picture));

    // At (0, 0) the picture starts at the window's origin; at (794, 596) it ends at pixel (799,
    // 599).
    struct Case {
        int32_t x, y;
    } cases[] = {{100, 50}, {0, 0}, {794, 596}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        gltest::clearWindow({0, 0, 0, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        drawSprite(sprite, float(c.x), float(c.y), 1, 1, 1, 1);
        end2D();

        // The picture and a one-pixel frame of untouched background around it.
        for (int32_t y = c.y - 1; y <= c.y + 4; ++y) {
            for (int32_t x = c.x - 1; x <= c.x + 6; ++x) {
                // Frame pixels beyond the window edges, as around (0, 0), cannot be read and are
                // skipped.
                if (x < 0 || y < 0 || x >= gltest::windowWidth || y >= gltest::windowHeight)
                    continue;
                bool inside = x >= c.x && x < c.x + 6 && y >= c.y && y < c.y + 4;
                Rgba expected = inside ? pixelOf(picture, x - c.x, y - c.y) : Rgba{0, 0, 0, 255};
                Rgba actual = gltest::readPixel(x, y);
                EXPECT_TRUE(nearRgb(actual, expected))
                    << "pixel " << x << "," << y << ": " << actual << " expected " << expected;
            }
        }
    }
}

TEST_F(SpriteDrawTest, ColourMultipliesTheTexelsAndScalesTheirAlpha)
{
    // Left half opaque, right half half-transparent; a 2 x 2 block each.
    Picture picture(4, 2);
    picture.fillRect(0, 0, 2, 2, 0xC86432FF);
    picture.fillRect(2, 0, 2, 2, 0xC8643280);
    const Sprite& sprite = keep(gltest::makeSprite(picture));

    // Expected values follow source-alpha blending over white: alpha 0x80 is about 0.502, so the
    // half-transparent texel at white gives 200 x 0.502 + 255 x 0.498 ≈ 227 red and 100 x 0.502 +
    // 127 ≈ 177 green, and black at alpha 0.5 on the opaque half gives 255 x 0.5 ≈ 128.
    struct Case {
        const char* what;
        float r, g, b, a;
        Rgba opaqueHalf, halfTransparentHalf;  // over a white background
    } cases[] = {
        {"white leaves the picture as it is", 1, 1, 1, 1, {200, 100, 50, 0}, {227, 177, 152, 0}},
        {"black keeps only the shape", 0, 0, 0, 1, {0, 0, 0, 0}, {127, 127, 127, 0}},
        {"black at half alpha", 0, 0, 0, 0.5f, {128, 128, 128, 0}, {191, 191, 191, 0}},
        {"transparent draws nothing", 1, 1, 1, 0, {255, 255, 255, 0}, {255, 255, 255, 0}},
        {"red tint", 1, 0, 0, 1, {200, 0, 0, 0}, {227, 127, 127, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::clearWindow({255, 255, 255, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        drawSprite(sprite, 300, 200, c.r, c.g, c.b, c.a);
        end2D();
        // Both columns of each half are checked, 4 x 2 pixels in row-major order.
        std::vector<Rgba> pixels = readRect(300, 200, 4, 2);
        for (int32_t y = 0; y < 2; ++y) {
            EXPECT_TRUE(nearRgb(pixels[y * 4 + 0], c.opaqueHalf)) << pixels[y * 4 + 0];
            EXPECT_TRUE(nearRgb(pixels[y * 4 + 1], c.opaqueHalf)) << pixels[y * 4 + 1];
            EXPECT_TRUE(nearRgb(pixels[y * 4 + 2], c.halfTransparentHalf)) << pixels[y * 4 + 2];
            EXPECT_TRUE(nearRgb(pixels[y * 4 + 3], c.halfTransparentHalf)) << pixels[y * 4 + 3];
        }
    }
}

TEST_F(SpriteDrawTest, UnturnedRotatedSpriteMatchesThePlainOneMovedByHalfItsSize)
{
    struct Case {
        int32_t width, height;
        float centreX, centreY;
    } cases[] = {
        {16, 16, 200, 150},
        {8, 6, 200, 150},
        {7, 5, 200, 150},  // odd sides: corners on half pixels
        {9, 4, 200.5f, 150.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Sprite& sprite = keep(gltest::makeSprite(quadrantPicture(c.width, c.height)));
        // The read area is twice the sprite's size each way, starting one sprite size left of and
        // above the centre, so a slightly misplaced draw still lands inside it.
        int32_t left = int32_t(c.centreX) - c.width, top = int32_t(c.centreY) - c.height;

        gltest::clearWindow({0, 0, 0, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        // Angle 0 about the centre must equal a plain draw at the centre minus half the size: for
        // 7 x 5 at (200, 150) that is (196.5, 147.5), corners on half pixels.
        drawSpriteRotated(sprite, c.centreX, c.centreY, 0, 1, 1, 1, 1);
        end2D();
        std::vector<Rgba> rotated = readRect(left, top, c.width * 2, c.height * 2);

        gltest::clearWindow({0, 0, 0, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        drawSprite(sprite, c.centreX - c.width / 2.0f, c.centreY - c.height / 2.0f, 1, 1, 1, 1);
        end2D();
        std::vector<Rgba> plain = readRect(left, top, c.width * 2, c.height * 2);

        int covered = 0;
        const size_t rowPixels = static_cast<size_t>(c.width) * 2;
        for (size_t i = 0; i < plain.size(); ++i) {
            // ASSERT stops at the first mismatch, so a shifted sprite reports one pixel rather
            // than hundreds, and the remaining cases are skipped.
            ASSERT_TRUE(nearRgb(rotated[i], plain[i]))
                << "pixel " << i % rowPixels << "," << i / rowPixels << ": " << rotated[i] << " vs " << plain[i];
            // Counts pixels the plain draw changed; since no quadrant colour is black, this equals
            // the area only if no row or column is lost or doubled at half-pixel edges.
            covered += !(plain[i] == Rgba{0, 0, 0, 255});
        }
        EXPECT_EQ(covered, c.width * c.height) << "the sprite covers its own area";
    }
}

TEST_F(SpriteDrawTest, PositiveAngleTurnsThePictureClockwiseAboutItsCentre)
{
    const Sprite& sprite = keep(gltest::makeSprite(quadrantPicture(16, 16)));
    // A clockwise quarter turn moves the top-left quadrant to the top-right, top-right to
    // bottom-right and so on; each row lists which colour lands in each screen quadrant.
    struct Case {
        const char* what;
        float angle;
        // Colours seen in the screen's top-left, top-right, bottom-left and bottom-right quadrants.
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"unturned", 0, topLeftColour, topRightColour, bottomLeftColour, bottomRightColour},
        {"quarter turn: the top edge faces right", pi / 2, bottomLeftColour, topLeftColour, bottomRightColour,
         topRightColour},
        {"half turn", pi, bottomRightColour, bottomLeftColour, topRightColour, topLeftColour},
        {"quarter turn back: the top edge faces left", -pi / 2, topRightColour, bottomRightColour, topLeftColour,
         bottomLeftColour},
    };
    // The 16 x 16 sprite centred here spans x 392 to 407 and y 292 to 307, so the probes below at
    // 391, 408, 291 and 308 lie just outside it.
    const float centreX = 400, centreY = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::clearWindow({0, 0, 0, 255});
        begin2D(gltest::windowWidth, gltest::windowHeight);
        drawSpriteRotated(sprite, centreX, centreY, c.angle, 1, 1, 1, 1);
        end2D();
        // Quadrant centres, 4 pixels from the sprite's centre on each axis.
        EXPECT_TRUE(nearRgb(gltest::readPixel(395, 295), rgbaOf(c.topLeft))) << gltest::readPixel(395, 295);
        EXPECT_TRUE(nearRgb(gltest::readPixel(404, 295), rgbaOf(c.topRight))) << gltest::readPixel(404, 295);
        EXPECT_TRUE(nearRgb(gltest::readPixel(395, 304), rgbaOf(c.bottomLeft))) << gltest::readPixel(395, 304);
        EXPECT_TRUE(nearRgb(gltest::readPixel(404, 304), rgbaOf(c.bottomRight))) << gltest::readPixel(404, 304);
        // Nothing outside the 16 x 16 square around the centre.
        EXPECT_EQ(gltest::readPixel(391, 300), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(gltest::readPixel(408, 300), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(gltest::readPixel(400, 291), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(gltest::readPixel(400, 308), (Rgba{0, 0, 0, 255}));
    }
}

// The GL state that begin2D and end2D deal with, read back.
struct ViewState {
    bool depthTest, cullFace, texture2D, blend;
    GLint blendSrc, blendDst, matrixMode, projectionDepth, modelviewDepth, attribDepth;
    GLfloat textureMode;
    GLint viewport[4];
    GLfloat projection[16], modelview[16], colour[4];

    // Queries everything at once, so snapshots before, during and after the 2D view can be
    // compared field by field.
    static ViewState read()
    {
        ViewState s;
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.cullFace = glIsEnabled(GL_CULL_FACE);
        s.texture2D = glIsEnabled(GL_TEXTURE_2D);
        s.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST, &s.blendDst);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.textureMode);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        return s;
    }
};

// Compares the 16 elements in OpenGL's column-major order, which puts the translation in elements
// 12 to 14; 1e-6 absorbs rounding in values such as 2/640.
void expectMatrix(const GLfloat* actual, const std::vector<GLfloat>& expected, const char* which)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << which << " element " << i;
}

TEST_F(SpriteDrawTest, Begin2DSetsThePixelViewAndEnd2DRestoresFlagsAndMatricesOnly)
{
    // A state unlike the 2D view's in every respect that begin2D touches.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // GL_ONE, GL_ZERO and GL_REPLACE differ from what begin2D sets, so the later checks can tell
    // which settings end2D restores.
    glBlendFunc(GL_ONE, GL_ZERO);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 7);
    // Snapshot taken before begin2D, for comparing what end2D brings back.
    ViewState before = ViewState::read();

    begin2D(640, 480);
    ViewState during = ViewState::read();
    // While drawing, a rotated sprite leaves the model-view matrix as it found it.
    Sprite nothing;
    // Only a size is set; the test checks the matrix the draw leaves behind, not what it draws.
    nothing.width = 4;
    nothing.height = 4;
    drawSpriteRotated(nothing, 100, 100, 1.0f, 1, 1, 1, 1);
    ViewState afterRotated = ViewState::read();
    end2D();
    ViewState after = ViewState::read();

    EXPECT_FALSE(during.depthTest);
    EXPECT_FALSE(during.cullFace);
    EXPECT_TRUE(during.texture2D);
    EXPECT_TRUE(during.blend);
    EXPECT_EQ(during.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(during.blendDst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(during.textureMode, GLfloat(GL_MODULATE));
    EXPECT_EQ(during.matrixMode, GL_MODELVIEW);
    EXPECT_EQ(during.viewport[2], 640);
    EXPECT_EQ(during.viewport[3], 480);
    // x: 0..640 -> -1..1; y: 0..480 -> 1..-1 (down the screen); z: 0..-1 -> -1..1.
    expectMatrix(during.projection, {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -2, 0, -1, 1, -1, 1},
                 "projection");
    expectMatrix(during.modelview, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "model-view");
    // Each depth is one higher: begin2D pushes the projection matrix, the model-view matrix and
    // one attribute group.
    EXPECT_EQ(during.projectionDepth, before.projectionDepth + 1);
    EXPECT_EQ(during.modelviewDepth, before.modelviewDepth + 1);
    EXPECT_EQ(during.attribDepth, before.attribDepth + 1);
    // begin2D sets the current colour to opaque white, replacing the colour set above.
    EXPECT_EQ(std::vector<GLfloat>(during.colour, during.colour + 4), (std::vector<GLfloat>{1, 1, 1, 1}));

    expectMatrix(afterRotated.modelview, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "model-view");
    // Same depth as before the rotated draw, so any push it makes is matched by a pop.
    EXPECT_EQ(afterRotated.modelviewDepth, during.modelviewDepth);

    // Enable flags and both matrices come back ...
    EXPECT_TRUE(after.depthTest);
    EXPECT_TRUE(after.cullFace);
    EXPECT_FALSE(after.texture2D);
    EXPECT_FALSE(after.blend);
    expectMatrix(after.projection, std::vector<GLfloat>(before.projection, before.projection + 16), "projection");
    expectMatrix(after.modelview, std::vector<GLfloat>(before.modelview, before.modelview + 16), "model-view");
    // Depths are back to where they started: end2D pops what begin2D pushed.
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.attribDepth, before.attribDepth);
    // ... while the blend function, texture mode, viewport and colour stay as
    // begin2D set them, and the matrix mode is left at projection.
    EXPECT_EQ(after.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(after.blendDst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(after.textureMode, GLfloat(GL_MODULATE));
    EXPECT_EQ(after.viewport[2], 640);
    EXPECT_EQ(after.viewport[3], 480);
    // Code that expects GL_MODELVIEW after end2D must select it again.
    EXPECT_EQ(after.matrixMode, GL_PROJECTION);

    // Undoes the flags and matrices this test changed, so later drawing in the same GL context
    // does not start from them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace
