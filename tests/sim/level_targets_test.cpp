// level_targets_test.cpp -- target times: reading the targets file, the target a run reached and its report line
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sim/level_targets.h"
#include "sim/script_run.h"
#include "tests/sim/finished_run.h"

namespace {

// Turns an optional TargetTimes into the string the cases compare against: "none" when it is
// empty, otherwise bronze, silver and gold, with the record added only when recordMs is nonzero,
// so a recordMs of 0 reads as no record. For example, {6680, 6110, 5530, 5300} gives "6680 6110
// 5530 5300".
std::string timesText(const std::optional<TargetTimes>& targets)
{
    if (!targets)
        return "none";
    return std::to_string(targets->bronzeMs) + " " + std::to_string(targets->silverMs) + " "
           + std::to_string(targets->goldMs) + (targets->recordMs ? " " + std::to_string(targets->recordMs) : "");
}

// Each case reads one targets-file text for level 1 and checks both the times returned and the
// problem reported. An unparsable number anywhere in the file, even under a field nobody reads
// such as "rule", fails the whole read. A damaged entry of another level is never looked at. A
// rejected level 1 entry returns no times at all, never part of them.
TEST(LevelTargets, ReadsTheLevelsEntryOrSaysWhatIsWrongWithTheFile)
{
    struct Case {
        const char* note;
        const char* text;
        const char* times;  // bronze silver gold [record], or "none"
        // The exact message parseLevelTargets leaves in its out-parameter, or an empty string when
        // the read succeeds.
        const char* problem;
    } cases[] = {
        {"the level's entry", R"({"levels": {"1": {"bronze_ms": 6680, "silver_ms": 6110, "gold_ms": 5530}}})",
         "6680 6110 5530", ""},
        {"keys in any order, other levels and fields beside it",
         R"({"rule": "x", "levels": {"2": {"gold_ms": 1}, "1": {"gold_ms": 30, "silver_ms": 40, "bronze_ms": 50}}})",
         "50 40 30", ""},
        {"a level the file does not list has none, silently",
         R"({"levels": {"2": {"bronze_ms": 6680, "silver_ms": 6110, "gold_ms": 5530}}})", "none", ""},
        {"a damaged entry of another level is not looked at",
         R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100}, "2": "soon"}})", "300 200 100", ""},
        {"not JSON", R"({"levels": {"1": )", "none", "not JSON (an error at byte 18)"},
        {"empty", "", "none", "not JSON (an error at byte 1)"},
        {"a number too large for a double, in a field nobody reads",
         R"({"rule": 1e400, "levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100}}})", "none",
         "not JSON (number overflow parsing '1e400')"},
        {"a number too large for a double, as a time",
         R"({"levels": {"1": {"bronze_ms": -1e400, "silver_ms": 200, "gold_ms": 100}}})", "none",
         "not JSON (number overflow parsing '-1e400')"},
        {"not an object", "[1, 2, 3]", "none", "no \"levels\" object"},
        {"no levels", R"({"level": {}})", "none", "no \"levels\" object"},
        {"levels is a list", R"({"levels": [{"bronze_ms": 3, "silver_ms": 2, "gold_ms": 1}]})", "none",
         "no \"levels\" object"},
        {"the entry is no object", R"({"levels": {"1": [3, 2, 1]}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"a time missing", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"a fraction", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100.5}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"a whole number written as a fraction",
         R"({"levels": {"1": {"bronze_ms": 300.0, "silver_ms": 200, "gold_ms": 100}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"a string", R"({"levels": {"1": {"bronze_ms": "300", "silver_ms": 200, "gold_ms": 100}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"negative", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": -200, "gold_ms": 100}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"a zero gold", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 0}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"past 32 bits", R"({"levels": {"1": {"bronze_ms": 4294967296, "silver_ms": 200, "gold_ms": 100}}})", "none",
         "level 1: bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0"},
        {"the most 32 bits hold", R"({"levels": {"1": {"bronze_ms": 4294967295, "silver_ms": 200, "gold_ms": 100}}})",
         "4294967295 200 100", ""},
        {"silver above bronze", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 400, "gold_ms": 100}}})", "none",
         "level 1: the times must fall from bronze_ms to silver_ms to gold_ms"},
        {"gold equal to silver", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 200}}})", "none",
         "level 1: the times must fall from bronze_ms to silver_ms to gold_ms"},
        {"the order turned round", R"({"levels": {"1": {"bronze_ms": 100, "silver_ms": 200, "gold_ms": 300}}})", "none",
         "level 1: the times must fall from bronze_ms to silver_ms to gold_ms"},
        {"with the record",
         R"({"levels": {"1": {"bronze_ms": 6680, "silver_ms": 6110, "gold_ms": 5530, "record_ms": 5300}}})",
         "6680 6110 5530 5300", ""},
        {"the record a step under gold",
         R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100, "record_ms": 90}}})",
         "300 200 100 90", ""},
        {"the record equal to gold",
         R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100, "record_ms": 100}}})", "none",
         "level 1: record_ms must be under gold_ms"},
        {"a zero record", R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100, "record_ms": 0}}})",
         "none", "level 1: record_ms must be a whole number of ms above 0"},
        {"a null record",
         R"({"levels": {"1": {"bronze_ms": 300, "silver_ms": 200, "gold_ms": 100, "record_ms": null}}})", "none",
         "level 1: record_ms must be a whole number of ms above 0"},
    };
    for (const Case& c : cases) {
        // Starts nonempty so that the cases expecting an empty problem show parseLevelTargets
        // clears it on success, rather than merely leaving it untouched.
        std::string problem = "left over";
        // Level 1 is asked for in every case; the "2" entries only show that other levels are
        // skipped.
        const std::optional<TargetTimes> targets = parseLevelTargets(c.text, 1, problem);
        EXPECT_EQ(timesText(targets), c.times) << c.note;
        EXPECT_EQ(problem, c.problem) << c.note;
    }
}

// Target times are inclusive: a finish exactly at a target's time reaches it, and 10 ms more drops
// to the next lower one. For example, 5530 is gold but 5540 is silver, and 6690 reaches none.
// Below gold, the line also names the next target to beat and its time.
TEST(LevelTargets, ATargetIsReachedAtItsTimeExactlyAndMissedOneStepLater)
{
    const TargetTimes targets{6680, 6110, 5530};
    // A default RunResult counts as not finished, so it reaches no target and prints no line even
    // though it stopped under every time.
    RunResult unfinished;
    unfinished.lastStepMs = 5000;  // stopped early, under every target, yet reached none
    struct Case {
        RunResult run;
        const char* reached;
        std::string line;
    } cases[] = {
        {finishedRun(10), "gold", "Target reached: gold (00:05.53)\n"},
        {finishedRun(5530), "gold", "Target reached: gold (00:05.53)\n"},
        {finishedRun(5540), "silver", "Target reached: silver (00:06.11); next to beat: gold 00:05.53\n"},
        {finishedRun(6110), "silver", "Target reached: silver (00:06.11); next to beat: gold 00:05.53\n"},
        {finishedRun(6120), "bronze", "Target reached: bronze (00:06.68); next to beat: silver 00:06.11\n"},
        {finishedRun(6680), "bronze", "Target reached: bronze (00:06.68); next to beat: silver 00:06.11\n"},
        {finishedRun(6690), "none", "Target reached: none; next to beat: bronze 00:06.68\n"},
        {unfinished, "none", ""},
    };
    for (const Case& c : cases) {
        const std::optional<Medal> medal = targetReached(c.run, targets);
        // The finish time alone would not tell the unfinished run apart, so the note flags it.
        const std::string note = std::to_string(c.run.finishTimeMs) + (c.run.finished ? " ms" : " ms, not finished");
        // medalName needs a present Medal, so an absent one is spelled "none" here to match the
        // table.
        EXPECT_EQ(medal ? medalName(*medal) : "none", std::string(c.reached)) << note;
        EXPECT_EQ(targetLine(c.run, targets), c.line) << note;
    }
    // Without targets, even a finished run at a gold time prints no target line.
    EXPECT_EQ(targetLine(finishedRun(5530), std::nullopt), "") << "a level without targets";
}

// A fourth value sets the record. Gold's line then names the record as the next to beat, a finish
// at the record equals it, and a finish under it is a new record whose margin is shown in seconds
// to two decimals. For example, 5300 - 4120 = 1180 ms is shown as "beaten by 1.18 s".
TEST(LevelTargets, TheRecordIsNextAfterGoldAndARunAtItEqualsItAndOneUnderItBeatsIt)
{
    // The record sits under gold, as the parser requires of record_ms.
    const TargetTimes targets{6680, 6110, 5530, 5300};
    struct Case {
        uint32_t finishMs;
        const char* reached;
        std::string line;
    } cases[] = {
        {5540, "silver", "Target reached: silver (00:06.11); next to beat: gold 00:05.53\n"},
        {5530, "gold", "Target reached: gold (00:05.53); next to beat: the record 00:05.30\n"},
        {5310, "gold", "Target reached: gold (00:05.53); next to beat: the record 00:05.30\n"},
        {5300, "record", "Target reached: the record (00:05.30), equalled\n"},
        {5290, "record", "Target reached: the record (00:05.30), beaten by 0.01 s: a new record, share your script!\n"},
        {4120, "record", "Target reached: the record (00:05.30), beaten by 1.18 s: a new record, share your script!\n"},
    };
    for (const Case& c : cases) {
        // finishedRun keeps its default of no checkpoints; only the finish time decides the
        // target.
        const std::optional<Medal> medal = targetReached(finishedRun(c.finishMs), targets);
        EXPECT_EQ(medal ? medalName(*medal) : "none", std::string(c.reached)) << c.finishMs;
        EXPECT_EQ(targetLine(finishedRun(c.finishMs), targets), c.line) << c.finishMs;
    }
}

}  // namespace
