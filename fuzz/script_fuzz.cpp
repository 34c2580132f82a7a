// script_fuzz.cpp -- any bytes as a driving script: parsed, then driven on a small walled track
//
// Covers NUL bytes, huge and negative numbers, very long lines, every kind of
// line end and none at all. Skipped lines go to a counting reporter, so no
// message is printed and no dialog can open.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "track/level.h"
#include "track/mask.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

constexpr int32_t TrackWidth = 200;
constexpr int32_t TrackHeight = 150;

// Open ground inside a 4-pixel wall, a checkpoint band and a goal band across
// the track, the start at (40, 75) facing right.
struct SmallTrack {
    SmallTrack()
    {
        std::vector<uint8_t> rgb(static_cast<size_t>(TrackWidth) * TrackHeight * 3, 0);
        auto paint = [&rgb](int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * TrackWidth + x) * 3];
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
        };
        for (int32_t y = 0; y < TrackHeight; ++y) {
            for (int32_t x = 0; x < TrackWidth; ++x) {
                if (x < 4 || y < 4 || x >= TrackWidth - 4 || y >= TrackHeight - 4)
                    paint(x, y, 255, 255, 255);
                else if (x >= 90 && x < 94)
                    paint(x, y, 0, 255, 0);
                else if (x >= 150 && x < 156)
                    paint(x, y, 255, 0, 0);
            }
        }
        paint(40, 75, 0, 0, 255);
        paint(30, 75, 255, 0, 255);
        decodeMask(level, TrackWidth, TrackHeight, rgb.data());
    }
    Level level;
};

size_t countLines(const std::string& text)
{
    size_t lines = 1;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SmallTrack track;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t lines = countLines(text);

    Vehicle vehicle;
    size_t rejected = 0;
    parseScript(vehicle, text, [&](const RejectedLine& line) {
        FUZZ_CHECK(line.lineNumber >= 1 && line.lineNumber <= lines);
        FUZZ_CHECK(!line.message.empty());
        ++rejected;
    });
    // One command per line at most; a bad wait line reports twice.
    FUZZ_CHECK(vehicle.commands.size() <= lines);
    FUZZ_CHECK(rejected <= 2 * lines);

    // Ten seconds of run time: every command that is due runs, the car stays on the track.
    Level& level = track.level;
    vehicle.reset(0, level.startX, level.startY, level.startHeading);
    for (uint32_t runTimeMs = 10; runTimeMs <= 10000; runTimeMs += 10) {
        vehicle.step(runTimeMs, level);
        FUZZ_CHECK(vehicle.cursor <= vehicle.commands.size());
        FUZZ_CHECK(std::fabs(vehicle.speed) <= vehicle.maxSpeed);
        FUZZ_CHECK(vehicle.x > 0 && vehicle.x < TrackWidth && vehicle.y > 0 && vehicle.y < TrackHeight);
        FUZZ_CHECK(std::isfinite(vehicle.heading));
        FUZZ_CHECK(vehicle.checkpointsPassed >= 0 && vehicle.checkpointsPassed <= level.checkpointCount);
    }
    return 0;
}
