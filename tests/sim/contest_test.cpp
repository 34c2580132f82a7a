// contest_test.cpp -- every script of a contest run on threads, and the ranking as JSON
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/contest_json.h"
#include "sim/contest_run.h"
#include "sim/run_json.h"
#include "test_level.h"
#include "tests/sim/finished_run.h"
#include "tests/sim/script_folder.h"

namespace {

// Only the path and the run are set; every other field of the entry keeps its default.
ContestEntry entryOf(const std::string& path, const std::optional<RunResult>& run)
{
    ContestEntry entry;
    entry.scriptPath = path;
    entry.run = run;
    return entry;
}

// Each kind of entrant: finishing, pinned, at rest, circling, bad lines.
const struct {
    const char* name;
    const char* text;
} entrants[] = {
    {"finish.txt", "forward\nwait 800\nleft\nwait 300\nstraight\n"},
    {"finish-later.txt", "wait 700\nforward\nwait 800\nleft\nwait 300\nstraight\n"},
    {"pinned.txt", "forward\n"},
    {"rest.txt", ""},
    {"circle.txt", "forward\nwait 250\nrelease\nright\n"},
    {"bad-lines.txt", "Forward\nwait\nreverse\n"},
    {"pinned-then-back.txt", "forward\nwait 20000\nreverse\n"},
};

TEST(ContestRun, EachScriptsRunInItsPlaceWhateverTheThreads)
{
    ScriptFolder scripts;
    std::vector<std::string> paths;
    // Three copies of the seven entrants make 21 scripts, each named after its copy so that the
    // files differ.
    for (int copy = 0; copy < 3; ++copy) {
        for (const auto& entrant : entrants)
            paths.push_back(scripts.write(std::to_string(copy) + entrant.name, entrant.text));
    }
    // The missing file takes index 4 and the folder takes the last index. These two are the
    // unreadable paths checked below, out of 23 in all.
    paths.insert(paths.begin() + 4, scripts.folder + "/missing.txt");
    paths.push_back(scripts.folder);  // a folder cannot be read as a script

    BoxLevel level;
    const uint32_t maxTimeMs = 120000;
    // The single-threaded contest is the reference that every other thread count must match.
    const std::vector<ContestEntry> oneThread = runContest(paths, level, maxTimeMs, 1);
    ASSERT_EQ(oneThread.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        const ContestEntry& entry = oneThread[i];
        EXPECT_EQ(entry.scriptPath, paths[i]);
        const bool readable = i != 4 && i + 1 != paths.size();
        ASSERT_EQ(entry.run.has_value(), readable) << paths[i];
        if (!readable)
            continue;
        // The run as a single run of the same script gives it, events aside.
        std::string text, reason;
        ASSERT_TRUE(readScriptFile(paths[i].c_str(), text, reason));
        // The single run ends when the car is pinned, so its summary can match the contest's run
        // of the same script.
        const RunResult single = runScript(text, level, maxTimeMs, {}, SettledRun::EndWhenPinned);
        // Compared through the summary JSON rather than as RunResults, because the contest's run
        // keeps no events.
        EXPECT_EQ(runSummaryJson(*entry.run, paths[i], 1), runSummaryJson(single, paths[i], 1)) << paths[i];
        EXPECT_TRUE(entry.run->events.empty()) << "a ranking keeps no events";
    }

    const std::string expected = contestJson(oneThread, rankEntries(oneThread), 1, maxTimeMs).dump();
    // 64 threads is more than the 23 scripts, so some threads have nothing to run.
    for (unsigned threads : {2u, 5u, 64u}) {
        const std::vector<ContestEntry> entries = runContest(paths, level, maxTimeMs, threads);
        EXPECT_EQ(contestJson(entries, rankEntries(entries), 1, maxTimeMs).dump(), expected) << threads << " threads";
    }
}

TEST(ContestJson, TheLevelTheTimeLimitAndEachRunInRankingOrderWithItsPlace)
{
    RunResult finished = finishedRun(9020, 1);
    finished.splitsMs = {4100};
    finished.errors = {{3, "Error", "Invalid command: fly"}};
    // Only the finish time, the checkpoint count and the wall stops are set, so no checkpoint is
    // reached and there are no splits.
    RunResult unfinished;
    unfinished.lastStepMs = 30000;
    unfinished.checkpointCount = 1;
    unfinished.wallStops = 2980;
    // Listed out of order: the ranking puts fast first and slow second. gone has no run, so it
    // takes no place and comes last with only an error.
    const std::vector<ContestEntry> entries = {entryOf("slow.txt", unfinished), entryOf("gone.txt", std::nullopt),
                                               entryOf("fast.txt", finished)};

    const nlohmann::ordered_json json =
        contestJson(entries, rankEntries(entries), 4, 30000, TargetTimes{12000, 10000, 9100, 9020});
    const nlohmann::json expected = nlohmann::json::parse(R"({"level": 4, "max_time_ms": 30000, "runs": [
        {"place": 1, "script": "fast.txt", "level": 4, "finished": true, "time_ms": 9020, "checkpoints": 1,
         "checkpoint_count": 1, "splits_ms": [4100], "wall_stops": 0,
         "targets": {"bronze_ms": 12000, "silver_ms": 10000, "gold_ms": 9100, "record_ms": 9020},
         "target_reached": "record",
         "errors": [{"line": 3, "message": "Invalid command: fly"}]},
        {"place": 2, "script": "slow.txt", "level": 4, "finished": false, "time_ms": null, "checkpoints": 0,
         "checkpoint_count": 1, "splits_ms": [], "wall_stops": 2980,
         "targets": {"bronze_ms": 12000, "silver_ms": 10000, "gold_ms": 9100, "record_ms": 9020},
         "target_reached": null, "errors": []},
        {"place": null, "script": "gone.txt", "level": 4, "error": "Cannot open gone.txt"}]})");
    // Both sides are parsed again, so the comparison ignores key order; the next check tests the
    // order of the keys.
    EXPECT_EQ(nlohmann::json::parse(json.dump()), expected) << json.dump(2);
    EXPECT_EQ(json["runs"][0].begin().key(), "place") << "the place first, then the run as a single run gives it";
}

}  // namespace
