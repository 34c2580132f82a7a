// ranking.h -- the order of a contest's entrants and the places they share
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/script_run.h"

// One entrant: the script's path as given and its run on the level. Without
// a run, either the script could not be read (runFailed false: a missing
// file, a refused one) or reading or running it failed (runFailed true: out
// of memory, say), and noRunReason says why when that is known.
struct ContestEntry {
    std::string scriptPath;
    std::optional<RunResult> run;
    bool runFailed = false;
    std::string noRunReason;
    // The script's text, kept only by the runs the contest's picture may show
    // (sim/contest_run.h): a ranking of large scripts keeps no others.
    std::string scriptText;
};

// For an entry without a run, the message that says why: "Cannot open PATH",
// "Cannot open PATH (REASON)" as the game says it, or "Cannot run PATH (REASON)".
std::string noRunMessage(const ContestEntry& entry);

// An entry in the ranking and its place, counted from 1; no place for a
// script without a run.
struct Standing {
    size_t entry;  // index into the entries
    std::optional<uint32_t> place;
};

// Whether run `a` ranks before run `b`: finished runs by time; then
// unfinished runs by checkpoints passed (more first), then by the time of
// their last checkpoint (earlier first). Neither before the other means an
// equal result.
bool ranksBefore(const RunResult& a, const RunResult& b);

// Whether entries[a] comes before entries[b] in the ranking: runs before
// entries without one, better results first, then by path, then in the
// command line's order, so that a script given twice keeps it. A total
// order: no two entries are equal in it.
bool entryListedBefore(const std::vector<ContestEntry>& entries, size_t a, size_t b);

// The entries in ranking order. Equal results share a place, the one after
// them skips as many as share it (1, 2, 2, 4), and are listed by path; a
// script without a run comes after every run, also by path.
std::vector<Standing> rankEntries(const std::vector<ContestEntry>& entries);
