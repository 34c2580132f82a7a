// run_json.h -- a run as one JSON object, for programs that read the simulator's results
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "sim/level_targets.h"
#include "sim/script_run.h"

// {"script", "level", "finished", "time_ms" (the finish time, null when not
// finished), "checkpoints" (passed), "checkpoint_count", "splits_ms",
// "wall_stops", "targets" (the level's {"bronze_ms", "silver_ms", "gold_ms",
// "record_ms"}, the record null for a level without one, the whole null for
// a level without targets), "target_reached" ("record", "gold", "silver",
// "bronze", or null for none), "errors": [{"line", "message"}], "events": [{"time_ms", "line"
// (null before any command ran), "kind" ("checkpoint", "wall" or "finish"),
// "x", "y", "speed"}]}. A checkpoint event also holds its "checkpoint" number,
// a wall event the "stops" of its series, the time of the last, "until_ms",
// and the "side" of the car that met the wall ("ahead-left", sim/wall_side.h).
// Keys keep this order. Positions are rounded to 0.01 px, speeds to 0.001 px per step.
nlohmann::ordered_json runJson(const RunResult& result, const std::string& scriptPath, int levelNumber,
                               const std::optional<TargetTimes>& targets = std::nullopt);

// The same without "events": what a ranking shows of each run.
nlohmann::ordered_json runSummaryJson(const RunResult& result, const std::string& scriptPath, int levelNumber,
                                      const std::optional<TargetTimes>& targets = std::nullopt);

// The JSON as text, indented by 2, with a newline at the end. A script's
// bytes (its path, a line in a message) need not be UTF-8, JSON text must be:
// bad bytes become U+FFFD.
std::string jsonText(const nlohmann::ordered_json& json);
