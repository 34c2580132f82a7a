// font_bench.cpp -- speed of building the font from its strip and of measuring and drawing a line of text
//
// The font needs an OpenGL context for its glyph textures, so these open a
// real SDL window on $DISPLAY (Xvfb will do) and skip, saying so, without one.
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "gfx/font.h"
#include "gfx/sprite.h"

namespace {

// The game's own strip: 101 cells of 18 pixels.
const std::string fontPath = std::string(ZAMBRELLO_SOURCE_DIR) + "/data/font.png";

constexpr char fortyCharacters[] = "Level 01 - examples/level01.txt: Finish!";
static_assert(sizeof fortyCharacters - 1 == 40, "a line of forty characters");

bool windowReady(benchmark::State& state)
{
    if (access(fontPath.c_str(), R_OK) != 0) {
        state.SkipWithError(("no font strip at " + fontPath).c_str());
        return false;
    }
    return benchWindowReady(state);
}

// Loading the strip, scanning 101 cells for ink and uploading 101 glyph textures.
void BM_FontBuild(benchmark::State& state)
{
    if (!windowReady(state))
        return;
    for ([[maybe_unused]] auto _ : state) {
        auto font = std::make_unique<Font>(fontPath.c_str(), nullptr);
        benchmark::DoNotOptimize(font->lineHeight);
        state.PauseTiming();
        font.reset();  // deleting the textures is not part of the build
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FontBuild)->Unit(benchmark::kMillisecond);

void BM_TextWidth40(benchmark::State& state)
{
    if (!windowReady(state))
        return;
    Font font(fontPath.c_str(), nullptr);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(font.textWidth(fortyCharacters));
}
BENCHMARK(BM_TextWidth40);

void skipGlyph(const Sprite&, float x, float, float, float, float, float)
{
    benchmark::DoNotOptimize(x);
}

// The font's own share of drawing: alignment, lookups and pen moves.
void BM_LayOutText40(benchmark::State& state)
{
    if (!windowReady(state))
        return;
    Font font(fontPath.c_str(), nullptr);
    font.setGlyphDrawer(skipGlyph);
    for ([[maybe_unused]] auto _ : state)
        font.drawText(400, 300, TextCenterX | TextCenterY, fortyCharacters, 1, 1, 1, 1);
}
BENCHMARK(BM_LayOutText40);

// A whole frame's worth of one text: the 2D view, 40 glyph quads, and the
// software renderer finishing them.
void BM_DrawText40(benchmark::State& state)
{
    if (!windowReady(state))
        return;
    Font font(fontPath.c_str(), nullptr);
    for ([[maybe_unused]] auto _ : state) {
        begin2D(800, 600);
        font.drawText(400, 300, TextCenterX | TextCenterY, fortyCharacters, 1, 1, 1, 1);
        end2D();
        glFinish();
    }
}
BENCHMARK(BM_DrawText40)->Unit(benchmark::kMicrosecond);

}  // namespace
