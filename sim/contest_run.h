// contest_run.h -- every entrant's script run on one level, on several threads at once
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sim/ranking.h"

class Level;

// Reads and runs each script on the level, up to maxTimeMs each, `threads` at
// a time, each as a single run drives it (SettledRun::EndWhenPinned: a
// settled run stops stepping, with the same result, and one pinned against
// a wall with no command left ends there). The entries come back in the order of the paths, whatever thread
// ran them. A run's events are dropped: a ranking shows none, and a thousand
// runs would keep them for nothing. Only the best `keptTexts` runs in the
// ranking's order (entryListedBefore) keep their script's text, for the
// picture to drive them again; the others keep none.
//
// A script that cannot be read (app/file_bytes.h: also one that is not a
// regular file or is too large) gets no run and the reason; so does one whose
// reading or running throws (runFailed, with the exception's reason), and the
// others still run. When the system cannot start as many threads as asked,
// fewer run the contest, down to the calling thread alone.
std::vector<ContestEntry> runContest(const std::vector<std::string>& scriptPaths, Level& level, uint32_t maxTimeMs,
                                     unsigned threads, size_t keptTexts = 0);

// The number of processors the machine has, at least 1: the default for `threads`.
unsigned processorCount();
