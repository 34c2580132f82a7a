// font_fixture.h -- font strips written by the tests, and a glyph drawer that records its calls
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/font.h"
#include "tests/gfx/png_file.h"

namespace gltest {

// The ink of one cell: columns first..last of every row, or none when first < 0.
struct CellInk {
    int32_t first = -1;
    int32_t last = -1;
};

// A strip of square cells of side `side`, one per entry of `cells`, the ink in
// `inkColour` (0xRRGGBBAA) on transparent black.
inline Picture stripPicture(int32_t side, const std::vector<CellInk>& cells, uint32_t inkColour = 0xFFFFFFFF)
{
    Picture picture(side, side * static_cast<int32_t>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].first >= 0) {
            picture.fillRect(cells[i].first, static_cast<int32_t>(i) * side, cells[i].last - cells[i].first + 1, side,
                             inkColour);
        }
    }
    return picture;
}

// Ink columns giving each cell the glyph width in `widths` (0: an empty cell).
inline std::vector<CellInk> cellsOfWidths(const std::vector<int32_t>& widths)
{
    std::vector<CellInk> cells;
    cells.reserve(widths.size());
    for (int32_t width : widths)
        cells.push_back(width > 0 ? CellInk{0, width - 1} : CellInk{});
    return cells;
}

// One call of the glyph drawer.
struct GlyphCall {
    Sprite glyph;
    float x, y, r, g, b, a;
};

// The recording glyph drawer; Font takes a plain function, so the calls go to
// one list shared by the process.
inline std::vector<GlyphCall>& glyphCalls()
{
    static std::vector<GlyphCall> calls;
    return calls;
}

inline void recordGlyph(const Sprite& glyph, float x, float y, float r, float g, float b, float a)
{
    glyphCalls().push_back({glyph, x, y, r, g, b, a});
}

// Writes the picture into a fresh temporary folder and returns the file's path.
inline std::string writeStrip(const Picture& picture, bool withAlpha = true, const char* name = "font.png")
{
    std::string path = makeTempDir() + name;
    EXPECT_TRUE(writePng(path, picture, withAlpha)) << path;
    return path;
}

}  // namespace gltest
