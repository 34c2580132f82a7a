// vehicle_bench.cpp -- speed of the car's fixed step with its collision probe on a real level
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "track/level.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// Half a pixel per step, then full steering for good: a circle in the open
// part of level 1's right-hand bend, a new heading at every step.
const char* const circlingScript = "forward\nwait 250\nrelease\nwait 7000\nright\n";

// Level 1, read from the source tree, and its example script or the given one.
struct RealRace {
    explicit RealRace(const char* scriptText = nullptr)
    {
        if (chdir(ZAMBRELLO_SOURCE_DIR) != 0)
            return;
        level.loadMask(1, 800, 600);
        if (scriptText)
            parseScript(vehicle, scriptText);
        else
            loadScript(vehicle, "examples/level01.txt");
        restart();
    }
    void restart()
    {
        vehicle.reset(0, level.startX, level.startY, level.startHeading);
        runTimeMs = 0;
    }
    Level level;
    Vehicle vehicle;
    uint32_t runTimeMs = 0;
};

// One iteration is one step; the run starts over whenever it finishes.
void BM_VehicleStep(benchmark::State& state)
{
    RealRace race;
    for ([[maybe_unused]] auto _ : state) {
        race.runTimeMs += 10;
        race.vehicle.step(race.runTimeMs, race.level);
        if (race.vehicle.finished)
            race.restart();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehicleStep);

// A car that turns at every step, so its cosine and sine are new each time.
void BM_VehicleStepTurning(benchmark::State& state)
{
    RealRace race(circlingScript);
    for ([[maybe_unused]] auto _ : state) {
        race.runTimeMs += 10;
        race.vehicle.step(race.runTimeMs, race.level);
        if (race.runTimeMs == 600000)
            race.restart();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehicleStepTurning);

void BM_Probe(benchmark::State& state)
{
    RealRace race;
    for (int i = 0; i < 300; ++i)  // somewhere out on the track
        race.vehicle.step(race.runTimeMs += 10, race.level);
    for ([[maybe_unused]] auto _ : state) {
        race.level.probe(race.vehicle);
        benchmark::DoNotOptimize(race.vehicle.checkpointsPassed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Probe);

}  // namespace
