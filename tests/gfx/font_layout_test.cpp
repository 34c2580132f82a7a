// font_layout_test.cpp -- measuring text and placing its glyphs, seen through a recording glyph drawer
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/font.h"
#include "tests/gfx/alloc_count.h"
#include "tests/gfx/font_fixture.h"
#include "tests/gfx/gl_window.h"

namespace {

using gltest::GlyphCall;
using gltest::glyphCalls;

// Loading the glyphs needs the GL context; placing them does not touch GL.
// The strip is made once: 16-px cells for "ABCDE", whose glyphs are 3, 5, 1,
// 5 (an empty cell: 16 / 3) and 2 pixels wide.
class FontLayoutTest : public gltest::GlWindowTest {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        if (gltest::openWindow(error)) {
            std::vector<int32_t> widths = {3, 5, 1, 0, 2};
            font =
                new Font(gltest::writeStrip(gltest::stripPicture(16, gltest::cellsOfWidths(widths))).c_str(), "ABCDE");
        }
    }
    static void TearDownTestSuite()
    {
        delete font;
        font = nullptr;
    }
    void SetUp() override
    {
        GlWindowTest::SetUp();
        ASSERT_NE(font, nullptr);
        font->spacing = 1;
        font->setGlyphDrawer(gltest::recordGlyph);
        glyphCalls().clear();
    }

    // The glyphs' left edges for one drawText call, and checks that every
    // glyph shares the line's top edge `top`.
    std::vector<float> lefts(int32_t x, int32_t y, int flags, const char* text, float top)
    {
        glyphCalls().clear();
        font->drawText(x, y, flags, text, 1, 1, 1, 1);
        std::vector<float> result;
        for (const GlyphCall& call : glyphCalls()) {
            EXPECT_EQ(call.y, top);
            result.push_back(call.x);
        }
        return result;
    }

    static Font* font;
};

Font* FontLayoutTest::font = nullptr;

using Lefts = std::vector<float>;

TEST_F(FontLayoutTest, WidthAddsEachGlyphAndItsSpacing)
{
    struct Case {
        const char* text;
        int32_t spacing;
        int32_t width;
    } cases[] = {
        {"A", 1, 4},
        {"ABC", 1, 4 + 6 + 2},  // the spacing after the last glyph counts too
        {"D", 1, 6},            // an empty cell is a third of the side wide
        {"ABC", 0, 3 + 5 + 1},
        {"ABC", -1, 2 + 4 + 0},  // one pixel less per character
        {"CCC", -2, -3},         // a text can be narrower than nothing
        {"", 1, 0},
        {nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        font->spacing = c.spacing;
        EXPECT_EQ(font->textWidth(c.text), c.width) << (c.text ? c.text : "(null)") << " spacing " << c.spacing;
    }
}

TEST_F(FontLayoutTest, GlyphsFollowEachOtherByWidthAndSpacing)
{
    struct Case {
        const char* what;
        int32_t spacing;
        Lefts lefts;  // "ABC" drawn at x 100
    } cases[] = {
        {"one pixel apart", 1, {100, 104, 110}},
        {"touching", 0, {100, 103, 108}},
        {"overlapping by a pixel", -1, {100, 102, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        font->spacing = c.spacing;
        EXPECT_EQ(lefts(100, 50, 0, "ABC", 50), c.lefts);
    }
    font->spacing = 1;
    glyphCalls().clear();
    font->drawText(100, 50, 0, "ABC", 0.25f, 0.5f, 0.75f, 0.125f);
    ASSERT_EQ(glyphCalls().size(), 3u);
    const GlyphCall& b = glyphCalls()[1];
    EXPECT_EQ(b.glyph.width, 5);
    EXPECT_EQ(b.glyph.height, 16);
    EXPECT_EQ((std::vector<float>{b.r, b.g, b.b, b.a}), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.125f}));
}

TEST_F(FontLayoutTest, AlignmentFlagsMoveTheLineToItsAnchor)
{
    // "E" + 16 x "B" + "C": 3 + 16 * 6 + 2 = 101 pixels wide.
    const std::string wide = "E" + std::string(16, 'B') + "C";
    ASSERT_EQ(font->textWidth(wide.c_str()), 101);
    struct Case {
        const char* what;
        int flags;
        float firstLeft, top;  // "AB" (10 px) at (200, 100), or the 101-px text where noted
        const char* text;
    } cases[] = {
        {"no flags: left end and top", 0, 200, 100, "AB"},
        {"centre x, halving toward zero", TextCenterX, 195, 100, "AB"},
        {"centre x of a 101-px text: 50 to the left", TextCenterX, 150, 100, wide.c_str()},
        {"right end", TextRight, 190, 100, "AB"},
        {"centre x wins over right", TextCenterX | TextRight, 195, 100, "AB"},
        {"bottom: the glyphs end on y", TextBottom, 200, 84, "AB"},
        {"centre y: half the 16-px line above y", TextCenterY, 200, 92, "AB"},
        {"centre y wins over bottom", TextCenterY | TextBottom, 200, 92, "AB"},
        {"all four flags", TextCenterX | TextRight | TextCenterY | TextBottom, 195, 92, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lefts result = lefts(200, 100, c.flags, c.text, c.top);
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result.front(), c.firstLeft);
    }
}

TEST_F(FontLayoutTest, RightAlignedTextEndsOneSpacingLeftOfItsAnchor)
{
    glyphCalls().clear();
    font->drawText(300, 10, TextRight, "CAB", 1, 1, 1, 1);
    ASSERT_EQ(glyphCalls().size(), 3u);
    const GlyphCall& last = glyphCalls().back();
    EXPECT_EQ(last.x + static_cast<float>(last.glyph.width), 299.0f);
}

TEST_F(FontLayoutTest, NegativeWidthCentresTowardZero)
{
    // "CCC" with spacing -2 is -3 pixels wide: -3 / 2 is -1, so it starts one pixel right of x.
    font->spacing = -2;
    EXPECT_EQ(lefts(50, 20, TextCenterX, "CCC", 20), (Lefts{51, 50, 49}));
    EXPECT_EQ(lefts(50, 20, TextRight, "CCC", 20), (Lefts{53, 52, 51}));
}

TEST_F(FontLayoutTest, UnknownCharactersUseTheFirstGlyph)
{
    glyphCalls().clear();
    font->drawText(0, 0, 0, "AzB\x01\xFF", 1, 1, 1, 1);
    ASSERT_EQ(glyphCalls().size(), 5u);
    const Sprite& glyphA = glyphCalls()[0].glyph;
    for (size_t i : {1, 3, 4}) {
        EXPECT_EQ(glyphCalls()[i].glyph.texture, glyphA.texture) << "character " << i;
        EXPECT_EQ(glyphCalls()[i].glyph.width, 3) << "character " << i;
    }
    EXPECT_EQ(font->textWidth("z\x7F"), 8);
}

TEST_F(FontLayoutTest, NullAndEmptyTextsDrawNothing)
{
    font->drawText(10, 10, 0, nullptr, 1, 1, 1, 1);
    font->drawText(10, 10, TextCenterX | TextCenterY, "", 1, 1, 1, 1);
    EXPECT_TRUE(glyphCalls().empty());
}

void otherDrawer(const Sprite&, float, float, float, float, float, float) {}

TEST_F(FontLayoutTest, NullDrawerKeepsThePresentOne)
{
    font->setGlyphDrawer(nullptr);
    font->drawText(0, 0, 0, "AB", 1, 1, 1, 1);
    EXPECT_EQ(glyphCalls().size(), 2u);
    font->setGlyphDrawer(otherDrawer);
    font->drawText(0, 0, 0, "AB", 1, 1, 1, 1);
    EXPECT_EQ(glyphCalls().size(), 2u) << "a new drawer replaces the recorder";
}

size_t countedCalls = 0;
void countingDrawer(const Sprite&, float, float, float, float, float, float)
{
    ++countedCalls;
}

TEST_F(FontLayoutTest, MeasuringAndDrawingAllocateNothing)
{
    const char* text = "ABCDE ABCDE ABCDE ABCDE ABCDE ABCDE ABCD";  // 40 characters
    font->setGlyphDrawer(countingDrawer);
    countedCalls = 0;
    size_t before = gltest::allocationCount();
    int32_t width = font->textWidth(text);
    font->drawText(400, 300, TextCenterX | TextCenterY, text, 1, 1, 1, 1);
    EXPECT_EQ(gltest::allocationCount(), before);
    EXPECT_EQ(countedCalls, 40u);
    EXPECT_GT(width, 0);

    // The same with the real drawer in the 2D view. The first frame lets the
    // software renderer build its pipeline for this state (it allocates while
    // compiling); the frames after it are what the game draws every time.
    font->setGlyphDrawer(drawSprite);
    begin2D(gltest::windowWidth, gltest::windowHeight);
    font->drawText(400, 300, TextCenterX | TextCenterY, text, 1, 1, 1, 1);
    glFinish();
    before = gltest::allocationCount();
    font->drawText(400, 300, TextCenterX | TextCenterY, text, 1, 1, 1, 1);
    glFinish();
    size_t after = gltest::allocationCount();
    end2D();
    EXPECT_EQ(after, before);
}

}  // namespace
