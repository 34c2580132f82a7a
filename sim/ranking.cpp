// ranking.cpp -- the order of a contest's entrants and the places they share
#include "sim/ranking.h"

#include <algorithm>
#include <tuple>

bool ranksBefore(const RunResult& a, const RunResult& b)
{
    // Any finished run ranks before any unfinished one.
    if (a.finished != b.finished)
        return a.finished;
    if (a.finished)
        return a.finishTimeMs < b.finishTimeMs;
    // Among unfinished runs, more checkpoints passed ranks first.
    if (a.checkpointsPassed != b.checkpointsPassed)
        return a.checkpointsPassed > b.checkpointsPassed;
    // With no checkpoint passed there is no time to tell them apart.
    return !a.splitsMs.empty() && !b.splitsMs.empty() && a.splitsMs.back() < b.splitsMs.back();
}

std::string noRunMessage(const ContestEntry& entry)
{
    if (entry.runFailed)
        return "Cannot run " + entry.scriptPath + " (" + entry.noRunReason + ")";
    return cannotOpenMessage(entry.scriptPath, entry.noRunReason);
}

bool entryListedBefore(const std::vector<ContestEntry>& entries, size_t a, size_t b)
{
    const ContestEntry& first = entries[a];
    const ContestEntry& second = entries[b];
    if (first.run.has_value() != second.run.has_value())
        return first.run.has_value();
    // Both entries have runs here. When neither ranks before the other, the results are equal and
    // the order falls to path, then index.
    if (first.run && ranksBefore(*first.run, *second.run))
        return true;
    if (first.run && ranksBefore(*second.run, *first.run))
        return false;
    // The index as the last key makes the order total: a script given twice keeps its command-line
    // order.
    return std::tie(first.scriptPath, a) < std::tie(second.scriptPath, b);
}

std::vector<Standing> rankEntries(const std::vector<ContestEntry>& entries)
{
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted rather than the entries themselves, so each Standing points back into the
    // unchanged entries.
    std::sort(order.begin(), order.end(), [&entries](size_t a, size_t b) { return entryListedBefore(entries, a, b); });

    std::vector<Standing> standings;
    for (size_t i = 0; i < order.size(); ++i) {
        const ContestEntry& entry = entries[order[i]];
        std::optional<uint32_t> place;
        if (entry.run) {
            // The previous entry has a run, because runs sort first. If it does not rank strictly
            // before this one, the place is shared. For times 10, 12, 12 and 15 the places are 1,
            // 2, 2 and 4, since the fourth takes i + 1.
            const bool sharesPlace = i > 0 && !ranksBefore(*entries[order[i - 1]].run, *entry.run);
            place = sharesPlace ? standings.back().place : static_cast<uint32_t>(i + 1);
        }
        standings.push_back({order[i], place});
    }
    return standings;
}
