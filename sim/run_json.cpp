// run_json.cpp -- a run as one JSON object, for programs that read the simulator's results
#include "sim/run_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// To 1 / perUnit; dividing the whole number gives the double nearest the
// decimal, so that it prints as the short decimal.
double rounded(float value, double perUnit)
{
    // For example, 3.14159f with perUnit 100 gives 314.159, which rounds to 314, and 314 / 100
    // prints as 3.14.
    return std::round(value * perUnit) / perUnit;
}

Json eventJson(const RunEvent& event)
{
    // This is indexed by the enum's underlying value, so these names must stay in RunEventKind's
    // order.
    static const char* const kinds[] = {"checkpoint", "wall", "finish"};
    // ordered_json keeps insertion order, so the keys print as listed. A line of 0 means no
    // command had run yet, and it becomes null.
    Json json = {
        {"time_ms", event.timeMs},
        {"line", event.line == 0 ? Json(nullptr) : Json(event.line)},
        {"kind", kinds[static_cast<int>(event.kind)]},
        {"x", rounded(event.x, 100)},
        {"y", rounded(event.y, 100)},
        {"speed", rounded(event.speedPxPerStep, 1000)},
    };
    // The keys that belong to one kind are appended after the common ones, so they always come
    // last in the object.
    if (event.kind == RunEventKind::Checkpoint)
        json["checkpoint"] = event.checkpoint;
    if (event.kind == RunEventKind::Wall) {
        json["stops"] = event.stops;
        json["until_ms"] = event.lastStopMs;
        json["side"] = event.wallSide;
    }
    return json;
}

}  // namespace

nlohmann::ordered_json runSummaryJson(const RunResult& result, const std::string& scriptPath, int levelNumber,
                                      const std::optional<TargetTimes>& targets)
{
    // "errors" is always an array, and it is empty when the loader rejected no line.
    Json errors = Json::array();
    for (const RejectedLine& rejected : result.errors)
        errors.push_back({{"line", rejected.lineNumber}, {"message", rejected.message}});
    // Without targets, both keys stay null. Within the targets, a recordMs of 0 means the level
    // has no record and becomes null.
    Json targetTimes = nullptr;
    Json reached = nullptr;
    if (targets) {
        targetTimes = {{"bronze_ms", targets->bronzeMs},
                       {"silver_ms", targets->silverMs},
                       {"gold_ms", targets->goldMs},
                       {"record_ms", targets->recordMs == 0 ? Json(nullptr) : Json(targets->recordMs)}};
        // "target_reached" gets a name only when targetReached returns a medal; otherwise it stays
        // null.
        if (const std::optional<Medal> medal = targetReached(result, *targets))
            reached = medalName(*medal);
    }
    return {
        {"script", scriptPath},
        {"level", levelNumber},
        {"finished", result.finished},
        {"time_ms", result.finished ? Json(result.finishTimeMs) : Json(nullptr)},
        {"checkpoints", result.checkpointsPassed},
        {"checkpoint_count", result.checkpointCount},
        {"splits_ms", result.splitsMs},
        {"wall_stops", result.wallStops},
        {"targets", targetTimes},
        {"target_reached", reached},
        {"errors", errors},
    };
}

nlohmann::ordered_json runJson(const RunResult& result, const std::string& scriptPath, int levelNumber,
                               const std::optional<TargetTimes>& targets)
{
    Json json = runSummaryJson(result, scriptPath, levelNumber, targets);
    // json["events"] is added after every summary key, so "events" prints last. The reference lets
    // the loop push into it in place.
    Json& events = json["events"] = Json::array();
    for (const RunEvent& event : result.events)
        events.push_back(eventJson(event));
    return json;
}

std::string jsonText(const nlohmann::ordered_json& json)
{
    // The dump indents by 2 spaces and keeps non-ASCII UTF-8 as it is. With the replace handler,
    // invalid UTF-8 becomes U+FFFD instead of making dump throw.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
