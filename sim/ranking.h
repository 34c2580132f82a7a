// ranking.h -- the order of a contest's entrants and the places they share
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/script_run.h"

// One entrant: the script's path as given, its text and the run on the
// level, or no run when the script could not be opened.
struct ContestEntry {
    std::string scriptPath;
    std::string scriptText;
    std::optional<RunResult> run;
};

// An entry in the ranking and its place, counted from 1; no place for a
// script that could not be opened.
struct Standing {
    size_t entry;  // index into the entries
    std::optional<uint32_t> place;
};

// Whether run `a` ranks before run `b`: finished runs by time; then
// unfinished runs by checkpoints passed (more first), then by the time of
// their last checkpoint (earlier first). Neither before the other means an
// equal result.
bool ranksBefore(const RunResult& a, const RunResult& b);

// The entries in ranking order. Equal results share a place, the one after
// them skips as many as share it (1, 2, 2, 4), and are listed by path; a
// script that could not be opened comes after every run, also by path.
std::vector<Standing> rankEntries(const std::vector<ContestEntry>& entries);
