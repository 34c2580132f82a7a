// level_targets.cpp -- a level's target times (bronze, silver, gold, the record) and the one a run reached
#include "sim/level_targets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/file_bytes.h"
#include "vehicle/run_clock.h"

namespace {

using Json = nlohmann::json;

// A time of the entry: a whole number of ms from 1 to UINT32_MAX.
bool readTime(const Json& entry, const char* key, uint32_t& timeMs)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_unsigned())
        return false;
    // Only JSON integers of 0 or more pass is_number_unsigned above, so 5530.0 and -5 are both
    // refused. Refusing 0 keeps a time apart from a recordMs of 0, which means no record. Refusing
    // anything over 32 bits lets the value fit timeMs.
    const uint64_t value = found->get<uint64_t>();
    if (value == 0 || value > UINT32_MAX)
        return false;
    timeMs = static_cast<uint32_t>(value);
    return true;
}

// The target after `medal`, the next one to beat; none after the record,
// nor after gold on a level without one.
std::optional<Medal> nextMedal(std::optional<Medal> medal, const TargetTimes& targets)
{
    // No target reached yet, so bronze is the first one to beat.
    if (!medal)
        return Medal::Bronze;
    if (*medal == Medal::Record || (*medal == Medal::Gold && targets.recordMs == 0))
        return std::nullopt;
    // Relies on the enum order Bronze, Silver, Gold, Record: Silver plus 1 is Gold.
    return static_cast<Medal>(static_cast<int>(*medal) + 1);
}

// Record falls out of the switch to recordMs, which is 0 on a level without one.
uint32_t medalTimeMs(const TargetTimes& targets, Medal medal)
{
    switch (medal) {
    case Medal::Bronze:
        return targets.bronzeMs;
    case Medal::Silver:
        return targets.silverMs;
    case Medal::Gold:
        return targets.goldMs;
    case Medal::Record:
        break;
    }
    return targets.recordMs;
}

// "gold", or "the record": the record is one lap, not a class of them.
std::string targetName(Medal medal)
{
    return medal == Medal::Record ? std::string("the record") : medalName(medal);
}

}  // namespace

std::optional<TargetTimes> parseLevelTargets(const std::string& text, int levelNumber, std::string& problem)
{
    problem.clear();
    Json file;
    try {
        file = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // error.byte is where in the text the parser stopped.
        problem = "not JSON (an error at byte " + std::to_string(error.byte) + ")";
        return std::nullopt;
    } catch (const Json::exception& error) {
        // A number too large for a double, say: "[json.exception.out_of_range.406] number
        // overflow parsing '1e400'" is told without the library's tag.
        const std::string what = error.what();
        // Only the part after the first "] " is kept; a message without that tag is shown whole.
        const size_t tagEnd = what.find("] ");
        problem = "not JSON (" + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)) + ")";
        return std::nullopt;
    }
    // Checking is_object first means a top level that is an array or a number reads as having no
    // "levels".
    const auto levels = file.is_object() ? file.find("levels") : file.end();
    if (levels == file.end() || !levels->is_object()) {
        problem = "no \"levels\" object";
        return std::nullopt;
    }
    // Entries are keyed by the level number in decimal, so level 3 is looked up as "3".
    const std::string key = std::to_string(levelNumber);
    const auto entry = levels->find(key);
    // A level the file does not list is not an error: problem stays empty, so loadLevelTargets
    // prints no warning.
    if (entry == levels->end())
        return std::nullopt;
    TargetTimes targets{};
    // The first bad time stops the checks, and one message covers all three keys.
    if (!entry->is_object() || !readTime(*entry, "bronze_ms", targets.bronzeMs)
        || !readTime(*entry, "silver_ms", targets.silverMs) || !readTime(*entry, "gold_ms", targets.goldMs)) {
        problem = "level " + key + ": bronze_ms, silver_ms and gold_ms must be whole numbers of ms above 0";
        return std::nullopt;
    }
    // Strictly falling: equal times such as silver 6110 and gold 6110 are refused.
    if (!(targets.bronzeMs > targets.silverMs && targets.silverMs > targets.goldMs)) {
        problem = "level " + key + ": the times must fall from bronze_ms to silver_ms to gold_ms";
        return std::nullopt;
    }
    // Without "record_ms", recordMs keeps its default of 0, meaning no record.
    if (entry->contains("record_ms")) {
        if (!readTime(*entry, "record_ms", targets.recordMs)) {
            problem = "level " + key + ": record_ms must be a whole number of ms above 0";
            return std::nullopt;
        }
        // A record equal to gold is refused too; it must be strictly faster.
        if (targets.recordMs >= targets.goldMs) {
            problem = "level " + key + ": record_ms must be under gold_ms";
            return std::nullopt;
        }
    }
    return targets;
}

std::optional<TargetTimes> loadLevelTargets(int levelNumber)
{
    std::string text;
    std::string reason;
    std::string problem;
    std::optional<TargetTimes> targets;
    // A failure with no reason of its own and errno ENOENT counts as a missing file and gives none
    // without a warning. Any other failure is reported with readFileBytes' reason, or errno's text
    // when it gives none.
    if (readFileBytes(TargetsPath, largestTargetsFileBytes, text, reason))
        targets = parseLevelTargets(text, levelNumber, problem);
    else if (reason.empty() && errno == ENOENT)
        return std::nullopt;
    else
        problem = "cannot be read: " + (reason.empty() ? std::string(strerror(errno)) : reason);
    // Parse problems land here as well; an unlisted level leaves problem empty and prints nothing.
    if (!problem.empty())
        fprintf(stderr, "%s: warning: %s; no target times\n", TargetsPath, problem.c_str());
    return targets;
}

std::optional<Medal> targetReached(const RunResult& result, const TargetTimes& targets)
{
    // An unfinished run reaches nothing, whatever its time.
    if (!result.finished)
        return std::nullopt;
    // Checked best first, so the first target met is the best one reached. For example, 5400 ms
    // against bronze 6680, silver 6110, gold 5530 and record 5300 fails the record, since 5400 is
    // over 5300, and gives Gold.
    for (Medal medal : {Medal::Record, Medal::Gold, Medal::Silver, Medal::Bronze}) {
        if (result.finishTimeMs <= medalTimeMs(targets, medal))
            return medal;
    }
    return std::nullopt;
}

const char* medalName(Medal medal)
{
    static const char* const names[] = {"bronze", "silver", "gold", "record"};
    // Indexed by the enum's value, so the names must stay in the order Bronze, Silver, Gold,
    // Record.
    return names[static_cast<int>(medal)];
}

std::string targetLine(const RunResult& result, const std::optional<TargetTimes>& targets)
{
    if (!targets || !result.finished)
        return "";
    const std::optional<Medal> reached = targetReached(result, *targets);
    std::string line = "Target reached: ";
    // The target's own time is shown in brackets, not the run's.
    line += reached ? targetName(*reached) + " (" + formatRunTime(medalTimeMs(*targets, *reached)) + ")" : "none";
    if (reached == Medal::Record) {
        // Reaching the record means finishTimeMs is at most recordMs, so this subtraction cannot
        // go below 0. A record of 5300 run in 5180 gives a margin of 120, printed as 0.12 s;
        // hundredths are cut off, so 125 also prints 0.12.
        const uint32_t marginMs = targets->recordMs - result.finishTimeMs;
        char beaten[96];
        snprintf(beaten, sizeof beaten, ", beaten by %u.%02u s: a new record, share your script!", marginMs / 1000,
                 marginMs % 1000 / 10);
        // A finish exactly at the record time gives a margin of 0 and prints ", equalled".
        line += marginMs == 0 ? ", equalled" : beaten;
    }
    // With nothing reached, the next target is bronze. After the record there is none, and none
    // after gold on a level with no record.
    if (const std::optional<Medal> next = nextMedal(reached, *targets))
        line += "; next to beat: " + targetName(*next) + " " + formatRunTime(medalTimeMs(*targets, *next));
    return line + "\n";
}
