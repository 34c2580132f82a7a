// glyph_scan.h -- the cells of a font strip: their characters and the columns of ink in each
#pragma once

#include <cstdint>

struct SDL_Surface;

// The game's font strip in the working folder; the simulator's captions use it too.
constexpr const char* FontPath = "data/font.png";

// The 101 Latin-1 characters of the font strip, in cell order: ASCII 0x20 to
// 0x7E, then a-ring, a-diaeresis, o-diaeresis, A-ring, A-diaeresis, O-diaeresis.
extern const char defaultCharset[];

// Whole square cells in a strip `width` pixels wide and `height` tall (the
// rows below the last whole cell are ignored), and no more than the cells
// whose top row fits SDL_Rect's signed 16-bit y.
uint32_t stripCellCount(int32_t width, int32_t height);

// The columns of a cell that a glyph keeps.
struct GlyphCrop {
    int32_t left;
    int32_t width;
};

// Scans cell `cell` of the strip (the square of side strip->w whose top row is
// cell x side; the cell must lie within the strip) for ink: with an alpha
// channel any pixel that is not fully transparent, without one any pixel that
// is not black. The crop spans the ink; a cell without ink gives a blank a
// third of the side wide. Locks the surface while it reads.
GlyphCrop findGlyphCrop(SDL_Surface* strip, uint32_t cell);
