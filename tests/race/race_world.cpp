// race_world.cpp -- test fixtures for the race: a small game folder on disk and a glyph recorder
#include "tests/race/race_world.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "gfx/font.h"

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;
constexpr int stripCells = 101;  // the game's character set

SDL_Surface* newSurface(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
}

void fill(SDL_Surface* surface, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, r, g, b));
}

void save(SDL_Surface* surface, const std::string& path)
{
    if (SDL_SaveBMP(surface, path.c_str()) != 0)
        ADD_FAILURE() << "cannot write " << path << ": " << SDL_GetError();
    SDL_FreeSurface(surface);
}

// White ink on black, one cell per character of the game's set; the space stays empty.
void writeFontStrip(const std::string& path, int cellPx)
{
    SDL_Surface* strip = newSurface(cellPx, cellPx * stripCells);
    fill(strip, 0, 0, cellPx, cellPx * stripCells, 0, 0, 0);
    for (int cell = 1; cell < stripCells; ++cell) {
        fill(strip, 1, cell * cellPx + 2, fixtureGlyphWidth(cell, cellPx), cellPx - 4, 255, 255, 255);
    }
    save(strip, path);
}

void writeLevel(const std::string& dataFolder)
{
    SDL_Surface* picture = newSurface(windowWidth, windowHeight);
    fill(picture, 0, 0, windowWidth, windowHeight, 40, 90, 40);
    save(picture, dataFolder + "/level01image.jpg");

    SDL_Surface* mask = newSurface(windowWidth, windowHeight);
    fill(mask, 0, 0, windowWidth, windowHeight, 0, 0, 0);
    fill(mask, 150, 0, 6, windowHeight, 0, 255, 0);    // checkpoint 1
    fill(mask, 200, 0, 16, windowHeight, 255, 0, 0);   // goal
    fill(mask, 90, 300, 1, 1, 255, 0, 255);            // heading marker: the car faces away from it
    fill(mask, 100, 300, 1, 1, 0, 0, 255);             // start
    save(mask, dataFolder + "/level01mask.png");
}

void writeCarPicture(const std::string& path)
{
    SDL_Surface* car = newSurface(16, 32);
    fill(car, 0, 0, 16, 32, 200, 30, 30);
    save(car, path);
}

GlyphRecorder* activeRecorder = nullptr;

}  // namespace

int fixtureGlyphWidth(int cell, int cellPx)
{
    return 1 + (cell * 7) % (cellPx - 2);
}

RaceWorld::RaceWorld(int fontCellPx)
{
    char pattern[] = "/tmp/race_world_XXXXXX";
    folder = mkdtemp(pattern);
    const std::string dataFolder = folder + "/data";
    mkdir(dataFolder.c_str(), 0755);
    fontPath = dataFolder + "/font.png";
    writeFontStrip(fontPath, fontCellPx);
    writeCarPicture(dataFolder + "/vehicle.png");
    writeLevel(dataFolder);
}

RaceWorld::~RaceWorld()
{
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << previousFolder;
    const std::string command = "rm -rf '" + folder + "'";
    if (system(command.c_str()) != 0)
        ADD_FAILURE() << "cannot remove " << folder;
}

std::string RaceWorld::writeScript(const char* name, const char* text) const
{
    const std::string path = folder + "/" + name;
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
    if (getcwd(current, sizeof current))
        previousFolder = current;
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

void openTestWindow()
{
    static bool open = false;
    if (open)
        return;
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(windowWidth, windowHeight, 32, SDL_OPENGL), nullptr) << SDL_GetError();
    open = true;
}

bool GlyphCall::operator==(const GlyphCall& other) const
{
    return character == other.character && x == other.x && y == other.y && r == other.r && g == other.g &&
           b == other.b && a == other.a;
}

std::ostream& operator<<(std::ostream& out, const GlyphCall& call)
{
    return out << "'" << call.character << "' at (" << call.x << ", " << call.y << ") colour (" << call.r << ", "
               << call.g << ", " << call.b << ", " << call.a << ")";
}

GlyphRecorder::GlyphRecorder(Font& font)
    : font(font)
{
    activeRecorder = this;
    font.setGlyphDrawer(record);
    char text[2] = {0, 0};
    for (int character = 0x20; character < 0x7F; ++character) {
        text[0] = static_cast<char>(character);
        calls.clear();
        font.drawText(0, 0, 0, text, 1, 1, 1, 1);
        textureOfCharacter[character] = lastTexture;
    }
    std::vector<uint32_t> names(textureOfCharacter + 0x20, textureOfCharacter + 0x7F);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end() || names.front() == 0)
        ADD_FAILURE() << "the font's glyphs do not have textures of their own";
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
        if (call.r == 1 && call.g == 1 && call.b == 1 && call.a == 1)
            white.push_back(call);
    }
    std::stable_sort(white.begin(), white.end(), [](const GlyphCall& a, const GlyphCall& b) { return a.x < b.x; });
    return charactersOf(white);
}
