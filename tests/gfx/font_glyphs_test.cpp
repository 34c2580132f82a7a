// font_glyphs_test.cpp -- cutting the font strip into glyphs: ink rules, widths, cells, textures, failures
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "gfx/font.h"
#include "tests/gfx/font_fixture.h"
#include "tests/gfx/gl_window.h"

namespace {

using gltest::CellInk;
using gltest::glyphCalls;
using gltest::Picture;
using gltest::Rgba;

class FontGlyphsTest : public gltest::GlWindowTest {
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        glyphCalls().clear();
    }

    // The glyph that the font draws for each character of `text`.
    std::vector<Sprite> glyphsOf(Font& font, const char* text)
    {
        glyphCalls().clear();
        font.setGlyphDrawer(gltest::recordGlyph);
        font.drawText(0, 0, 0, text, 1, 1, 1, 1);
        std::vector<Sprite> glyphs;
        for (const gltest::GlyphCall& call : glyphCalls())
            glyphs.push_back(call.glyph);
        return glyphs;
    }
};

TEST_F(FontGlyphsTest, GlyphWidthIsTheInkSpanOrAThirdOfTheSideForAnEmptyCell)
{
    struct Cell {
        const char* what;
        std::vector<std::pair<int32_t, uint32_t>> ink;  // column, colour 0xRRGGBBAA; whole column
        int32_t alphaStripWidth, opaqueStripWidth;
    } cells[] = {
        {"no ink: a third of the side", {}, 5, 5},
        {"ink in one column", {{7, 0xFFFFFFFF}}, 1, 1},
        {"ink at both ends of a span, nothing between", {{2, 0xFFFFFFFF}, {9, 0xFFFFFFFF}}, 8, 8},
        {"ink in the first and the last column", {{0, 0xFF0000FF}, {15, 0x00FF00FF}}, 16, 16},
        // With an alpha channel, alpha decides; without it, any colour but black is ink.
        {"opaque black", {{4, 0x000000FF}, {6, 0x000000FF}}, 3, 5},
        {"colour under zero alpha", {{3, 0xFFFFFF00}}, 5, 1},
        {"faint alpha on black", {{10, 0x00000001}}, 1, 5},
        {"darkest red", {{12, 0x010000FF}}, 1, 1},
    };
    const int32_t side = 16;
    Picture strip(side, side * static_cast<int32_t>(std::size(cells)));
    for (size_t i = 0; i < std::size(cells); ++i) {
        for (auto [column, colour] : cells[i].ink)
            strip.fillRect(column, static_cast<int32_t>(i) * side, 1, side, colour);
    }
    const char charset[] = "abcdefgh";
    ASSERT_EQ(std::size(cells), sizeof charset - 1);

    for (bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "strip with alpha" : "opaque strip");
        Font font(gltest::writeStrip(strip, withAlpha).c_str(), charset);
        EXPECT_EQ(font.lineHeight, side);
        std::vector<Sprite> glyphs = glyphsOf(font, charset);
        ASSERT_EQ(glyphs.size(), std::size(cells));
        for (size_t i = 0; i < std::size(cells); ++i) {
            SCOPED_TRACE(cells[i].what);
            EXPECT_EQ(glyphs[i].width, withAlpha ? cells[i].alphaStripWidth : cells[i].opaqueStripWidth);
            EXPECT_EQ(glyphs[i].height, side);
        }
    }
}

TEST_F(FontGlyphsTest, EmptyCellIsAThirdOfTheSideRoundedDown)
{
    struct Case {
        int32_t side, width;
    } cases[] = {{16, 5}, {18, 6}, {3, 1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        Font font(gltest::writeStrip(Picture(c.side, c.side)).c_str(), "x");
        EXPECT_EQ(font.lineHeight, c.side);
        EXPECT_EQ(font.textWidth("x"), c.width + 1);
    }
}

TEST_F(FontGlyphsTest, GlyphTextureHoldsTheCroppedColumnsOfItsCell)
{
    // Cell 1 of a 16-px strip: ink in columns 4 (red) and 6 (green); column 5 black.
    Picture strip(16, 32);
    strip.fillRect(2, 0, 3, 16, 0xFFFFFFFF);
    strip.fillRect(4, 16, 1, 16, 0xFF0000FF);
    strip.fillRect(6, 16, 1, 16, 0x00FF00FF);
    struct Case {
        bool withAlpha;
        Rgba middle;  // the black column between the two inks
    } cases[] = {
        {true, {0, 0, 0, 0}},     // transparent in the strip, transparent in the glyph
        {false, {0, 0, 0, 255}},  // an opaque strip's black travels with the glyph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withAlpha ? "strip with alpha" : "opaque strip");
        Font font(gltest::writeStrip(strip, c.withAlpha).c_str(), "ab");
        Sprite glyph = glyphsOf(font, "b").at(0);
        ASSERT_EQ(glyph.width, 3);
        EXPECT_EQ(glyph.texRight, 3.0f / 4.0f);
        EXPECT_EQ(glyph.texBottom, 1.0f);
        gltest::TextureImage image = gltest::readTexture(glyph.texture);
        ASSERT_EQ(image.width, 4);
        ASSERT_EQ(image.height, 16);
        for (int32_t y = 0; y < 16; ++y) {
            EXPECT_EQ(image.at(0, y), (Rgba{255, 0, 0, 255})) << "row " << y;
            EXPECT_EQ(image.at(1, y), c.middle) << "row " << y;
            EXPECT_EQ(image.at(2, y), (Rgba{0, 255, 0, 255})) << "row " << y;
            EXPECT_EQ(image.at(3, y), (Rgba{0, 0, 0, 0})) << "padding, row " << y;
        }
        // An empty cell's glyph: its first s / 3 columns, transparent in a strip
        // with alpha, opaque black in one without.
        Font blank(gltest::writeStrip(Picture(16, 16), c.withAlpha).c_str(), "a");
        gltest::TextureImage blankImage = gltest::readTexture(glyphsOf(blank, "a").at(0).texture);
        ASSERT_EQ(blankImage.width, 8);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                Rgba expected = x < 5 ? c.middle : Rgba{0, 0, 0, 0};
                ASSERT_EQ(blankImage.at(x, y), expected) << "texel " << x << "," << y;
            }
        }
    }
}

TEST_F(FontGlyphsTest, StripHoldsAsManyCellsAsWholeSquaresFit)
{
    // 16 x 1000: 62 cells of 16 rows, the last 8 rows ignored. Cell i has ink
    // i % 15 + 1 columns wide, so each glyph shows which cell it came from.
    const int32_t side = 16;
    Picture strip(side, 1000);
    for (int32_t i = 0; i < 62; ++i)
        strip.fillRect(0, i * side, i % 15 + 1, side, 0xFFFFFFFF);
    strip.fillRect(0, 992, side, 8, 0xFFFFFFFF);  // rows of an incomplete cell
    std::string charset;
    for (int c = 0; c < 70; ++c)
        charset.push_back(static_cast<char>('0' + c));  // '0' .. 'u'
    Font font(gltest::writeStrip(strip).c_str(), charset.c_str());
    font.spacing = 0;

    EXPECT_EQ(font.textWidth(charset.substr(61, 1).c_str()), 61 % 15 + 1) << "cell 61 is the last";
    // Characters past the strip's cells measure and draw as glyph 0.
    for (int c = 62; c < 70; ++c)
        EXPECT_EQ(font.textWidth(charset.substr(c, 1).c_str()), 1) << "character " << c;
    Sprite glyphZero = glyphsOf(font, "0").at(0);
    std::vector<Sprite> glyphs = glyphsOf(font, charset.substr(60).c_str());
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_EQ(glyphs[1].width, 61 % 15 + 1);
    for (size_t i = 2; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].texture, glyphZero.texture);
        EXPECT_EQ(glyphs[i].width, glyphZero.width);
    }
}

TEST_F(FontGlyphsTest, DefaultCharsetPutsLatin1LettersAfterTheTilde)
{
    EXPECT_EQ(std::string(defaultCharset).size(), 101u);
    // Cell i is i % 16 + 1 columns wide; one glyph per cell of the set.
    std::vector<int32_t> widths(101);
    for (int32_t i = 0; i < 101; ++i)
        widths[i] = i % 16 + 1;
    Font font(gltest::writeStrip(gltest::stripPicture(16, gltest::cellsOfWidths(widths))).c_str(), nullptr);
    font.spacing = 0;
    struct Case {
        const char* text;
        int32_t cell;
    } cases[] =
        {
            {" ", 0},      {"!", 1},     {"A", 33},    {"a", 65},    {"~", 94},
            {"\xE5", 95},  {"\xE4", 96}, {"\xF6", 97}, {"\xC5", 98}, {"\xC4", 99},
            {"\xD6", 100}, {"\x7F", 0},  {"\x01", 0},  {"\xFF", 0},  {"\xE9", 0},  // not in the set: the space's glyph
        };
    for (const Case& c : cases)
        EXPECT_EQ(font.textWidth(c.text), c.cell % 16 + 1) << "code " << int(uint8_t(c.text[0]));
}

TEST_F(FontGlyphsTest, CharacterListedTwiceUsesItsFirstCell)
{
    Font font(gltest::writeStrip(gltest::stripPicture(16, gltest::cellsOfWidths({2, 4, 6, 8}))).c_str(), "abac");
    font.spacing = 0;
    EXPECT_EQ(font.textWidth("a"), 2);
    EXPECT_EQ(font.textWidth("b"), 4);
    EXPECT_EQ(font.textWidth("c"), 8);
}

TEST_F(FontGlyphsTest, CharactersPastThe256thOfALongSetDrawAsGlyphZero)
{
    // Glyph indices are 8 bits: a character first listed at position 300 has no cell of its own.
    std::string charset(300, 'a');
    charset += "b";
    std::vector<int32_t> widths(301, 1);
    widths[300] = 5;
    widths[300 - 256] = 3;  // where an index cut to 8 bits would land
    Font font(gltest::writeStrip(gltest::stripPicture(8, gltest::cellsOfWidths(widths))).c_str(), charset.c_str());
    font.spacing = 0;
    EXPECT_EQ(font.textWidth("b"), 1);
    EXPECT_EQ(font.textWidth("a"), 1);
}

TEST_F(FontGlyphsTest, StripPathMayBeLongerThan256Characters)
{
    std::string folder = gltest::makeTempDir();
    for (char name : {'a', 'b', 'c'}) {
        folder += std::string(120, name) + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    }
    std::string path = folder + "font.png";
    ASSERT_GT(path.size(), 360u);
    ASSERT_TRUE(gltest::writePng(path, gltest::stripPicture(16, gltest::cellsOfWidths({4})), true));
    Font font(path.c_str(), "a");
    EXPECT_EQ(font.textWidth("a"), 5);
}

TEST_F(FontGlyphsTest, DestroyedFontDeletesItsGlyphTextures)
{
    auto font = std::make_unique<Font>(
        gltest::writeStrip(gltest::stripPicture(16, gltest::cellsOfWidths({3, 0, 5}))).c_str(), "abc");
    std::vector<Sprite> glyphs = glyphsOf(*font, "abc");
    ASSERT_EQ(glyphs.size(), 3u);
    for (const Sprite& glyph : glyphs)
        ASSERT_TRUE(glIsTexture(glyph.texture)) << glyph.texture;
    font.reset();
    for (const Sprite& glyph : glyphs)
        EXPECT_FALSE(glIsTexture(glyph.texture)) << glyph.texture;
}

TEST_F(FontGlyphsTest, DefaultDrawerPutsTheGlyphsOnTheScreen)
{
    // "a": ink columns 1..3, "b": a single column; red ink on transparent black.
    Font font(gltest::writeStrip(gltest::stripPicture(8, gltest::cellsOfWidths({3, 1}), 0xFF0000FF)).c_str(), "ab");
    begin2D(gltest::windowWidth, gltest::windowHeight);
    font.drawText(100, 40, 0, "ab", 1, 1, 1, 1);
    end2D();
    std::vector<Rgba> row = gltest::readRect(99, 43, 7, 1);
    Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    // Glyph a at 100..102, one pixel of spacing, glyph b at 104.
    std::vector<Rgba> expected = {black, red, red, red, black, red, black};
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_TRUE(gltest::nearRgb(row[i], expected[i])) << "x " << 99 + i << ": " << row[i];
    EXPECT_TRUE(gltest::nearRgb(gltest::readPixel(101, 39), black)) << "nothing above the line";
    EXPECT_TRUE(gltest::nearRgb(gltest::readPixel(101, 47), red)) << "the line is 8 pixels high";
    EXPECT_TRUE(gltest::nearRgb(gltest::readPixel(101, 48), black)) << "nothing below the line";
}

TEST(FontFailure, ShowsItsMessageAndExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    EXPECT_EXIT(Font("data/no_such_font.png", nullptr), ::testing::ExitedWithCode(1),
                "^Error: Cannot load font image: data/no_such_font\\.png\n$");
    // Shorter than it is wide: not one whole cell.
    EXPECT_EXIT(Font(gltest::writeStrip(Picture(16, 15, 0xFFFFFFFF)).c_str(), nullptr), ::testing::ExitedWithCode(1),
                "^Error: No characters in font\n$");
    EXPECT_EXIT(Font(gltest::writeStrip(Picture(16, 16, 0xFFFFFFFF)).c_str(), ""), ::testing::ExitedWithCode(1),
                "^Error: No characters in font\n$");
}

}  // namespace
