// race_world.h -- test fixtures for the race: a small game folder on disk and a glyph recorder
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/sprite.h"

// A working folder holding data/ with a font strip, a car picture and level 1,
// all written by the test. Level 1 is the 800 x 600 window: the car starts at
// (100, 300) facing right, checkpoint 1 is a band at x 150..155 and the goal a
// band at x 200..215, so "forward" alone reaches checkpoint and goal in about
// a second.
struct RaceWorld {
    // Builds the folder under the test temporary directory, with a font of
    // `fontCellPx` square cells.
    explicit RaceWorld(int fontCellPx = 16);
    ~RaceWorld();
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    // Writes a script file into the folder and returns its path.
    std::string writeScript(const char* name, const char* text) const;
    // Makes the folder the working directory until the world is destroyed.
    void enterFolder();

    std::string folder;  // ends with "/"
    std::string fontPath;

private:
    std::string previousFolder;
};

// Ink width in pixels of the glyph in cell `cell` of RaceWorld's font strip (the
// space, cell 0, has no ink). Widths differ from cell to cell, so a text's
// alignment shows in its glyph positions.
int fixtureGlyphWidth(int cell, int cellPx);

// One call of the font's glyph drawer, with the character decoded from the glyph's texture.
struct GlyphCall {
    char character;
    float x, y;
    float r, g, b, a;
    bool operator==(const GlyphCall& other) const;
};
std::ostream& operator<<(std::ostream& out, const GlyphCall& call);

class Font;

// Records what a font draws, glyph by glyph. Install it on a font, run the
// drawing code, read `calls`. Only one recorder is installed at a time.
class GlyphRecorder {
public:
    // Learns which texture belongs to which printable ASCII character of `font`.
    explicit GlyphRecorder(Font& font);
    // Gives the font its own drawer back.
    ~GlyphRecorder();
    void clear() { calls.clear(); }

    std::vector<GlyphCall> calls;

private:
    static void record(const Sprite& glyph, float x, float y, float r, float g, float b, float a);
    char characterOf(uint32_t texture) const;

    Font& font;
    uint32_t textureOfCharacter[128] = {};
    uint32_t lastTexture = 0;
};

// The characters of a recording, in drawing order.
std::string charactersOf(const std::vector<GlyphCall>& calls);

// The white glyphs of a recording, left to right, as one string: what the clock reads.
std::string whiteTextLeftToRight(const std::vector<GlyphCall>& calls);
