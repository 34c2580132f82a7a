// contest_run.cpp -- every entrant's script run on one level, on several threads at once
//
// Each worker takes the next script by an atomic index and owns the car it
// drives; the level is shared. Level::probe only reads the mask and the
// checkpoint count and calls back the car it is given, and what it calls
// (track/probe_samples.h, vehicle/heading_trig.h) keeps nothing between calls
// but tables made once at start-up, so concurrent runs cannot disturb one
// another. Each result goes into its own slot, so the output never depends
// on which thread ran what.
#include "sim/contest_run.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "vehicle/driving_script.h"

std::vector<ContestEntry> runContest(const std::vector<std::string>& scriptPaths, Level& level, uint32_t maxTimeMs,
                                     unsigned threads)
{
    std::vector<ContestEntry> entries(scriptPaths.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < entries.size(); i = next++) {
            ContestEntry& entry = entries[i];
            entry.scriptPath = scriptPaths[i];
            if (!readScriptFile(entry.scriptPath.c_str(), entry.scriptText))
                continue;
            entry.run = runScript(entry.scriptText, level, maxTimeMs, {}, SettledRun::Stop);
            entry.run->events = {};
        }
    };
    const size_t workerCount = std::clamp<size_t>(threads, 1, std::max<size_t>(entries.size(), 1));
    // The calling thread is one of the workers. A helper that cannot be
    // started (a limit on threads; the WebAssembly build has none) leaves its
    // share to the others.
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < workerCount)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return entries;
}

unsigned processorCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}
