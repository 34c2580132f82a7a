// contest_run.cpp -- every entrant's script run on one level, on several threads at once
//
// Each worker takes the next script by an atomic index and owns the car it
// drives; the level is shared. Level::probe only reads the mask and the
// checkpoint count and calls back the car it is given, and what it calls
// (track/probe_samples.h, vehicle/heading_trig.h) keeps nothing between calls
// but tables made once at start-up, so concurrent runs cannot disturb one
// another. Each result goes into its own slot, so the output never depends
// on which thread ran what. The calling thread is one of the workers, so a
// contest runs even when no other thread can be started.
#include "sim/contest_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "vehicle/driving_script.h"

namespace {

// The script texts of the best runs so far, at most `count`: the ranking's
// order is total, so the best `count` at the end are the same whichever
// thread finished first.
class BestTexts {
public:
    BestTexts(std::vector<ContestEntry>& entries, size_t count) : entries(entries), count(count)
    {
        best.reserve(count + 1);
    }
    // Entry `index` has its run: it keeps `text` while it is among the best.
    void offer(size_t index, std::string& text)
    {
        if (count == 0)
            return;
        const std::lock_guard<std::mutex> lock(mutex);
        const auto place = std::lower_bound(best.begin(), best.end(), index,
                                            [this](size_t a, size_t b) { return entryListedBefore(entries, a, b); });
        if (place == best.end() && best.size() == count)
            return;
        best.insert(place, index);
        entries[index].scriptText.swap(text);
        if (best.size() > count) {
            std::string().swap(entries[best.back()].scriptText);
            best.pop_back();
        }
    }

private:
    std::vector<ContestEntry>& entries;
    const size_t count;
    std::mutex mutex;
    std::vector<size_t> best;  // in ranking order
};

// Reads and runs one entrant's script into its entry.
void runEntry(ContestEntry& entry, size_t index, BestTexts& bestTexts, Level& level, uint32_t maxTimeMs)
{
    try {
        std::string text;
        if (!readScriptFile(entry.scriptPath.c_str(), text, entry.noRunReason))
            return;
        entry.run = runScript(text, level, maxTimeMs, {}, SettledRun::EndWhenPinned);
        entry.run->events = {};
        bestTexts.offer(index, text);
    } catch (const std::bad_alloc&) {
        entry.run.reset();
        entry.runFailed = true;
        entry.noRunReason = "out of memory";
    } catch (const std::exception& error) {
        entry.run.reset();
        entry.runFailed = true;
        entry.noRunReason = error.what();
    } catch (...) {
        entry.run.reset();
        entry.runFailed = true;
        entry.noRunReason = "an unknown error";
    }
}

}  // namespace

std::vector<ContestEntry> runContest(const std::vector<std::string>& scriptPaths, Level& level, uint32_t maxTimeMs,
                                     unsigned threads, size_t keptTexts)
{
    std::vector<ContestEntry> entries(scriptPaths.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].scriptPath = scriptPaths[i];
    BestTexts bestTexts(entries, keptTexts);
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < entries.size(); i = next++)
            runEntry(entries[i], i, bestTexts, level, maxTimeMs);
    };
    const size_t workerCount = std::clamp<size_t>(threads, 1, std::max<size_t>(entries.size(), 1));
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(workerCount - 1);
        while (helpers.size() + 1 < workerCount)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had (ulimit -u, say): those started and this one share the work.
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
