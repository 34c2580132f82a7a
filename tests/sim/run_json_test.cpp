// run_json_test.cpp -- a run as one JSON object: every field, nulls where there is no value
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/run_json.h"
#include "sim/script_run.h"
#include "tests/sim/finished_run.h"

namespace {

// Checks every field, the value of each event and the order of the keys. An event line of 0 is
// written as null, and "checkpoint" appears only on checkpoint events. Positions are rounded to
// two decimals and speeds to three, so 320.125 becomes 320.13 and 4.1234 becomes 4.123. Only the
// line and message of an error are written. A finish at 9870 equals silver's time, so the run
// reached silver.
TEST(RunJson, AFinishedRunWithEveryKindOfEvent)
{
    RunResult result = finishedRun(9870, 2);
    result.splitsMs = {3410, 3410};
    result.wallStops = 38;
    result.errors = {{7, "Error", "Invalid command: Left"}};
    result.events = {
        {RunEventKind::Checkpoint, 3410, 0, 400.2f, 440.6f, 2.5f, 1},
        {RunEventKind::Checkpoint, 3410, 0, 400.2f, 440.6f, 2.5f, 2},
        {RunEventKind::Wall, 5200, 9, 652.4f, 160.5f, 4.1234f, 0, 37, 12400, "ahead-left"},
        {RunEventKind::Wall, 13000, 9, 20, 30, 1, 0, 1, 13000, "behind"},
        {RunEventKind::Finish, 9870, 14, 320.125f, 160, 3},
    };
    const nlohmann::json expected = nlohmann::json::parse(R"({
        "script": "my.txt", "level": 3, "finished": true, "time_ms": 9870,
        "checkpoints": 2, "checkpoint_count": 2, "splits_ms": [3410, 3410], "wall_stops": 38,
        "targets": {"bronze_ms": 12000, "silver_ms": 9870, "gold_ms": 8000, "record_ms": 7500},
        "target_reached": "silver",
        "errors": [{"line": 7, "message": "Invalid command: Left"}],
        "events": [
            {"time_ms": 3410, "line": null, "kind": "checkpoint", "x": 400.2, "y": 440.6, "speed": 2.5,
             "checkpoint": 1},
            {"time_ms": 3410, "line": null, "kind": "checkpoint", "x": 400.2, "y": 440.6, "speed": 2.5,
             "checkpoint": 2},
            {"time_ms": 5200, "line": 9, "kind": "wall", "x": 652.4, "y": 160.5, "speed": 4.123,
             "stops": 37, "until_ms": 12400, "side": "ahead-left"},
            {"time_ms": 13000, "line": 9, "kind": "wall", "x": 20.0, "y": 30.0, "speed": 1.0,
             "stops": 1, "until_ms": 13000, "side": "behind"},
            {"time_ms": 9870, "line": 14, "kind": "finish", "x": 320.13, "y": 160.0, "speed": 3.0}
        ]})");
    const nlohmann::ordered_json actual = runJson(result, "my.txt", 3, TargetTimes{12000, 9870, 8000, 7500});
    // Parsing the dump into a plain json lets the values be compared whatever their key order. The
    // order is then checked on its own below.
    EXPECT_EQ(nlohmann::json::parse(actual.dump()), expected) << actual.dump(2);
    std::vector<std::string> keys;
    for (const auto& field : actual.items())
        keys.push_back(field.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"script", "level", "finished", "time_ms", "checkpoints", "checkpoint_count",
                                        "splits_ms", "wall_stops", "targets", "target_reached", "errors", "events"}))
        << "keys in the documented order";
}

TEST(RunJson, AnUnfinishedRunHasNoTimeAndReachedNoTarget)
{
    RunResult result;
    result.lastStepMs = 600000;
    result.checkpointCount = 1;
    // This level has no record_ms, so the targets object should carry a null record.
    const nlohmann::ordered_json json = runJson(result, "s.txt", 1, TargetTimes{300, 200, 100});
    EXPECT_TRUE(json["time_ms"].is_null());
    // Comparing the dumped text checks the key order inside targets and the null record too.
    EXPECT_EQ(json["targets"].dump(), R"({"bronze_ms":300,"silver_ms":200,"gold_ms":100,"record_ms":null})")
        << "in this order, null for a targets file without a record";
    EXPECT_TRUE(json["target_reached"].is_null());
    EXPECT_EQ(json["finished"], false);
    EXPECT_EQ(json["checkpoints"], 0);
    EXPECT_TRUE(json["splits_ms"].is_array() && json["splits_ms"].empty());
    EXPECT_TRUE(json["events"].is_array() && json["events"].empty());
    EXPECT_TRUE(json["errors"].is_array() && json["errors"].empty());
}

// Both a finish under the record (7000) and one at it (7500) reach the record, while 7510 falls
// back to gold.
TEST(RunJson, ARunAtOrUnderTheRecordReachedTheRecord)
{
    for (uint32_t finishMs : {7000u, 7500u}) {
        const nlohmann::ordered_json json =
            runJson(finishedRun(finishMs), "r.txt", 1, TargetTimes{9000, 8500, 8000, 7500});
        EXPECT_EQ(json["target_reached"], "record") << finishMs;
    }
    EXPECT_EQ(runJson(finishedRun(7510), "r.txt", 1, TargetTimes{9000, 8500, 8000, 7500})["target_reached"], "gold");
}

TEST(RunJson, ALevelWithoutTargetsHasNullTargets)
{
    const RunResult result = finishedRun(9870);
    // With no targets passed, the two target keys are still written, as null.
    const nlohmann::ordered_json json = runJson(result, "s.txt", 6);
    EXPECT_TRUE(json.contains("targets") && json["targets"].is_null()) << json.dump(2);
    EXPECT_TRUE(json.contains("target_reached") && json["target_reached"].is_null()) << json.dump(2);
}

}  // namespace
