// mask_bench.cpp -- speed of loading and decoding an 800 x 600 level mask
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <vector>

#include "track/level.h"
#include "track/mask.h"

namespace {

// The whole load: reading the PNG, the checks and the decoding of level 1.
void BM_LoadMask(benchmark::State& state)
{
    if (chdir(ZAMBRELLO_SOURCE_DIR) != 0) {
        state.SkipWithError("no source folder");
        return;
    }
    Level level;
    for ([[maybe_unused]] auto _ : state)
        level.loadMask(1, 800, 600);
}
BENCHMARK(BM_LoadMask)->Unit(benchmark::kMillisecond);

// The colour decoding alone, on a busy pattern of every class.
void BM_DecodeMask(benchmark::State& state)
{
    std::vector<uint8_t> rgb(size_t{800} * 600 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 37 + i / 2400);
    Level level;
    for ([[maybe_unused]] auto _ : state)
        decodeMask(level, 800, 600, rgb.data());
}
BENCHMARK(BM_DecodeMask)->Unit(benchmark::kMillisecond);

}  // namespace
