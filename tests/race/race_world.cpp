// race_world.cpp -- test fixtures for the race: a small game folder on disk and a glyph recorder
#include "tests/race/race_world.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <utility>

#include "gfx/font.h"
#include "tests/gfx/png_file.h"

namespace {

constexpr int windowWidth = 800;  // a level is as large as the window
constexpr int windowHeight = 600;
constexpr int stripCells = 101;  // the game's character set
// Colours are written as 0xRRGGBBAA, so black here is opaque.
constexpr uint32_t black = 0x000000FF;
constexpr uint32_t white = 0xFFFFFFFF;

void save(const gltest::Picture& picture, const std::string& path, bool withAlpha)
{
    // ADD_FAILURE marks the test as failed but lets it go on, so the remaining files are still
    // written.
    if (!gltest::writePng(path, picture, withAlpha))
        ADD_FAILURE() << "cannot write " << path;
}

// White ink on transparent black, one cell per character of the game's set;
// the space stays empty.
void writeFontStrip(const std::string& path, int cellPx)
{
    // The strip is one cell wide and 101 cells tall. With 16 px cells, cell 1's ink starts at (1,
    // 18) and is 8 px wide and 12 px tall.
    gltest::Picture strip(cellPx, cellPx * stripCells, 0);
    for (int cell = 1; cell < stripCells; ++cell)
        strip.fillRect(1, cell * cellPx + 2, fixtureGlyphWidth(cell, cellPx), cellPx - 4, white);
    save(strip, path, true);
}

void writeLevel(const std::string& dataFolder)
{
    // An opaque picture, as a JPEG decodes; the image loader goes by content, not by name.
    save(gltest::Picture(windowWidth, windowHeight, 0x285A28FF), dataFolder + "level01image.jpg", false);

    // Everything but the bands and the two pixels is black, and both bands span the full height,
    // so the car meets them at any y.
    gltest::Picture mask(windowWidth, windowHeight, black);
    mask.fillRect(150, 0, 6, windowHeight, 0x00FF00FF);   // checkpoint 1
    mask.fillRect(200, 0, 16, windowHeight, 0xFF0000FF);  // goal
    mask.set(90, 300, 0xFF00FFFF);                        // heading marker: the car faces away from it
    mask.set(100, 300, 0x0000FFFF);                       // start
    save(mask, dataFolder + "level01mask.png", false);
}

// The static record function installed on the font reaches its recorder through this pointer,
// which is why only one recorder can be installed at a time.
GlyphRecorder* activeRecorder = nullptr;

}  // namespace

int fixtureGlyphWidth(int cell, int cellPx)
{
    // With cellPx 16, widths are 1 + (7 × cell mod 14): cell 1 gives 8 and cell 2 gives 1. The
    // largest width, cellPx - 2, ends the ink inside the cell. cellPx must exceed 2, or the modulo
    // divides by zero.
    return 1 + (cell * 7) % (cellPx - 2);
}

RaceWorld::RaceWorld(int fontCellPx) : folder(gltest::makeTempDir())
{
    const std::string dataFolder = folder + "data/";
    // An empty folder name or a failed mkdir is only reported, so the writes that follow fail on
    // their own.
    if (folder.empty() || mkdir(dataFolder.c_str(), 0755) != 0)
        ADD_FAILURE() << "cannot make the folder " << dataFolder;
    fontPath = dataFolder + "font.png";
    writeFontStrip(fontPath, fontCellPx);
    save(gltest::Picture(16, 32, 0xC81E1EFF), dataFolder + "vehicle.png", true);
    writeLevel(dataFolder);
}

RaceWorld::~RaceWorld()
{
    // previousFolder is set only by enterFolder, so a world that was never entered changes no
    // directory here; remove_all is given an error_code so that it reports failure instead of
    // throwing.
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << previousFolder;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        ADD_FAILURE() << "cannot remove " << folder << ": " << error.message();
}

std::string RaceWorld::writeScript(const char* name, const char* text) const
{
    std::string path = folder + name;
    // Mode "wb" truncates an existing script, so a rewrite replaces its text entirely.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    fputs(text, file);
    fclose(file);
    return path;
}

void RaceWorld::enterFolder()
{
    char current[4096];
    // If getcwd fails, previousFolder stays empty and the destructor does not change directory
    // back; ASSERT_EQ returns from this function if chdir fails.
    if (getcwd(current, sizeof current))
        previousFolder = current;
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

bool GlyphCall::operator==(const GlyphCall& other) const
{
    return character == other.character && x == other.x && y == other.y && r == other.r && g == other.g && b == other.b
           && a == other.a;
}

std::ostream& operator<<(std::ostream& out, const GlyphCall& call)
{
    return out << "'" << call.character << "' at (" << call.x << ", " << call.y << ") colour (" << call.r << ", "
               << call.g << ", " << call.b << ", " << call.a << ")";
}

GlyphRecorder::GlyphRecorder(Font& font) : font(font)
{
    // The pointer must be set before the drawer is installed, because record dereferences it on
    // the first glyph drawn.
    activeRecorder = this;
    font.setGlyphDrawer(record);
    char text[2] = {0, 0};
    for (int character = 0x20; character < 0x7F; ++character) {
        text[0] = static_cast<char>(character);
        calls.clear();
        // Each printable character is drawn alone, and the texture of the last glyph drawn becomes
        // its texture; a character that draws nothing keeps the texture left from before.
        font.drawText(0, 0, 0, text, 1, 1, 1, 1);
        textureOfCharacter[character] = lastTexture;
    }
    std::vector<uint32_t> names(textureOfCharacter + 0x20, textureOfCharacter + 0x7F);
    std::sort(names.begin(), names.end());
    // After sorting, equal neighbours mean two characters share a texture, and a zero at the front
    // means some character got none.
    if (std::adjacent_find(names.begin(), names.end()) != names.end() || names.front() == 0)
        ADD_FAILURE() << "the font's glyphs do not have textures of their own";
    // The learning draws are cleared, so a recording starts empty.
    calls.clear();
}

GlyphRecorder::~GlyphRecorder()
{
    font.setGlyphDrawer(drawSprite);
    activeRecorder = nullptr;
}

void GlyphRecorder::record(const Sprite& glyph, float x, float y, float r, float g, float b, float a)
{
    activeRecorder->lastTexture = glyph.texture;
    activeRecorder->calls.push_back(GlyphCall{activeRecorder->characterOf(glyph.texture), x, y, r, g, b, a});
}

char GlyphRecorder::characterOf(uint32_t texture) const
{
    // This is a linear search over printable ASCII; a texture the constructor never saw reads as
    // '?'.
    for (int character = 0x20; character < 0x7F; ++character) {
        if (textureOfCharacter[character] == texture)
            return static_cast<char>(character);
    }
    return '?';
}

std::string charactersOf(const std::vector<GlyphCall>& calls)
{
    std::string text;
    for (const GlyphCall& call : calls)
        text += call.character;
    return text;
}

std::string whiteTextLeftToRight(const std::vector<GlyphCall>& calls)
{
    std::vector<GlyphCall> white;
    for (const GlyphCall& call : calls) {
        // Only exactly opaque white glyphs are kept; the stable sort by x keeps drawing order
        // among glyphs at the same x.
        if (call.r == 1 && call.g == 1 && call.b == 1 && call.a == 1)
            white.push_back(call);
    }
    std::stable_sort(white.begin(), white.end(), [](const GlyphCall& a, const GlyphCall& b) { return a.x < b.x; });
    return charactersOf(white);
}
