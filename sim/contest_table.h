// contest_table.h -- a contest's ranking as a text table for people to read
#pragma once

#include <string>
#include <vector>

#include "sim/level_targets.h"
#include "sim/ranking.h"

// An entry's result as the table shows it: "MM:SS.hh" for a finished run,
// "DNF C/K" (checkpoints passed of the level's) for one that did not finish,
// "cannot open" for a script that could not be opened, "cannot open (REASON)"
// for one refused (not a regular file, too large), "cannot run (REASON)" for
// one whose reading or running failed.
std::string contestResultText(const ContestEntry& entry);

// A header, then a row per standing in order: place, result, the split of
// each checkpoint passed ("-" for none), wall stops and the script's path,
// in columns as wide as their widest cell, two spaces apart:
//   Place  Result       Splits             Wall stops  Script
//       1  00:09.02     00:04.23 00:06.81           0  entries/ann.txt
//       2  DNF 1/2      00:04.50                58738  entries/bob.txt
//       -  cannot open  -                           -  entries/cy.txt
// A script without a run has "-" for place, splits and wall stops. The path
// comes last, as it is but for control characters, written as C escapes
// (\n, \t, \x1b); every line ends with a newline. On a
// level with target times a Target column follows the result: the target
// each run reached ("gold", "silver", "bronze"), or "-" for none:
//   Place  Result    Target  Splits    Wall stops  Script
//       1  00:05.53  gold    00:03.41           0  best.txt
std::string contestTable(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                         const std::optional<TargetTimes>& targets = std::nullopt);
