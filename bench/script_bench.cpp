// script_bench.cpp -- speed of loading long driving scripts; the time should grow linearly
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// A script of `lines` lines mixing every command, comments and notes.
std::string writeScript(int lines)
{
    // The twelve entries cycle, so odd-numbered lines end in CRLF and even ones in LF, and both
    // line ends get parsed.
    static const char* const pattern[] = {
        "forward",    "wait 1500", "right  # the long bend",
        "wait 250ms", "straight",  "# lap two",
        "left",       "wait 40",   "brake",
        "reverse",    "release",   "wait 1000",
    };
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::string(pattern[i % 12]) + (i % 2 ? "\r\n" : "\n");
    // mkstemp replaces the trailing XXXXXX in place and opens the new file, so path then names the
    // file written.
    char path[] = "/tmp/zambrello_script_bench_XXXXXX";
    const int fd = mkstemp(path);
    // An empty string tells BM_LoadScript to skip the run.
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return "";
    close(fd);
    return path;
}

void BM_LoadScript(benchmark::State& state)
{
    const std::string path = writeScript(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    Vehicle vehicle;
    for ([[maybe_unused]] auto _ : state)
        loadScript(vehicle, path.c_str());
    remove(path.c_str());
    // Complexity(oN) fits the measured times against this line count.
    state.SetComplexityN(state.range(0));
    // Reported as script lines loaded per second, e.g. 10 iterations of 100000 lines count 1000000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScript)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
