// unreadable_script_test.cpp -- a script path that opens but cannot be read to its end ends the program
//
// fopen succeeds on a directory and on /proc/self/mem, but every read of them
// fails (EISDIR, EIO). Running the car on the part that was read, or on
// nothing, would hide the problem; the loader treats both as a file it cannot open.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

TEST(UnreadableScriptDeathTest, EndsWithCannotOpen)
{
    char folder[] = "/tmp/zambrello_unreadable_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const struct {
        const char* label;
        std::string path;
        std::string message;
    } cases[] = {
        {"a directory", folder, std::string("Cannot open ") + folder + " \\(not a regular file\\)"},
        {"a file whose reads fail", "/proc/self/mem", "Cannot open /proc/self/mem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FILE* probe = fopen(c.path.c_str(), "rb");
        ASSERT_NE(probe, nullptr) << "the path must open for this case to mean anything";
        fclose(probe);
        Vehicle vehicle;
        EXPECT_EXIT(loadScript(vehicle, c.path.c_str()), testing::ExitedWithCode(1),
                    "^File error: " + c.message + "\n$");
    }
    rmdir(folder);
}

}  // namespace
