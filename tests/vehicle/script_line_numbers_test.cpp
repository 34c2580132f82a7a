// script_line_numbers_test.cpp -- where the loader says a skipped line is, for every line-end style
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// "LINE: CAPTION: MESSAGE" for each report, in order.
std::vector<std::string> rejectedLines(Vehicle& vehicle, const std::string& text)
{
    // The loader's reports are collected as plain strings, so a whole run can be compared with one
    // vector equality.
    std::vector<std::string> reports;
    parseScript(vehicle, text, [&reports](const RejectedLine& rejected) {
        reports.push_back(std::to_string(rejected.lineNumber) + ": " + rejected.caption + ": " + rejected.message);
    });
    return reports;
}

// The same script, lines joined with the given line end.
std::string joined(const std::vector<const char*>& lines, const std::string& lineEnd)
{
    std::string text;
    // Every line gets the line end, the last one too, so each script ends with a line end.
    for (const char* line : lines)
        text += line + lineEnd;
    return text;
}

TEST(ScriptLineNumbers, CountLinesAsAnEditorDoesForEveryLineEnd)
{
    // Blank lines, comments and good commands between the bad ones all count.
    const std::vector<const char*> lines = {
        "# warm up",  // 1
        "forward",    // 2
        "",           // 3
        "fly",        // 4
        "",           // 5
        "",           // 6
        "# corner",   // 7
        "wait 0",     // 8
        "  \t",       // 9
        "right",      // 10
        "Left",       // 11
    };
    const std::vector<std::string> expected = {
        "4: Error: Invalid command: fly",
        "8: Error: Invalid wait command: wait 0",
        "8: Error: Invalid command: wait 0",
        "11: Error: Invalid command: Left",
    };
    // The numbers must come out the same whether lines end in LF, CR LF or a lone CR.
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        Vehicle vehicle;
        EXPECT_EQ(rejectedLines(vehicle, joined(lines, lineEnd)), expected)
            << "line end " << testing::PrintToString(lineEnd);
        // Only forward and right become commands; "wait 0" adds nothing.
        EXPECT_EQ(vehicle.commands.size(), 2u) << "forward and right still load";
    }
}

TEST(ScriptLineNumbers, MixedAndUnusualLineEnds)
{
    struct Case {
        const char* note;
        std::string text;
        std::string report;
    } cases[] = {
        {"first line, no line end", "fly", "1: Error: Invalid command: fly"},
        {"CR LF is one line end, LF CR two", "\r\n\n\rfly\r\n", "4: Error: Invalid command: fly"},
        {"CR CR LF: a lone CR, then CR LF", "forward\r\r\nfly", "3: Error: Invalid command: fly"},
        {"text after a NUL byte is not read", std::string("\n\0fly\n", 6), ""},
        {"leading blank lines before a comment-like line", "\n\n  # note\n", "3: Error: Invalid command:   # note"},
    };
    for (const Case& c : cases) {
        Vehicle vehicle;
        const std::vector<std::string> reports = rejectedLines(vehicle, c.text);
        // An empty report in the table stands for no reports at all.
        EXPECT_EQ(reports, c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report})
            << c.note;
    }
    // Styles mixed in one file.
    Vehicle vehicle;
    // LF, CR LF and a lone CR each end one line, even when all three appear in one text.
    EXPECT_EQ(rejectedLines(vehicle, "a\nb\r\nc\rfly"),
              (std::vector<std::string>{"1: Error: Invalid command: a", "2: Error: Invalid command: b",
                                        "3: Error: Invalid command: c", "4: Error: Invalid command: fly"}));
}

TEST(ScriptLineNumbers, EachCommandWithTheLineItCameFrom)
{
    const std::vector<const char*> lines = {
        "# warm up",   // 1
        "forward",     // 2: a command
        "",            // 3
        "fly",         // 4
        "wait 0",      // 5: a bad wait adds nothing
        "  \t",        // 6
        "wait 500ms",  // 7: a command
        "  # note",    // 8
        "right and",   // 9: a command
    };
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        Vehicle vehicle;
        // The 99 shows that parseScript replaces the vector's contents rather than appending to
        // them.
        std::vector<uint32_t> commandLines = {99};  // replaced, not appended to
        parseScript(
            vehicle, joined(lines, lineEnd), [](const RejectedLine&) {}, &commandLines);
        // "wait 500ms" and "right and" each load as a command with their own line number, while
        // the rejected lines add none.
        EXPECT_EQ(commandLines, (std::vector<uint32_t>{2, 7, 9})) << "line end " << testing::PrintToString(lineEnd);
        // The vector holds one line number for each loaded command.
        EXPECT_EQ(commandLines.size(), vehicle.commands.size());
    }
    Vehicle vehicle;
    std::vector<uint32_t> commandLines;
    parseScript(
        vehicle, "\n\nforward", [](const RejectedLine&) {}, &commandLines);
    // The second parse into the same vehicle and vector yields {1, 2}; the 3 that "\n\nforward"
    // gave is gone.
    parseScript(
        vehicle, "left\nright", [](const RejectedLine&) {}, &commandLines);
    EXPECT_EQ(commandLines, (std::vector<uint32_t>{1, 2})) << "a reload gives the new script's lines alone";
}

TEST(ScriptLineNumbers, AReporterReplacesTheWarningBox)
{
    Vehicle vehicle;
    // Stderr is captured to check that a given reporter is the only place the report goes.
    testing::internal::CaptureStderr();
    const std::vector<std::string> reports = rejectedLines(vehicle, "forward\nfly\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the box is not shown as well";
    EXPECT_EQ(reports, (std::vector<std::string>{"2: Error: Invalid command: fly"}));
}

TEST(ScriptLineNumbers, WithoutAReporterTheBoxShowsTheMessageAlone)
{
    Vehicle vehicle;
    testing::internal::CaptureStderr();
    // With no reporter given, the message goes to stderr without its line number.
    parseScript(vehicle, "\n\nfly\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Invalid command: fly\n");
}

}  // namespace
