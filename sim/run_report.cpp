// run_report.cpp -- a run told as text: a line per event at its script line, then the result line
#include "sim/run_report.h"

#include <cmath>
#include <cstdio>

#include "vehicle/run_clock.h"

namespace {

constexpr double degreesPerRadian = 180 / 3.14159265358979323846;

// printf into a std::string.
template <class... Args>
std::string format(const char* pattern, Args... args)
{
    char text[256];
    // snprintf never writes past the 256 bytes and always ends the string with a terminator, so
    // longer text is cut to 255 characters.
    snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string eventText(const RunEvent& event)
{
    switch (event.kind) {
    case RunEventKind::Checkpoint:
        return format("checkpoint %d", event.checkpoint);
    case RunEventKind::Finish:
        return "finished";
    case RunEventKind::Wall:
        break;
    }
    // An empty wall side adds no space, which gives "wall at ..."; otherwise the text reads "wall
    // ahead-left at ...".
    std::string text = format("wall%s%s at (%.0f, %.0f), speed %.2f", *event.wallSide ? " " : "", event.wallSide,
                              event.x, event.y, event.speedPxPerStep);
    // Only a series of two or more stops mentions its count and its last stop.
    if (event.stops > 1)
        text += format("; stopped %u times until %s", event.stops, formatRunTime(event.lastStopMs).c_str());
    return text;
}

// From half a turn on, the heading alone no longer tells which way the car
// went round.
constexpr double TurnTotalShownDegrees = 180;

std::string commandText(const AppliedCommand& applied)
{
    // In 0 to 360 as printed: 359.97 would print as 360.0. + 0.0 turns -0.0 into 0.0.
    double headingDegrees = std::round(std::fmod(applied.headingRadians * degreesPerRadian, 360.0) * 10) / 10;
    if (headingDegrees < 0)
        headingDegrees += 360;
    if (headingDegrees >= 360)
        headingDegrees -= 360;
    std::string text = format("runs %s: car at (%.0f, %.0f), heading %.1f degrees", applied.command.c_str(), applied.x,
                              applied.y, headingDegrees + 0.0);
    // turnedRadians is the heading before the command minus the start heading. A total of -7.33
    // rad is about -420 degrees and prints as "turned 420.0 left in all".
    const double turnedDegrees = applied.turnedRadians * degreesPerRadian;
    if (std::fabs(turnedDegrees) >= TurnTotalShownDegrees)
        text += format(" (turned %.1f %s in all)", std::fabs(turnedDegrees), turnedDegrees < 0 ? "left" : "right");
    return text + format(", speed %.2f", applied.speedPxPerStep);
}

std::string endText(const RunResult& result)
{
    // A pinned end takes the place of the position and stuck wording; the two texts are never
    // combined.
    if (result.pinnedSinceMs)
        return format("not finished: pinned against the wall at (%.0f, %.0f) since %s, no command left", result.endX,
                      result.endY, formatRunTime(*result.pinnedSinceMs).c_str());
    std::string text = format("not finished: the car is at (%.0f, %.0f)", result.endX, result.endY);
    if (result.stuckSinceMs)
        text += ", stuck there since " + formatRunTime(*result.stuckSinceMs);
    return text;
}

}  // namespace

void CommandLog::commandApplied(const AppliedCommand& command)
{
    commands.push_back(command);
}

std::string scriptPlace(const std::string& scriptPath, uint32_t line)
{
    return line == 0 ? scriptPath + ":" : scriptPath + ":" + std::to_string(line) + ":";
}

std::string scriptErrorsText(const RunResult& result, const std::string& scriptPath)
{
    std::string text;
    for (const RejectedLine& rejected : result.errors)
        text += scriptPlace(scriptPath, rejected.lineNumber) + " " + rejected.caption + ": " + rejected.message + "\n";
    return text;
}

std::vector<ReportEntry> reportEntries(const RunResult& result, ReportDetail detail,
                                       const std::vector<AppliedCommand>& commands)
{
    std::vector<ReportEntry> entries;
    // With Result detail, the report has no entries, only its final lines.
    if (detail == ReportDetail::Result)
        return entries;
    // A step's commands run before its motion, so they come before its events.
    auto command = commands.begin();
    // The lambda shares one iterator across calls, so each command is added once, before the first
    // event at or after its time. With Events detail, the loop condition is false at once and
    // nothing is added.
    auto addCommandsUpTo = [&](uint32_t timeMs) {
        for (; detail == ReportDetail::Commands && command != commands.end() && command->timeMs <= timeMs; ++command)
            entries.push_back({ReportEntry::Kind::Command, command->line, command->timeMs, commandText(*command),
                               command->x, command->y});
    };
    for (const RunEvent& event : result.events) {
        addCommandsUpTo(event.timeMs);
        entries.push_back({ReportEntry::Kind::Event, event.line, event.timeMs, eventText(event), event.x, event.y});
    }
    // This adds the commands after the last event, up to the last step driven.
    addCommandsUpTo(result.lastStepMs);
    // Only an unfinished run gets an End entry; a finished run ends with its Finish event.
    if (!result.finished)
        entries.push_back(
            {ReportEntry::Kind::End, result.endLine, result.lastStepMs, endText(result), result.endX, result.endY});
    return entries;
}

std::string runReportText(const RunResult& result, const std::string& scriptPath, ReportDetail detail,
                          const std::vector<AppliedCommand>& commands, const std::optional<TargetTimes>& targets)
{
    std::string report;
    for (const ReportEntry& entry : reportEntries(result, detail, commands))
        report += scriptPlace(scriptPath, entry.line) + " " + formatRunTime(entry.timeMs) + " " + entry.text + "\n";
    // The target line is left out for Result detail.
    if (detail != ReportDetail::Result)
        report += targetLine(result, targets);
    // The result line is always last, and it is the whole report for Result detail.
    return report + resultLine(result) + "\n";
}
