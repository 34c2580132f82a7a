// startup_test.cpp -- the command-line check and the level number argument
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "stderr_match.h"

namespace {

std::string usageLine(const std::string& program)
{
    return "Startup Error: Give the level number as the first parameter and the input script as the second "
           "parameter!\n\nExample:\n\t" + program + " 1 script01.txt\n";
}

// A file that exists for as long as the tests run.
const char* existingScript = ZAMBRELLO_TEST_DIR "/app/startup_test.cpp";

void check(std::vector<const char*> arguments)
{
    arguments.push_back(nullptr);
    checkCommandLine(static_cast<int>(arguments.size()) - 1, const_cast<char**>(arguments.data()));
}

}  // namespace

TEST(CommandLine, RefusesTooFewArgumentsOrAScriptThatCannotBeOpened)
{
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
        const char* program;
    } cases[] = {
        {"no arguments", {"zambrello"}, "zambrello"},
        {"level number only", {"./build/zambrello", "1"}, "./build/zambrello"},
        {"missing script", {"/usr/games/zambrello", "1", "/nonexistent/script01.txt"}, "/usr/games/zambrello"},
        {"missing script and an extra argument", {"zambrello", "2", "nothere.txt", "extra"}, "zambrello"},
        {"empty script path", {"zambrello", "1", ""}, "zambrello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(check(c.arguments), ::testing::ExitedWithCode(1), exactly(usageLine(c.program)));
    }
}

TEST(CommandLine, AcceptsALevelAndAnOpenableScriptAndIgnoresTheRest)
{
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
    } cases[] = {
        {"level and script", {"zambrello", "1", existingScript}},
        {"a third argument", {"zambrello", "1", existingScript, "--fast"}},
        {"a level that is not a number", {"zambrello", "first", existingScript}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT((check(c.arguments), exit(0)), ::testing::ExitedWithCode(0), exactly(""));
    }
}

TEST(CommandLine, ReadsTheLevelNumberLikeADecimalPrefix)
{
    struct Case {
        const char* text;
        int32_t level;
    } cases[] = {
        {"1", 1},
        {"07", 7},
        {"123", 123},
        {"  \t12", 12},        // leading white space
        {"+3", 3},
        {"-2", -2},
        {"4th", 4},            // digits up to the first other character
        {"first", 0},          // a word gives level 0
        {"", 0},
        {"- 5", 0},
        {"99999999999", INT_MAX},  // out of range stops at the nearest int
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelNumberFromArgument(c.text), c.level) << '"' << c.text << '"';
}

TEST(CommandLine, CaptionIsTheScriptPathAsTypedWhateverItsLength)
{
    const std::string longPath = "levels/" + std::string(900, 'x') + ".txt";
    struct Case {
        std::string path;
        std::string caption;
    } cases[] = {
        {"script01.txt", "script01.txt - Zambrello"},
        {"./examples/../examples/level01.txt", "./examples/../examples/level01.txt - Zambrello"},
        {"%s %n", "%s %n - Zambrello"},  // never used as a format
        {longPath, longPath + " - Zambrello"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowCaption(c.path.c_str()), c.caption);
}
