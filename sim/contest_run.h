// contest_run.h -- every entrant's script run on one level, on several threads at once
#pragma once

#include <string>
#include <vector>

#include "sim/ranking.h"

class Level;

// Reads and runs each script on the level, up to maxTimeMs each, `threads` at
// a time; a settled run stops stepping (SettledRun::Stop), with the same
// result. The entries come back in the order of the paths, whatever thread
// ran them. A run's events are dropped: a ranking shows none, and a thousand
// runs would keep them for nothing.
std::vector<ContestEntry> runContest(const std::vector<std::string>& scriptPaths, Level& level, uint32_t maxTimeMs,
                                     unsigned threads);

// The number of processors the machine has, at least 1: the default for `threads`.
unsigned processorCount();
