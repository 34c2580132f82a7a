// warning_box_test.cpp -- the stderr line, the choice of dialog program and how it is run
//
// The dialog programs here are stand-ins written into a temporary folder that
// becomes the whole PATH: each records the argument vector and the standard
// input it was given, after a short pause, so a caller that does not wait
// for the box to close finds no record yet. One more stand-in leaves at once
// without reading its input, as a dialog that fails to start does.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialog_command.h"
#include "app/warning_box.h"
#include "stderr_match.h"

namespace {

// Shell metacharacters, markup, a backslash and a leading dash: a message
// that reaches the dialog through anything but an argument vector changes.
const char* trickyPath = "-data/$(touch pwned);'x' \"y\" <b>&amp; C:\\games\\car.png";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitOnNul(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '\0') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

class WarningBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zambrello-box-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // A stand-in dialog program that records its arguments (and, for
    // xmessage, its standard input) half a second after it starts.
    void installTool(const std::string& name)
    {
        std::string body = "/bin/sleep 0.5\n";
        if (name == "xmessage")
            body += "/bin/cat > \"" + folder + "/" + name + ".stdin\"\n";
        installProgram(name, body + recordArguments(name));
    }
    // A stand-in that records its arguments and exits at once, reading nothing.
    void installQuitter(const std::string& name) { installProgram(name, recordArguments(name)); }

    std::string recordArguments(const std::string& name) const
    {
        return "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + folder + "/" + name + ".args\"\n";
    }
    void installProgram(const std::string& name, const std::string& body)
    {
        std::string path = folder + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\n" << body;
        script.close();
        chmod(path.c_str(), 0755);
    }

    bool ran(const std::string& name) const { return access((folder + "/" + name + ".args").c_str(), F_OK) == 0; }
    std::vector<std::string> argumentsOf(const std::string& name) const
    {
        return splitOnNul(readFile(folder + "/" + name + ".args"));
    }

    // The environment of a child that may show a box: the stand-ins are the
    // only programs on PATH; a null value unsets the variable.
    void prepareChild(const char* display, const char* waylandDisplay, const char* noDialog) const
    {
        setenv("PATH", folder.c_str(), 1);
        setOrUnset("DISPLAY", display);
        setOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        setOrUnset("ZAMBRELLO_NO_DIALOG", noDialog);
    }
    static void setOrUnset(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::string folder;
};

}  // namespace

TEST_F(WarningBox, RunsTheFirstDialogProgramFoundWithTheMessageUntouchedAndWaitsForIt)
{
    const std::string message = std::string("Cannot load image: ") + trickyPath;
    const std::string doubled = "-data/$(touch pwned);'x' \"y\" <b>&amp; C:\\\\games\\\\car.png";
    const std::vector<std::string> zenityArguments = {"--warning", "--no-markup", "--title=Error",
                                                      "--text=Cannot load image: " + doubled};
    const std::vector<std::string> kdialogArguments = {"--title", "Error", "--sorry", message};
    struct Case {
        const char* display;
        const char* waylandDisplay;
        std::vector<std::string> installed;
        std::string used;
        std::vector<std::string> arguments;
    } cases[] = {
        {":0", nullptr, {"zenity", "kdialog", "xmessage"}, "zenity", zenityArguments},
        {":0", nullptr, {"kdialog", "xmessage"}, "kdialog", kdialogArguments},
        {":0",
         nullptr,
         {"xmessage"},
         "xmessage",
         {"-title", "Error", "-center", "-buttons", "OK:0", "-default", "OK", "-file", "-"}},
        // A Wayland-only desktop: GTK and Qt dialogs open there, xmessage is passed over.
        {nullptr, "wayland-0", {"zenity", "kdialog", "xmessage"}, "zenity", zenityArguments},
        {nullptr, "wayland-0", {"kdialog", "xmessage"}, "kdialog", kdialogArguments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used + (c.display ? " on X" : " on Wayland"));
        std::system(("rm -f '" + folder + "'/*").c_str());
        for (const std::string& tool : c.installed)
            installTool(tool);
        EXPECT_EXIT(
            {
                prepareChild(c.display, c.waylandDisplay, nullptr);
                reportError("Error", "Cannot load image: %s", trickyPath);
                // The stand-in writes its record only after its pause.
                exit(ran(c.used) ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), exactly("Error: " + message + "\n"));
        EXPECT_EQ(argumentsOf(c.used), c.arguments);
        for (const std::string& tool : c.installed)
            EXPECT_EQ(ran(tool), tool == c.used) << tool;
        if (c.used == "xmessage") {
            EXPECT_EQ(readFile(folder + "/xmessage.stdin"), message);
        }
    }
}

namespace {

// Hooked into fork() in the parent, before fork() returns there: waits until
// the child has ended, without reaping it, so the caller's next steps find it gone.
void waitUntilTheChildHasEnded()
{
    siginfo_t info;
    while (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

}  // namespace

TEST_F(WarningBox, ADialogThatEndsWithoutReadingItsInputDoesNotEndTheCallerWithSigpipe)
{
    installQuitter("xmessage");
    EXPECT_EXIT(
        {
            prepareChild(":0", nullptr, nullptr);
            // A game started from a shell has SIGPIPE's default action: the end of the process.
            signal(SIGPIPE, SIG_DFL);
            // The message goes to xmessage's standard input only once xmessage
            // has exited, so the pipe has lost its last reader: every time, not
            // just when the scheduler happens to run the dialog first.
            pthread_atfork(nullptr, waitUntilTheChildHasEnded, nullptr);
            reportError("Error", "No characters in font");
            struct sigaction action;
            sigaction(SIGPIPE, nullptr, &action);
            exit(action.sa_handler == SIG_DFL ? 0 : 3);  // 3: SIGPIPE left ignored
        },
        ::testing::ExitedWithCode(0), exactly("Error: No characters in font\n"));
    EXPECT_TRUE(ran("xmessage"));
}

TEST_F(WarningBox, WritesOnlyTheStderrLineWithoutADisplayOrWhenSwitchedOff)
{
    // xmessage is the only dialog program here, and it needs an X display.
    struct Case {
        const char* what;
        const char* display;
        const char* waylandDisplay;
        const char* noDialog;
        bool shown;
    } cases[] = {
        {"switched off", ":0", nullptr, "1", false},
        {"no display", nullptr, nullptr, nullptr, false},
        {"empty display", "", nullptr, nullptr, false},
        {"Wayland only: xmessage needs X", nullptr, "wayland-0", nullptr, false},
        {"Wayland with X beside it", ":0", "wayland-0", nullptr, true},
        {"switch set to 0 leaves the box on", ":0", nullptr, "0", true},
        {"empty switch leaves the box on", ":0", nullptr, "", true},
    };
    installTool("xmessage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -f '" + folder + "'/xmessage.*").c_str());
        EXPECT_EXIT(
            {
                prepareChild(c.display, c.waylandDisplay, c.noDialog);
                reportError("Error", "No characters in font");
                exit(0);
            },
            ::testing::ExitedWithCode(0), exactly("Error: No characters in font\n"));
        EXPECT_EQ(ran("xmessage"), c.shown);
    }
}

TEST_F(WarningBox, WithNoDialogProgramTheStderrLineIsAllAndTheCallReturns)
{
    EXPECT_EXIT(
        {
            prepareChild(":0", "wayland-0", nullptr);
            reportError("File error", "Cannot open file: %s", "script.txt");
            exit(0);
        },
        ::testing::ExitedWithCode(0), exactly("File error: Cannot open file: script.txt\n"));
}

TEST(WarningText, KeepsLinesAndCutsLongMessagesAt999Characters)
{
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    const std::string longText(5000, 'x');
    EXPECT_EXIT((reportError("Error", "%s", longText.c_str()), exit(0)), ::testing::ExitedWithCode(0),
                exactly("Error: " + std::string(999, 'x') + "\n"));
    EXPECT_EXIT((reportError("Error",
                             "Level mask must be same size with level image!\nLevel %d (%s) image: "
                             "%dx%d, mask: %dx%d",
                             1, "data/level01mask.png", 800, 600, 799, 600),
                 exit(0)),
                ::testing::ExitedWithCode(0),
                exactly("Error: Level mask must be same size with level image!\n"
                        "Level 1 (data/level01mask.png) image: 800x600, mask: 799x600\n"));
}

TEST(WarningText, FatalErrorShowsTheMessageThenExitsWithStatus1)
{
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    EXPECT_EXIT(fatalError("Error", "Cannot lock mask surface"), ::testing::ExitedWithCode(1),
                exactly("Error: Cannot lock mask surface\n"));
}

TEST(DialogCommand, PrefersZenityThenKdialogThenXmessageAndSearchesPathInOrder)
{
    struct Case {
        const char* what;
        const char* searchPath;
        std::set<std::string> executables;
        const char* program;  // null: none found
    } cases[] = {
        {"the program order beats the PATH order", "/a:/b", {"/a/xmessage", "/b/zenity"}, "/b/zenity"},
        {"the first folder holding it", "/a:/b", {"/a/kdialog", "/b/kdialog"}, "/a/kdialog"},
        {"an empty entry is the current folder", "/a::/b", {"./xmessage", "/b/xmessage"}, "./xmessage"},
        {"a trailing empty entry too", "/a:", {"./kdialog"}, "./kdialog"},
        {"nothing there", "/a:/b", {"/c/zenity"}, nullptr},
        {"no PATH at all", nullptr, {"/usr/bin/zenity"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogCommand command;
        bool found = findDialogCommand(
            c.searchPath, {true, false}, [&](const std::string& path) { return c.executables.count(path) > 0; },
            "Error", "text", &command);
        EXPECT_EQ(found, c.program != nullptr);
        if (c.program) {
            EXPECT_EQ(command.program, c.program);
        }
    }
}

TEST(DialogCommand, XmessageNeedsXWhileZenityAndKdialogOpenOnEitherDesktop)
{
    struct Case {
        const char* what;
        const char* display;
        const char* waylandDisplay;
        std::set<std::string> executables;
        const char* program;  // null: none can show the box
    } cases[] = {
        {"X: xmessage", ":0", nullptr, {"/a/xmessage"}, "/a/xmessage"},
        {"Wayland: zenity", nullptr, "wayland-0", {"/a/zenity", "/a/xmessage"}, "/a/zenity"},
        {"Wayland: kdialog", nullptr, "wayland-0", {"/a/kdialog", "/a/xmessage"}, "/a/kdialog"},
        {"Wayland: not xmessage", nullptr, "wayland-0", {"/a/xmessage"}, nullptr},
        {"both: xmessage", ":1", "wayland-1", {"/a/xmessage"}, "/a/xmessage"},
        {"empty values are no desktop", "", "", {"/a/zenity", "/a/kdialog", "/a/xmessage"}, nullptr},
        {"no desktop", nullptr, nullptr, {"/a/zenity", "/a/kdialog", "/a/xmessage"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogCommand command;
        bool found = findDialogCommand(
            "/a", dialogDisplays(c.display, c.waylandDisplay),
            [&](const std::string& path) { return c.executables.count(path) > 0; }, "Error", "text", &command);
        EXPECT_EQ(found, c.program != nullptr);
        if (c.program) {
            EXPECT_EQ(command.program, c.program);
        }
    }
}

TEST(DialogCommand, OnlyASetNonZeroSwitchTurnsTheBoxOff)
{
    struct Case {
        const char* value;
        bool disabled;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases)
        EXPECT_EQ(dialogsDisabled(c.value), c.disabled) << (c.value ? c.value : "(unset)");
}
