// level_targets.h -- a level's target times (bronze, silver, gold, the record) and the one a run reached
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/script_run.h"

// A finish time at or under a target reaches it; bronze > silver > gold >
// record > 0. The record is the best lap known, found by a search: a run
// at its time equals it, a faster one beats it. A targets file may have
// none (0 here), as a player's own may.
struct TargetTimes {
    uint32_t bronzeMs;
    uint32_t silverMs;
    uint32_t goldMs;
    uint32_t recordMs = 0;
};

enum class Medal { Bronze, Silver, Gold, Record };

// The shipped levels' target times, beside their pictures. Only the
// simulator reads it; a player's own data folder without it has none.
constexpr const char* TargetsPath = "data/targets.json";
// The shipped file is about 2 KiB.
constexpr size_t largestTargetsFileBytes = size_t{1} << 20;

// Level `levelNumber`'s entry in the text of a targets file, written by
// tools/content/make_targets.py:
//   {"levels": {"1": {"bronze_ms": 6680, "silver_ms": 6110, "gold_ms": 5530, "record_ms": 5300}, ...}}
// with "record_ms" optional. None for a level the file does not list. Text
// that is not JSON of that form, or an entry whose times are not whole
// numbers of ms with bronze > silver > gold (> record) > 0, gives none as
// well, and says what is wrong in `problem` (empty otherwise). Other levels'
// entries are not looked at.
std::optional<TargetTimes> parseLevelTargets(const std::string& text, int levelNumber, std::string& problem);

// The level's target times from TargetsPath in the working folder. A missing
// file gives none, silently; a file that cannot be read (also: not a regular
// file, larger than largestTargetsFileBytes) or is damaged gives none too,
// with "data/targets.json: warning: PROBLEM; no target times" on stderr, so
// that the run goes on without them.
std::optional<TargetTimes> loadLevelTargets(int levelNumber);

// The best target the run reached; none for a run that did not finish or
// finished after the bronze time.
std::optional<Medal> targetReached(const RunResult& result, const TargetTimes& targets);

// "gold", "silver", "bronze", "record".
const char* medalName(Medal medal);

// For a finished run on a level with targets, the target it reached and
// the next one to beat, with a newline:
//   Target reached: none; next to beat: bronze 00:06.68
//   Target reached: silver (00:06.11); next to beat: gold 00:05.53
//   Target reached: gold (00:05.53); next to beat: the record 00:05.30
//   Target reached: the record (00:05.30), equalled
//   Target reached: the record (00:05.30), beaten by 0.12 s: a new record, share your script!
// (gold has no next one on a level without a record). Empty for a level
// without targets or a run that did not finish.
std::string targetLine(const RunResult& result, const std::optional<TargetTimes>& targets);
