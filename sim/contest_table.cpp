// contest_table.cpp -- a contest's ranking as a text table for people to read
#include "sim/contest_table.h"

#include <algorithm>

#include "vehicle/run_clock.h"

namespace {

// The cells of one row, in column order.
using Row = std::vector<std::string>;

std::string splitsText(const RunResult& run)
{
    std::string text;
    for (uint32_t splitMs : run.splitsMs)
        text += (text.empty() ? "" : " ") + formatRunTime(splitMs);
    return text.empty() ? "-" : text;
}

std::string targetText(const ContestEntry& entry, const TargetTimes& targets)
{
    const std::optional<Medal> medal = entry.run ? targetReached(*entry.run, targets) : std::nullopt;
    return medal ? medalName(*medal) : "-";
}

// The path with its control characters written as C escapes (\n, \t, \x1b),
// so that a row stays one line and nothing reaches the terminal raw.
std::string printablePath(const std::string& path)
{
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            text += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
        } else
            text += c;
    }
    return text;
}

Row rowOf(const ContestEntry& entry, const Standing& standing)
{
    if (!entry.run)
        return {"-", contestResultText(entry), "-", "-", printablePath(entry.scriptPath)};
    return {std::to_string(*standing.place), contestResultText(entry), splitsText(*entry.run),
            std::to_string(entry.run->wallStops), printablePath(entry.scriptPath)};
}

// Where the Target column goes: after the result.
constexpr size_t TargetColumn = 2;

}  // namespace

std::string contestResultText(const ContestEntry& entry)
{
    if (!entry.run) {
        const std::string reason = entry.noRunReason.empty() ? "" : " (" + entry.noRunReason + ")";
        return (entry.runFailed ? "cannot run" : "cannot open") + reason;
    }
    const RunResult& run = *entry.run;
    if (run.finished)
        return formatRunTime(run.finishTimeMs);
    return "DNF " + std::to_string(run.checkpointsPassed) + "/" + std::to_string(run.checkpointCount);
}

std::string contestTable(const std::vector<ContestEntry>& entries, const std::vector<Standing>& standings,
                         const std::optional<TargetTimes>& targets)
{
    std::vector<Row> rows = {{"Place", "Result", "Splits", "Wall stops", "Script"}};
    // Numbers line up on the right, text on the left.
    std::vector<bool> alignRight = {true, false, false, true, false};
    if (targets) {
        rows[0].insert(rows[0].begin() + TargetColumn, "Target");
        alignRight.insert(alignRight.begin() + TargetColumn, false);
    }
    for (const Standing& standing : standings) {
        const ContestEntry& entry = entries[standing.entry];
        rows.push_back(rowOf(entry, standing));
        if (targets)
            rows.back().insert(rows.back().begin() + TargetColumn, targetText(entry, *targets));
    }
    std::vector<size_t> widths(alignRight.size());
    for (const Row& row : rows) {
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }

    std::string table;
    for (const Row& row : rows) {
        // The script's path comes last, unpadded.
        for (size_t column = 0; column + 1 < row.size(); ++column) {
            const std::string padding(widths[column] - row[column].size(), ' ');
            table += (alignRight[column] ? padding + row[column] : row[column] + padding) + "  ";
        }
        table += row.back() + "\n";
    }
    return table;
}
