// startup_test.cpp -- the command-line check, the level number argument and SDL's start on a machine without sound
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "stderr_match.h"

namespace {

std::string usageLine(const std::string& program)
{
    return "Startup Error: Give the level number as the first parameter and the input script as the second "
           "parameter!\n\nExample:\n\t"
           + program + " 1 script01.txt\n";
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
    char folder[] = "/tmp/zambrello_startup_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
    } cases[] = {
        {"level and script", {"zambrello", "1", existingScript}},
        {"a third argument", {"zambrello", "1", existingScript, "--fast"}},
        {"a level that is not a number", {"zambrello", "first", existingScript}},
        // It opens at once; the script's loader refuses it, with the reason.
        {"a FIFO without a writer", {"zambrello", "1", fifo.c_str()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT((check(c.arguments), exit(0)), ::testing::ExitedWithCode(0), exactly(""));
    }
    remove(fifo.c_str());
    rmdir(folder);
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
        {"  \t12", 12},  // leading white space
        {"+3", 3},
        {"-2", -2},
        {"4th", 4},    // digits up to the first other character
        {"first", 0},  // a word gives level 0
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

namespace {

// Which audio drivers work on the machine that initSdlOn pretends to be.
enum class Sound { None, SilentDriverOnly, Every };
Sound machineSound;
// One entry per call of initSdlOn: the SDL_AUDIODRIVER of that moment and the flags.
std::string initCalls;

// SDL_Init on a machine with `machineSound`: where the configured audio
// driver cannot work it fails as SDL does when no driver can; otherwise the
// real SDL_Init runs. Only a stand-in can make the first try fail: left to
// choose, the SDL here ends on its ALSA driver, which is linked in and starts
// even with no sound card, and no setting but SDL_AUDIODRIVER changes that.
int initSdlOn(Uint32 flags)
{
    const char* driver = getenv("SDL_AUDIODRIVER");
    initCalls += initCalls.empty() ? "" : " ";
    initCalls += driver ? "'" + std::string(driver) + "'" : std::string("unset");
    char flagText[16];
    snprintf(flagText, sizeof flagText, "/%#x", static_cast<unsigned>(flags));
    initCalls += flagText;
    const bool silent = driver && strcmp(driver, "dummy") == 0;
    if (machineSound == Sound::None || (machineSound == Sound::SilentDriverOnly && !silent)) {
        SDL_SetError("No available audio device");
        return -1;
    }
    return SDL_Init(flags);
}

void setOrUnset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// What the child reports on stderr after initSdl: the stand-in's calls, then
// the error, or whether SDL's audio runs on the silent driver. (Which real
// driver SDL picks when it has the choice differs between machines.)
void reportInit(int result)
{
    if (!initCalls.empty())
        fprintf(stderr, "calls: %s\n", initCalls.c_str());
    char driver[32];
    if (result < 0)
        fprintf(stderr, "failed: %s\n", SDL_GetError());
    else if (!SDL_AudioDriverName(driver, sizeof driver))
        fprintf(stderr, "audio: none\n");
    else
        fprintf(stderr, "audio: %s\n", strcmp(driver, "dummy") == 0 ? "dummy" : "SDL's choice");
}

}  // namespace

// Each case runs in a child, so SDL and the environment start afresh.
TEST(InitSdl, WithoutSoundRetriesOnceWithTheSilentDriverUnlessADriverIsConfigured)
{
    ASSERT_TRUE(getenv("DISPLAY")) << "needs an X display; tools/run_tests.sh starts one";
    struct Case {
        const char* what;
        Sound sound;
        const char* configured;  // SDL_AUDIODRIVER before the start; null: unset
        const char* report;
    } cases[] = {
        {"no sound: the silent driver", Sound::SilentDriverOnly, nullptr,
         "calls: unset/0x100031 'dummy'/0x100031\naudio: dummy\n"},
        {"empty means unset", Sound::SilentDriverOnly, "", "calls: ''/0x100031 'dummy'/0x100031\naudio: dummy\n"},
        {"the player's driver stands", Sound::SilentDriverOnly, "alsa",
         "calls: 'alsa'/0x100031\nfailed: No available audio device\n"},
        {"one retry, then the failure", Sound::None, nullptr,
         "calls: unset/0x100031 'dummy'/0x100031\nfailed: No available audio device\n"},
        {"sound works: one try", Sound::Every, nullptr, "calls: unset/0x100031\naudio: SDL's choice\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                machineSound = c.sound;
                setOrUnset("SDL_AUDIODRIVER", c.configured);
                unsetenv("SDL_VIDEODRIVER");
                reportInit(initSdl(initSdlOn));
                exit(0);
            },
            ::testing::ExitedWithCode(0), exactly(c.report));
    }
}

// The driver the retry picks, with the real SDL_Init.
TEST(InitSdl, RealSdlStartsOnTheSilentDriver)
{
    ASSERT_TRUE(getenv("DISPLAY")) << "needs an X display; tools/run_tests.sh starts one";
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            reportInit(initSdl());
            exit(0);
        },
        ::testing::ExitedWithCode(0), exactly("audio: dummy\n"));
}
