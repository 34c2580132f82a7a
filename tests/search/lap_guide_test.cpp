// lap_guide_test.cpp -- the lap guide read from JSON, and a message naming the field for each fault
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "search/lap_guide.h"

namespace {

// The one guide every case starts from: its second barrier ends at 8.5, a fraction read back
// below, and its three points' distances 0, 2 and 4.5 grow from 0 and each names corner 1, the
// only corner.
const std::string goodGuide = R"({
  "level": 3, "name": "Three", "width_px": 90,
  "barriers": [[1, 2, 3, 4], [5, 6, 7, 8.5]],
  "corners": [{"number": 1, "x": 10, "y": 10, "radius_px": 60, "turn": "left", "degrees": 90}],
  "points": [[0, 0, 0, 1], [2, 0, 2, 1], [4, 0, 4.5, 1]]
})";

// The good guide with `from` replaced by `to`.
std::string spoiled(const std::string& from, const std::string& to)
{
    std::string text = goodGuide;
    // Only the first occurrence of `from` is replaced, and it must occur: find would return npos,
    // and replace then throws std::out_of_range instead of giving a spoiled guide.
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(LapGuide, AGoodGuideIsReadWhole)
{
    const LapGuide guide = parseLapGuide(goodGuide);
    EXPECT_EQ(guide.level, 3);
    EXPECT_EQ(guide.name, "Three");
    EXPECT_EQ(guide.widthPx, 90);
    // Asserted before indexing, so a short list stops the test instead of reading past its end.
    ASSERT_EQ(guide.barriers.size(), 2u);
    EXPECT_EQ(guide.barriers[1].y2, 8.5);
    ASSERT_EQ(guide.corners.size(), 1u);
    EXPECT_EQ(guide.corners[0].turn, "left");
    EXPECT_EQ(guide.corners[0].degrees, 90);
    ASSERT_EQ(guide.points.size(), 3u);
    EXPECT_EQ(guide.points[2].distancePx, 4.5);
}

TEST(LapGuide, EachFaultIsNamedByItsField)
{
    // The messages count entries from 1: the second barrier is barriers[2] and the first corner
    // corners[1]. A truncated file and a JSON array get the same message.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"[1, 2]", "lap guide: the file: not a JSON object"},
        {"{\"level\": ", "lap guide: the file: not a JSON object"},
        {spoiled("\"level\": 3, ", ""), "lap guide: level: missing"},
        {spoiled("\"width_px\": 90", "\"width_px\": -1"), "lap guide: width_px: must be above 0"},
        {spoiled("\"barriers\": [[1, 2, 3, 4], [5, 6, 7, 8.5]]", "\"barriers\": []"),
         "lap guide: barriers: at least one needed, for the stage from the start"},
        {spoiled("[5, 6, 7, 8.5]", "[5, 6, 7]"), "lap guide: barriers[2]: expected [x1, y1, x2, y2]"},
        {spoiled("\"turn\": \"left\"", "\"turn\": \"up\""),
         "lap guide: corners[1].turn: expected \"left\" or \"right\""},
        {spoiled("\"number\": 1", "\"number\": 2"),
         "lap guide: corners[1].number: corners must be numbered 1, 2, 3 ... in order"},
        {spoiled("[2, 0, 2, 1]", "[2, 0, 0, 1]"), "lap guide: points[2]: distances must grow from 0"},
        {spoiled("[4, 0, 4.5, 1]", "[4, 0, 4.5, 2]"), "lap guide: points[3]: no such corner"},
        {spoiled("[4, 0, 4.5, 1]", "[4, 0, 4.5]"), "lap guide: points[3]: expected [x, y, distance_px, corner]"},
        {spoiled(", [2, 0, 2, 1], [4, 0, 4.5, 1]", ""), "lap guide: points: at least 3 needed"},
    };
    for (const auto& c : cases) {
        try {
            // Each case spoils one rule. Points [2, 0, 0, 1] repeats distance 0, so distances must
            // grow strictly. Dropping two points leaves one, short of three.
            parseLapGuide(c.text);
            // Records the failure and goes on to the next case instead of stopping the loop.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            // The whole message must match, field name included; an exception not derived from
            // std::runtime_error escapes the loop and fails the test.
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

}  // namespace
