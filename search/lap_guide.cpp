// lap_guide.cpp -- a level's lap as the search follows it: centre line, corners and the stages' barriers, read from
// JSON
#include "search/lap_guide.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using nlohmann::json;

// Every parse failure leaves through here, as a std::runtime_error whose message starts "lap
// guide: " and then names the field.
[[noreturn]] void fault(const std::string& field, const std::string& problem)
{
    throw std::runtime_error("lap guide: " + field + ": " + problem);
}

// The path is a prefix joined directly to the key, so path "corners[2]." and key "turn" report
// "corners[2].turn: missing".
const json& member(const json& object, const std::string& key, const std::string& path)
{
    const auto found = object.find(key);
    if (found == object.end())
        fault(path + key, "missing");
    return *found;
}

// Accepts integer and floating JSON numbers alike; whole() below accepts only integers.
double number(const json& object, const std::string& key, const std::string& path = "")
{
    const json& value = member(object, key, path);
    if (!value.is_number())
        fault(path + key, "expected a number");
    return value.get<double>();
}

int32_t whole(const json& object, const std::string& key, const std::string& path = "")
{
    const json& value = member(object, key, path);
    if (!value.is_number_integer())
        fault(path + key, "expected a whole number");
    return value.get<int32_t>();
}

const json& array(const json& object, const std::string& key)
{
    const json& value = member(object, key, "");
    if (!value.is_array())
        fault(key, "expected an array");
    return value;
}

}  // namespace

// Parsing with exceptions turned off yields a discarded value on bad syntax, so broken JSON gets
// the same runtime_error as a wrong field, not the library's own parse_error.
LapGuide parseLapGuide(const std::string& jsonText)
{
    const json document = json::parse(jsonText, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        fault("the file", "not a JSON object");
    LapGuide guide;
    guide.level = whole(document, "level");
    const json& name = member(document, "name", "");
    // The key must be present, but a value that is not a string leaves the name empty rather than
    // failing.
    guide.name = name.is_string() ? name.get<std::string>() : "";
    guide.widthPx = number(document, "width_px");
    if (!(guide.widthPx > 0))
        fault("width_px", "must be above 0");
    for (const json& barrier : array(document, "barriers")) {
        // Entries are numbered from 1 in messages: the size before push_back plus one.
        const std::string path = "barriers[" + std::to_string(guide.barriers.size() + 1) + "]";
        if (!barrier.is_array() || barrier.size() != 4 || !barrier[0].is_number() || !barrier[1].is_number()
            || !barrier[2].is_number() || !barrier[3].is_number())
            fault(path, "expected [x1, y1, x2, y2]");
        guide.barriers.push_back(
            {barrier[0].get<double>(), barrier[1].get<double>(), barrier[2].get<double>(), barrier[3].get<double>()});
    }
    // Zero barriers would leave no stage at all, so an empty array fails.
    if (guide.barriers.empty())
        fault("barriers", "at least one needed, for the stage from the start");

    // Corners are read before points so that each point's corner number can be checked against how
    // many corners exist.
    for (const json& corner : array(document, "corners")) {
        const std::string path = "corners[" + std::to_string(guide.corners.size() + 1) + "].";
        if (!corner.is_object())
            fault(path, "expected an object");
        const json& turn = member(corner, "turn", path);
        if (turn != "left" && turn != "right")
            fault(path + "turn", "expected \"left\" or \"right\"");
        guide.corners.push_back({whole(corner, "number", path), turn.get<std::string>(), whole(corner, "degrees", path),
                                 number(corner, "radius_px", path)});
        // After push_back, the size is this corner's 1-based place, so the third corner must carry
        // number 3.
        if (guide.corners.back().number != static_cast<int32_t>(guide.corners.size()))
            fault(path + "number", "corners must be numbered 1, 2, 3 ... in order");
    }

    for (const json& point : array(document, "points")) {
        const std::string path = "points[" + std::to_string(guide.points.size() + 1) + "]";
        if (!point.is_array() || point.size() != 4 || !point[0].is_number() || !point[1].is_number()
            || !point[2].is_number() || !point[3].is_number_integer())
            fault(path, "expected [x, y, distance_px, corner]");
        const GuidePoint read = {point[0].get<double>(), point[1].get<double>(), point[2].get<double>(),
                                 point[3].get<int32_t>()};
        // Starting from -1 lets the first point sit at 0; after that distances must strictly grow,
        // so 0, 12.5, 30 passes, while a repeated 12.5 fails.
        const double lastPx = guide.points.empty() ? -1 : guide.points.back().distancePx;
        if (!(read.distancePx > lastPx))
            fault(path, "distances must grow from 0");
        // The corner must be between 1 and the count of corners read above.
        if (read.corner < 1 || read.corner > static_cast<int32_t>(guide.corners.size()))
            fault(path, "no such corner");
        guide.points.push_back(read);
    }
    // Fewer than three points are rejected.
    if (guide.points.size() < 3)
        fault("points", "at least 3 needed");
    return guide;
}
