// run_report_test.cpp -- the run report's text: event lines at script lines, the end, --quiet and --verbose
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/run_report.h"
#include "sim/script_run.h"
#include "tests/sim/finished_run.h"

namespace {

RunResult finishedWithEvents()
{
    RunResult result = finishedRun(9870, 1);
    // The fields read as kind, time, line, x, y, speed, checkpoint, stops, last stop and side. A
    // wall with 1 stop at its own time (5200) prints no "stopped" clause. The one with 37 stops
    // until 12400 gets "; stopped 37 times until 00:12.40".
    result.events = {
        {RunEventKind::Checkpoint, 3410, 4, 400.2f, 440.6f, 2.5f, 1},
        {RunEventKind::Wall, 5200, 9, 652.4f, 160.7f, 4.1234f, 0, 1, 5200, "ahead-left"},
        {RunEventKind::Wall, 6000, 9, 700, 300, 0.5f, 0, 37, 12400, "behind"},
        {RunEventKind::Finish, 9870, 14, 320, 160, 3},
    };
    return result;
}

TEST(RunReport, OneLinePerEventAtItsScriptLineThenTheResult)
{
    // Each event line begins with scriptPlace for its line, then the time as minutes, seconds and
    // hundredths (3410 ms gives 00:03.41). Positions round to whole pixels (652.4, 160.7 gives
    // 652, 161) and speed shows two decimals (4.1234 gives 4.12). The result line always comes
    // last.
    EXPECT_EQ(runReportText(finishedWithEvents(), "myscript.txt", ReportDetail::Events),
              "myscript.txt:4: 00:03.41 checkpoint 1\n"
              "myscript.txt:9: 00:05.20 wall ahead-left at (652, 161), speed 4.12\n"
              "myscript.txt:9: 00:06.00 wall behind at (700, 300), speed 0.50; stopped 37 times until 00:12.40\n"
              "myscript.txt:14: 00:09.87 finished\n"
              "Finished in 00:09.87 (9870 ms)\n");
}

TEST(RunReport, QuietIsTheResultLineAlone)
{
    // ReportDetail::Result drops every event line, even with events present.
    EXPECT_EQ(runReportText(finishedWithEvents(), "myscript.txt", ReportDetail::Result),
              "Finished in 00:09.87 (9870 ms)\n");
}

TEST(RunReport, AnUnfinishedRunSaysWhereTheCarEndedAndSinceWhenItWasStuckOrPinned)
{
    // pinnedSinceMs defaults to empty, so only the last case needs a fifth value.
    struct Case {
        const char* note;
        std::optional<uint32_t> stuckSinceMs;
        uint32_t endLine;
        std::string endLineText;
        std::optional<uint32_t> pinnedSinceMs = std::nullopt;
    } cases[] = {
        {"stuck", 21370, 14, "s.txt:14: 00:30.00 not finished: the car is at (412, 300), stuck there since 00:21.37"},
        {"still moving", std::nullopt, 14, "s.txt:14: 00:30.00 not finished: the car is at (412, 300)"},
        {"no command ever ran", 0, 0,
         "s.txt: 00:30.00 not finished: the car is at (412, 300), stuck there since 00:00.00"},
        {"pinned with no command left", 27000, 14,
         "s.txt:14: 00:30.00 not finished: pinned against the wall at (412, 300) since 00:03.12, no command left",
         3120},
    };
    // Each case differs only in its end line and its stuck or pinned time. Where pinnedSinceMs is
    // set (3120), the text uses it and ignores the stuck time of 27000. An endLine of 0 prints
    // "s.txt:" with no number.
    for (const Case& c : cases) {
        RunResult result;
        result.lastStepMs = 30000;
        result.checkpointsPassed = 1;
        result.checkpointCount = 2;
        // 411.6 and 299.7 round to the (412, 300) expected in every case.
        result.endX = 411.6f;
        result.endY = 299.7f;
        result.endLine = c.endLine;
        result.stuckSinceMs = c.stuckSinceMs;
        result.pinnedSinceMs = c.pinnedSinceMs;
        EXPECT_EQ(runReportText(result, "s.txt", ReportDetail::Events),
                  c.endLineText + "\nNot finished after 00:30.00 (1 of 2 checkpoints)\n")
            << c.note;
    }
}

TEST(RunReport, VerboseAddsEachCommandBeforeTheEventsOfItsStep)
{
    RunResult result;
    result.lastStepMs = 3000;
    result.checkpointCount = 1;
    result.endX = 96;
    result.endY = 60;
    result.endLine = 4;
    // A wall event with no side given prints "wall at" with no side word before the position.
    result.events = {{RunEventKind::Wall, 810, 3, 94.8f, 60, 1.6f, 0, 200, 3000}};
    // Each command reads as time, line, text, x, y, heading, speed and turn total, in radians. The
    // "right" applied at 810 ms must print before the wall event of that same step. The heading of
    // -1.5707964 rad shows as 270.0 degrees, and its turn total of a quarter turn stays hidden.
    const std::vector<AppliedCommand> commands = {
        {10, 1, "forward", 30, 60, 0, 0, 0},
        {10, 2, "wait 810", 30, 60, 0, 0, 0},
        {810, 3, "right", 94.8f, 60, 0, 1.6f, 0},
        {2000, 4, "reverse", 94.8f, 60, -1.5707964f, 0.0194f, -1.5707964f},
    };
    EXPECT_EQ(runReportText(result, "w.txt", ReportDetail::Commands, commands),
              "w.txt:1: 00:00.01 runs forward: car at (30, 60), heading 0.0 degrees, speed 0.00\n"
              "w.txt:2: 00:00.01 runs wait 810: car at (30, 60), heading 0.0 degrees, speed 0.00\n"
              "w.txt:3: 00:00.81 runs right: car at (95, 60), heading 0.0 degrees, speed 1.60\n"
              "w.txt:3: 00:00.81 wall at (95, 60), speed 1.60; stopped 200 times until 00:03.00\n"
              "w.txt:4: 00:02.00 runs reverse: car at (95, 60), heading 270.0 degrees, speed 0.02\n"
              "w.txt:4: 00:03.00 not finished: the car is at (96, 60)\n"
              "Not finished after 00:03.00 (0 of 1 checkpoints)\n");
    // Under ReportDetail::Events, passing the commands must still print none of them.
    EXPECT_EQ(runReportText(result, "w.txt", ReportDetail::Events, commands).find("runs"), std::string::npos)
        << "commands only with --verbose";
}

// The car keeps its heading unwrapped (-420 degrees after laps of left
// turns); the report shows it from 0 up to 360, with the turns so far once
// they reach half a turn, left or right.
TEST(RunReport, VerboseHeadingsRunFrom0To360WithTheTurnTotalFromHalfATurn)
{
    // Converts the table's degrees to the radians AppliedCommand holds.
    constexpr float degree = 3.14159265f / 180;
    struct Case {
        float headingDegrees, turnedDegrees;
        const char* text;  // after "heading "
    } cases[] = {
        {0, 0, "0.0 degrees"},
        {-90, -90, "270.0 degrees"},
        {-0.01f, -0.01f, "0.0 degrees"},
        {359.97f, 359.97f, "0.0 degrees (turned 360.0 right in all)"},
        {-420, -420, "300.0 degrees (turned 420.0 left in all)"},
        {90, 179.9f, "90.0 degrees"},
        {270, 180, "270.0 degrees (turned 180.0 right in all)"},
        {725, 635, "5.0 degrees (turned 635.0 right in all)"},
    };
    // The heading is wrapped into 0 to 360: -90 gives 270, 725 gives 5, and 359.97 and -0.01 both
    // round to 0.0. The total appears once its size reaches 180 (179.9 shows none). A negative
    // total reads left and a positive one reads right.
    for (const Case& c : cases) {
        // Finished at 20 ms, which gives the result line "00:00.02 (20 ms)".
        RunResult result = finishedRun(20);
        const std::vector<AppliedCommand> commands = {
            {10, 1, "left", 30, 60, c.headingDegrees * degree, 2.5f, c.turnedDegrees * degree}};
        EXPECT_EQ(runReportText(result, "t.txt", ReportDetail::Commands, commands),
                  "t.txt:1: 00:00.01 runs left: car at (30, 60), heading " + std::string(c.text)
                      + ", speed 2.50\nFinished in 00:00.02 (20 ms)\n")
            << c.headingDegrees;
    }
}

TEST(RunReport, TheTargetLineComesJustBeforeTheResultOfAFinishedRun)
{
    // The run's 9870 ms equals the second time, and equal counts as reached, so it earns silver.
    // Gold, at 8000, is named as the next to beat.
    const TargetTimes targets{12000, 9870, 8000};
    EXPECT_EQ(runReportText(finishedWithEvents(), "myscript.txt", ReportDetail::Events, {}, targets),
              "myscript.txt:4: 00:03.41 checkpoint 1\n"
              "myscript.txt:9: 00:05.20 wall ahead-left at (652, 161), speed 4.12\n"
              "myscript.txt:9: 00:06.00 wall behind at (700, 300), speed 0.50; stopped 37 times until 00:12.40\n"
              "myscript.txt:14: 00:09.87 finished\n"
              "Target reached: silver (00:09.87); next to beat: gold 00:08.00\n"
              "Finished in 00:09.87 (9870 ms)\n");
    EXPECT_EQ(runReportText(finishedWithEvents(), "myscript.txt", ReportDetail::Result, {}, targets),
              "Finished in 00:09.87 (9870 ms)\n")
        << "--quiet keeps the result line alone";
    RunResult unfinished;
    unfinished.lastStepMs = 3000;
    unfinished.checkpointCount = 1;
    EXPECT_EQ(runReportText(unfinished, "s.txt", ReportDetail::Events, {}, targets),
              "s.txt: 00:03.00 not finished: the car is at (0, 0)\n"
              "Not finished after 00:03.00 (0 of 1 checkpoints)\n")
        << "no target for a run that did not finish";
}

TEST(RunReport, ScriptPlaceIsTheFormEditorsJumpTo)
{
    EXPECT_EQ(scriptPlace("dir/my script.txt", 12), "dir/my script.txt:12:");
    EXPECT_EQ(scriptPlace("s.txt", 0), "s.txt:");
}

}  // namespace
