// level_bench.cpp -- speed of loading a whole level: its JPEG picture into a texture, its PNG mask and the decoding
//
// The picture becomes an OpenGL texture, so this opens a real window (see
// bench/bench_window.h). Each shipped level is measured; the argument is its number.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/bench_window.h"
#include "gfx/sprite.h"
#include "track/level.h"

namespace {

bool inSourceFolder(benchmark::State& state)
{
    if (chdir(ZAMBRELLO_SOURCE_DIR) == 0)
        return true;
    state.SkipWithError("no source folder");
    return false;
}

// Level::load as the race screen calls it; loading again frees the previous
// picture's texture, so memory stays flat across iterations.
void BM_LoadLevel(benchmark::State& state)
{
    if (!benchWindowReady(state) || !inSourceFolder(state))
        return;
    Level level;
    for ([[maybe_unused]] auto _ : state) {
        level.load(static_cast<int>(state.range(0)));
        glFinish();
    }
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The picture alone: decoding the JPEG and uploading its 1024 x 1024 texture.
void BM_LoadLevelPicture(benchmark::State& state)
{
    if (!benchWindowReady(state) || !inSourceFolder(state))
        return;
    for ([[maybe_unused]] auto _ : state) {
        Sprite picture = loadSprite("data/level01image.jpg");
        glFinish();
        deleteTexture(&picture.texture);
    }
}
BENCHMARK(BM_LoadLevelPicture)->Unit(benchmark::kMillisecond);

}  // namespace
