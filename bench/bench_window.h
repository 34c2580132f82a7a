// bench_window.h -- the OpenGL window of the benchmarks that upload textures or draw
#pragma once

#include <benchmark/benchmark.h>

// Opens the game's 800 x 600 OpenGL window on $DISPLAY once (an Xvfb server
// will do). False when it cannot be opened, with the benchmark skipped and the
// reason given.
bool benchWindowReady(benchmark::State& state);
