// large_script_test.cpp -- scripts of megabytes, and lines of a megabyte, load whole and correctly
//
// Each script is written to a file and read back through loadScript, the way
// the game reads it on every restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "vehicle/drive_commands.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// A mebibyte, 1,048,576 bytes, is the unit for the script sizes and the long lines below.
constexpr size_t OneMiB = 1 << 20;

// `text` repeated until the result holds at least `bytes` bytes.
std::string repeated(const std::string& text, size_t bytes)
{
    std::string result;
    // The loop stops as soon as the size reaches `bytes`, so the last append overshoots by less
    // than one copy of `text`; reserving that much more means the string never grows again.
    result.reserve(bytes + text.size());
    while (result.size() < bytes)
        result += text;
    return result;
}

struct Loaded {
    size_t commands = 0;
    size_t waits = 0;
    uint64_t waitedMs = 0;
    std::vector<RejectedLine> rejected;
};

// Writes `text` to a fresh temporary file, loads it through loadScript as the game does, deletes
// the file, and counts the commands, the WaitCommands and their summed durations, along with every
// line the loader rejected.
Loaded loadThroughFile(const std::string& text)
{
    // mkstemp needs a writable array ending in six X characters, which it replaces in place with a
    // unique name.
    char path[] = "/tmp/zambrello_large_script_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    FILE* file = fdopen(fd, "wb");
    EXPECT_EQ(fwrite(text.data(), 1, text.size(), file), text.size());
    // Closing the stream also closes the descriptor from mkstemp and flushes the whole text to
    // disk before loadScript opens the path.
    fclose(file);

    Vehicle vehicle;
    Loaded loaded;
    loadScript(vehicle, path, [&loaded](const RejectedLine& line) { loaded.rejected.push_back(line); });
    remove(path);
    loaded.commands = vehicle.commands.size();
    for (const auto& command : vehicle.commands) {
        // Only WaitCommands add to the wait tally; the sum is kept in 64 bits so many waits of up
        // to INT32_MAX cannot overflow it.
        if (auto wait = dynamic_cast<const WaitCommand*>(command.get())) {
            ++loaded.waits;
            loaded.waitedMs += static_cast<uint64_t>(wait->duration);
        }
    }
    return loaded;
}

TEST(LargeScript, MegabytesOfLinesAndMegabyteLinesLoadWhole)
{
    // Seven commands, a comment and a blank line per block, with CR LF line ends.
    const std::string block = "forward\r\nwait 25\r\nleft\r\nright\r\n# note\r\n\r\nbrake\r\nstraight\r\nrelease\r\n";
    const std::string twoMiB = repeated(block, 2 * OneMiB);
    // The 67-byte block goes into 2 MiB 31,300.8 times, so repeated ends after 31,301 whole blocks
    // and this division gives exactly that count.
    const size_t blocks = twoMiB.size() / block.size();
    const std::string longNote(OneMiB, 'x');
    const std::string longDigits(OneMiB, '7');

    // Expected results: a megabyte of digits counts as a wait of INT32_MAX ms, "wait 250" run into
    // a megabyte of x counts as 250 ms, and "reverse\r" is 8 bytes, so 2 MiB of it holds 262,144
    // commands.
    struct Case {
        const char* what;
        std::string text;
        size_t commands, waits;
        uint64_t waitedMs;
        size_t rejected;
    } cases[] = {
        {"a 2 MiB script", twoMiB, blocks * 7, blocks, blocks * 25, 0},
        {"a 2 MiB script of one command per CR", repeated("reverse\r", 2 * OneMiB), 2 * OneMiB / 8, 0, 0, 0},
        {"a command with a 1 MiB note, no line end", "forward " + longNote, 1, 0, 0, 0},
        {"a wait with a 1 MiB second word", "wait 250" + longNote + "\nbrake\n", 2, 1, 250, 0},
        {"a wait of a 1 MiB number", "wait " + longDigits + "\n", 1, 1, INT32_MAX, 0},
        {"a 1 MiB line that is no command", longNote + "\nforward\n", 1, 0, 0, 1},
        {"1 MiB of line ends only", repeated("\r\n\n\r", OneMiB), 0, 0, 0, 0},
        {"1 MiB of blanks and tabs on one line", repeated(" \t", OneMiB) + "\nleft", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = loadThroughFile(c.text);
        EXPECT_EQ(loaded.commands, c.commands);
        EXPECT_EQ(loaded.waits, c.waits);
        EXPECT_EQ(loaded.waitedMs, c.waitedMs);
        EXPECT_EQ(loaded.rejected.size(), c.rejected);
    }
}

TEST(LargeScript, AMegabyteBadLineIsReportedWholeWithItsNumber)
{
    const std::string longNote(OneMiB, 'x');
    const Loaded loaded = loadThroughFile("forward\n\n" + longNote + "\r\nbrake");
    ASSERT_EQ(loaded.rejected.size(), 1u);
    EXPECT_EQ(loaded.rejected[0].lineNumber, 3u);
    EXPECT_EQ(loaded.rejected[0].message, "Invalid command: " + longNote);
    EXPECT_EQ(loaded.commands, 2u);
}

}  // namespace
