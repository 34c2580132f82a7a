// run_report.h -- a run told as text: a line per event at its script line, then the result line
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/level_targets.h"
#include "sim/script_run.h"

// How much the report says: the result line alone; the events before it; the
// events and every command applied (--quiet, the default, --verbose).
enum class ReportDetail { Result, Events, Commands };

// Keeps every command a run applies, for the Commands report.
class CommandLog : public RunObserver {
public:
    void commandApplied(const AppliedCommand& command) override;

    std::vector<AppliedCommand> commands;
};

// One line of the report before its target and result lines: what happened
// at run time `timeMs` with script line `line` in force, and where the car was.
struct ReportEntry {
    enum class Kind { Command, Event, End };
    Kind kind;
    uint32_t line;
    uint32_t timeMs;
    std::string text;  // "checkpoint 2", "runs right: car at ...", "not finished: ..."
    float x;
    float y;
};

// The report's entries in run order, as runReportText below prints them
// after their "PLACE MM:SS.hh ": none for Result.
std::vector<ReportEntry> reportEntries(const RunResult& result, ReportDetail detail,
                                       const std::vector<AppliedCommand>& commands = {});

// "SCRIPT:LINE:", the form editors and terminals jump to; "SCRIPT:" for line 0
// (no command had run yet).
std::string scriptPlace(const std::string& scriptPath, uint32_t line);

// The loader's messages about the script's skipped lines, a line each:
// "SCRIPT:LINE: CAPTION: MESSAGE".
std::string scriptErrorsText(const RunResult& result, const std::string& scriptPath);

// The report, one line per event in run order, each as "PLACE MM:SS.hh WHAT":
//   checkpoint 2
//   wall ahead-left at (652, 161), speed 4.12
//   wall ahead at (652, 161), speed 4.12; stopped 37 times until 00:12.40
//   finished
//   not finished: the car is at (412, 300), stuck there since 00:21.37
//   not finished: pinned against the wall at (96, 60) since 00:00.81, no command left
// and, with Commands, a line per applied command before the events of its
// step, the heading from 0 up to 360 degrees (clockwise from right), with the
// turns so far once they add up to half a turn or more:
//   runs right: car at (577, 160), heading 0.0 degrees, speed 1.98
//   runs left: car at (120, 300), heading 300.0 degrees (turned 420.0 left in all), speed 2.50
// On a level with target times, a finished run's targetLine comes next
// (sim/level_targets.h). The result line comes last. Every line ends with a newline.
std::string runReportText(const RunResult& result, const std::string& scriptPath, ReportDetail detail,
                          const std::vector<AppliedCommand>& commands = {},
                          const std::optional<TargetTimes>& targets = std::nullopt);
