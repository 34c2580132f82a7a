// ranking_test.cpp -- the order of a contest's entrants, the places they share, and the table that shows them
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/contest_table.h"
#include "sim/ranking.h"

namespace {

// A run of a level with two checkpoints: finished at `finishMs`, or, with
// finishMs 0, not finished with a split for each checkpoint passed.
ContestEntry entry(const std::string& path, uint32_t finishMs, const std::vector<uint32_t>& splitsMs = {},
                   uint32_t wallStops = 0)
{
    // A finish time of 0 means unfinished. Such a run keeps finishTimeMs at 0 and gets lastStepMs
    // 600000, the same for every unfinished entry, so lastStepMs cannot separate them.
    RunResult run;
    run.finished = finishMs > 0;
    run.finishTimeMs = finishMs;
    run.lastStepMs = run.finished ? finishMs : 600000;
    run.checkpointCount = 2;
    // The count of passed checkpoints comes from the splits given, so the splits alone decide how
    // far an unfinished run got. checkpointCount stays 2, which the table shows as "DNF 1/2".
    run.checkpointsPassed = static_cast<int32_t>(splitsMs.size());
    run.splitsMs = splitsMs;
    run.wallStops = wallStops;
    ContestEntry ran;
    ran.scriptPath = path;
    ran.run = run;
    return ran;
}

// An entry with no run: runFailed chooses "cannot run" over "cannot open" in the table and
// messages, and a nonempty reason follows in brackets.
ContestEntry unreadable(const std::string& path, const std::string& reason = "", bool runFailed = false)
{
    ContestEntry unrun;
    unrun.scriptPath = path;
    unrun.runFailed = runFailed;
    unrun.noRunReason = reason;
    return unrun;
}

// "PLACE PATH" for each standing, "- PATH" without a place.
std::vector<std::string> ranking(const std::vector<ContestEntry>& entries)
{
    // standing.entry is an index into the vector given to rankEntries, so each line names the
    // right path in ranked order. An empty place prints as "-".
    std::vector<std::string> lines;
    for (const Standing& standing : rankEntries(entries)) {
        lines.push_back((standing.place ? std::to_string(*standing.place) : "-") + " "
                        + entries[standing.entry].scriptPath);
    }
    return lines;
}

// Finished runs come first, ordered by finish time alone. Unfinished runs follow, by more
// checkpoints passed and then by the earlier last split, so 5000 ms beats 9000 ms. An entry with
// no run comes after all of them and has no place.
TEST(Ranking, FinishedByTimeThenUnfinishedByCheckpointsThenByTheLastOne)
{
    const std::vector<ContestEntry> entries = {
        entry("no-checkpoint.txt", 0),     entry("one-late.txt", 0, {9000}),   entry("slow.txt", 30000, {9000, 20000}),
        unreadable("missing.txt"),         entry("two.txt", 0, {9000, 25000}), entry("fast.txt", 12000, {4000, 8000}),
        entry("one-early.txt", 0, {5000}),
    };
    EXPECT_EQ(ranking(entries), (std::vector<std::string>{
                                    "1 fast.txt",           // finished first
                                    "2 slow.txt",           // finished, however late
                                    "3 two.txt",            // more checkpoints, though passed later
                                    "4 one-early.txt",      // the earlier last checkpoint
                                    "5 one-late.txt",       //
                                    "6 no-checkpoint.txt",  // nothing passed
                                    "- missing.txt",        // no run: after every run, no place
                                }));
}

// Ties share a place and the next place skips past them: two runs at 9000 ms are both 2nd, then
// 9010 ms is 4th. Within a tie, paths compare by byte, so "B.txt" (0x42) comes before "a.txt"
// (0x61). Unfinished runs with no checkpoint all tie whatever their wall stops. With as many
// checkpoints, only the last split counts, and a finished run beats an unfinished one.
TEST(Ranking, EqualResultsShareAPlaceAndAreListedByPath)
{
    struct Case {
        const char* note;
        std::vector<ContestEntry> entries;
        std::vector<std::string> expected;
    } cases[] = {
        {"equal finish times; the next place skips the shared one",
         {entry("c.txt", 9000), entry("b.txt", 8000), entry("a.txt", 9000), entry("d.txt", 9010)},
         {"1 b.txt", "2 a.txt", "2 c.txt", "4 d.txt"}},
        {"unfinished with the same checkpoints at the same time",
         {entry("z.txt", 0, {5000}), entry("y.txt", 0, {5000}), entry("x.txt", 0, {5000, 7000})},
         {"1 x.txt", "2 y.txt", "2 z.txt"}},
        {"unfinished with no checkpoint: all equal, whatever else differs",
         {entry("q.txt", 0, {}, 500), entry("p.txt", 0, {}, 0), entry("r.txt", 0, {}, 59000)},
         {"1 p.txt", "1 q.txt", "1 r.txt"}},
        {"the same checkpoint count but finished beats unfinished",
         {entry("u.txt", 0, {1000, 2000}), entry("f.txt", 500000, {1000, 2000})},
         {"1 f.txt", "2 u.txt"}},
        {"paths compare byte by byte; unread scripts by path too",
         {unreadable("b.txt"), entry("B.txt", 100), entry("a.txt", 100), unreadable("a.txt")},
         {"1 B.txt", "1 a.txt", "- a.txt", "- b.txt"}},
        {"a script given twice is ranked twice", {entry("s.txt", 100), entry("s.txt", 100)}, {"1 s.txt", "1 s.txt"}},
        {"unfinished with as many checkpoints: the earlier last one first, whatever the first one",
         {entry("early-first.txt", 0, {1000, 9000}), entry("early-last.txt", 0, {2000, 5000})},
         {"1 early-last.txt", "2 early-first.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ranking(c.entries), c.expected) << c.note;
}

// Each column is as wide as its widest cell or heading. Result shows the time or "DNF
// passed/count", and splits are joined by single spaces. Place and wall stops are right-aligned,
// and a run without splits or an entry with no run shows "-".
TEST(ContestTable, ColumnsAsWideAsTheirCellsNumbersOnTheRight)
{
    std::vector<ContestEntry> entries = {
        entry("entries/bob.txt", 0, {4500}, 58738),
        entry("entries/ann.txt", 9020, {4230, 6810}),
        unreadable("entries/cy.txt"),
        entry("dee.txt", 0),
    };
    // The standings decide the row order, so ann.txt (placed 1st) is listed before bob.txt
    // although it comes second in the input.
    EXPECT_EQ(contestTable(entries, rankEntries(entries)),
              "Place  Result       Splits             Wall stops  Script\n"
              "    1  00:09.02     00:04.23 00:06.81           0  entries/ann.txt\n"
              "    2  DNF 1/2      00:04.50                58738  entries/bob.txt\n"
              "    3  DNF 0/2      -                           0  dee.txt\n"
              "    -  cannot open  -                           -  entries/cy.txt\n");
}

// A refused script's row says why; a path with a newline or a control
// character keeps its row on one line and sends nothing raw to the terminal.
TEST(ContestTable, ARowSaysWhyAScriptHasNoRunAndEscapesControlCharacters)
{
    // The expected table writes newline, tab and carriage return as \n, \t and \r, and bell,
    // escape and delete as \x07, \x1b and \x7f. A backslash that is already in the path stays
    // single. Unranked rows sort by path, and the Result column widens to fit "cannot open (larger
    // than 16 MiB)".
    std::vector<ContestEntry> entries = {
        entry("new\nline.txt", 9020, {4230, 6810}),
        entry("tab\tcr\rbell\aesc\x1b[31mdel\x7f.txt", 9030, {4230, 6810}),
        unreadable("zero.txt", "not a regular file"),
        unreadable("big.txt", "larger than 16 MiB"),
        unreadable("gone.txt"),
        unreadable("huge.txt", "out of memory", true),
        unreadable("back\\slash.txt\n"),
    };
    EXPECT_EQ(contestTable(entries, rankEntries(entries)),
              "Place  Result                            Splits             Wall stops  Script\n"
              "    1  00:09.02                          00:04.23 00:06.81           0  new\\nline.txt\n"
              "    2  00:09.03                          00:04.23 00:06.81           0  "
              "tab\\tcr\\rbell\\x07esc\\x1b[31mdel\\x7f.txt\n"
              "    -  cannot open                       -                           -  back\\slash.txt\\n\n"
              "    -  cannot open (larger than 16 MiB)  -                           -  big.txt\n"
              "    -  cannot open                       -                           -  gone.txt\n"
              "    -  cannot run (out of memory)        -                           -  huge.txt\n"
              "    -  cannot open (not a regular file)  -                           -  zero.txt\n");
    // The message capitalises the verb and adds the reason in brackets only when one was given, as
    // gone.txt shows.
    EXPECT_EQ(noRunMessage(entries[2]), "Cannot open zero.txt (not a regular file)");
    EXPECT_EQ(noRunMessage(entries[4]), "Cannot open gone.txt");
    EXPECT_EQ(noRunMessage(entries[5]), "Cannot run huge.txt (out of memory)");
}

TEST(ContestTable, OnALevelWithTargetsTheTargetEachRunReachedFollowsTheResult)
{
    std::vector<ContestEntry> entries = {
        entry("slow.txt", 9030, {4230, 6810}),
        entry("gold.txt", 9000, {4230, 6810}),
        entry("record.txt", 8990, {4230, 6810}),
        unreadable("gone.txt"),
        entry("dnf.txt", 0, {4500}),
        entry("bronze.txt", 9500, {4230, 6810}),
    };
    // With targets, a Target column follows Result, with "-" for an unfinished run and for an
    // entry with no run. For example, 9030 ms is over silver's 9020 but within bronze's 9500, so
    // it is bronze, and 8990 equals the record.
    EXPECT_EQ(contestTable(entries, rankEntries(entries), TargetTimes{9500, 9020, 9000, 8990}),
              "Place  Result       Target  Splits             Wall stops  Script\n"
              "    1  00:08.99     record  00:04.23 00:06.81           0  record.txt\n"
              "    2  00:09.00     gold    00:04.23 00:06.81           0  gold.txt\n"
              "    3  00:09.03     bronze  00:04.23 00:06.81           0  slow.txt\n"
              "    4  00:09.50     bronze  00:04.23 00:06.81           0  bronze.txt\n"
              "    5  DNF 1/2      -       00:04.50                    0  dnf.txt\n"
              "    -  cannot open  -       -                           -  gone.txt\n");
}

}  // namespace
