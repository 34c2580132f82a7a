// font_test.cpp -- the shipped font strip: its cells, the ink of every glyph and the clock's fit
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/font.h"
#include "tests/data/shipped_content.h"
#include "tests/gfx/gl_window.h"

namespace {

const char fontPath[] = "data/font.png";
constexpr int32_t defaultCharsetSize = 101;

class ShippedFont : public gltest::GlWindowTest {};

TEST_F(ShippedFont, LoadsWithAtLeastOneSquareCellPerCharacter)
{
    const content::PixelImage strip = content::readImage(fontPath);
    EXPECT_TRUE(strip.hasAlpha) << "ink is marked by alpha";
    EXPECT_GE(strip.width, 16);
    EXPECT_LE(strip.width, 20);
    EXPECT_GE(strip.height / strip.width, defaultCharsetSize);

    Font font(fontPath, nullptr);
    EXPECT_EQ(font.lineHeight, strip.width);
    EXPECT_EQ(static_cast<int32_t>(strlen(defaultCharset)), defaultCharsetSize);
}

TEST_F(ShippedFont, EveryPrintableCharacterHasVisibleInkAndTheSpaceNone)
{
    const content::PixelImage strip = content::readImage(fontPath);
    const int32_t side = strip.width;
    for (int32_t cell = 0; cell < defaultCharsetSize; ++cell) {
        int32_t visible = 0, anyAlpha = 0;
        for (int32_t y = cell * side; y < (cell + 1) * side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                visible += strip.at(x, y).a >= 128 ? 1 : 0;
                anyAlpha += strip.at(x, y).a != 0 ? 1 : 0;
            }
        }
        const unsigned char code = static_cast<unsigned char>(defaultCharset[cell]);
        if (code == ' ') {
            EXPECT_EQ(anyAlpha, 0) << "the space must be empty to get its width of a third of a cell";
        } else {
            EXPECT_GE(visible, 2) << "cell " << cell << " (code " << int(code) << ")";
        }
    }
}

// The clock draws minutes, ":", seconds, "." and hundredths each centred on
// its own x, 15 px apart; its digits must neither collide nor jitter.
TEST_F(ShippedFont, ClockFieldsStayApartForEveryValue)
{
    Font font(fontPath, nullptr);
    const int32_t digitWidth = font.textWidth("0");
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_EQ(font.textWidth(std::string(1, digit).c_str()), digitWidth) << digit;

    int32_t fieldWidth = 0;
    for (int value = 0; value < 100; ++value) {
        const std::string field = std::to_string(value / 10) + std::to_string(value % 10);
        fieldWidth = std::max(fieldWidth, font.textWidth(field.c_str()));
    }
    struct Part {
        const char* name;
        int32_t centreX;
        int32_t width;
    } parts[] = {
        {"minutes", 708, fieldWidth},    {":", 723, font.textWidth(":")}, {"seconds", 738, fieldWidth},
        {".", 753, font.textWidth(".")}, {"hundredths", 768, fieldWidth},
    };
    int32_t previousRight = -1;
    for (const Part& part : parts) {
        // drawText's own placement: left = x - width / 2, and the last glyph
        // ends `spacing` before left + width.
        const int32_t left = part.centreX - part.width / 2;
        const int32_t right = left + part.width - font.spacing - 1;
        EXPECT_GT(left, previousRight + 1) << part.name << " touches the part before it";
        previousRight = right;
    }
    // The shadow is drawn 2 px right of the last part.
    EXPECT_LT(previousRight + 2, gltest::windowWidth);
}

}  // namespace
