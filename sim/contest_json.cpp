// contest_json.cpp -- a contest's ranking as one JSON object, for programs that read the results
#include "sim/contest_json.h"

#include <nlohmann/json.hpp>

#include "sim/run_json.h"

// The result's keys are built in the order shown because ordered_json keeps insertion order, so a
// reader sees "level", "max_time_ms", then "runs".
nlohmann::ordered_json contestJson(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                                   int levelNumber, uint32_t maxTimeMs, const std::optional<TargetTimes>& targets)
{
    using Json = nlohmann::ordered_json;
    Json runs = Json::array();
    // Rows follow the standings' order, not the entries' order; each standing points back into
    // entries by its index.
    for (const Standing& standing : standings) {
        const ContestEntry& entry = entries[standing.entry];
        // "place" goes in first so that it stays the first key. The later update appends the run's
        // own keys after it. A standing without a place becomes null.
        Json run = {{"place", standing.place ? Json(*standing.place) : Json(nullptr)}};
        if (entry.run)
            run.update(runSummaryJson(*entry.run, entry.scriptPath, levelNumber, targets));
        else
            run.update({{"script", entry.scriptPath}, {"level", levelNumber}, {"error", noRunMessage(entry)}});
        runs.push_back(run);
    }
    return {{"level", levelNumber}, {"max_time_ms", maxTimeMs}, {"runs", runs}};
}
