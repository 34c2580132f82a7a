// contest_json.h -- a contest's ranking as one JSON object, for programs that read the results
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "sim/level_targets.h"
#include "sim/ranking.h"

// {"level", "max_time_ms", "runs": [...]}, the runs in ranking order, each
// {"place", then the run as runSummaryJson gives it, with the level's
// targets}. A script without a run is {"place": null, "script", "level",
// "error": noRunMessage}, "Cannot open PATH" as the game says it; a run has
// no "error".
nlohmann::ordered_json contestJson(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                                   int levelNumber, uint32_t maxTimeMs,
                                   const std::optional<TargetTimes>& targets = std::nullopt);
