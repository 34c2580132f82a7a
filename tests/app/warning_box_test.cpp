// warning_box_test.cpp -- the stderr line, the choice of dialog program and how it is run
//
// The dialog programs here are stand-ins written into a temporary folder that
// becomes the whole PATH: each records the argument vector and the standard
// input it was given, after a short pause, so a caller that does not wait
// for the box to close finds no record yet.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        std::string path = folder + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\n/bin/sleep 0.5\n";
        if (name == "xmessage")
            script << "/bin/cat > \"" << folder << "/" << name << ".stdin\"\n";
        script << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" << folder << "/" << name << ".args\"\n";
        script.close();
        chmod(path.c_str(), 0755);
    }

    bool ran(const std::string& name) const { return access((folder + "/" + name + ".args").c_str(), F_OK) == 0; }
    std::vector<std::string> argumentsOf(const std::string& name) const
    {
        return splitOnNul(readFile(folder + "/" + name + ".args"));
    }

    // The environment of a child that may show a box: the stand-ins are the
    // only programs on PATH.
    void prepareChild(const char* display, const char* noDialog) const
    {
        setenv("PATH", folder.c_str(), 1);
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        if (noDialog)
            setenv("ZAMBRELLO_NO_DIALOG", noDialog, 1);
        else
            unsetenv("ZAMBRELLO_NO_DIALOG");
    }

    std::string folder;
};

}  // namespace

TEST_F(WarningBox, RunsTheFirstDialogProgramFoundWithTheMessageUntouchedAndWaitsForIt)
{
    const std::string message = std::string("Cannot load image: ") + trickyPath;
    const std::string doubled = "-data/$(touch pwned);'x' \"y\" <b>&amp; C:\\\\games\\\\car.png";
    struct Case {
        std::vector<std::string> installed;
        std::string used;
        std::vector<std::string> arguments;
    } cases[] = {
        {{"zenity", "kdialog", "xmessage"},
         "zenity",
         {"--warning", "--no-markup", "--title=Error", "--text=Cannot load image: " + doubled}},
        {{"kdialog", "xmessage"}, "kdialog", {"--title", "Error", "--sorry", message}},
        {{"xmessage"},
         "xmessage",
         {"-title", "Error", "-center", "-buttons", "OK:0", "-default", "OK", "-file", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        std::system(("rm -f '" + folder + "'/*").c_str());
        for (const std::string& tool : c.installed)
            installTool(tool);
        EXPECT_EXIT(
            {
                prepareChild(":0", nullptr);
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

TEST_F(WarningBox, WritesOnlyTheStderrLineWithoutADisplayOrWhenSwitchedOff)
{
    struct Case {
        const char* what;
        const char* display;
        const char* noDialog;
        bool shown;
    } cases[] = {
        {"switched off", ":0", "1", false},
        {"no display", nullptr, nullptr, false},
        {"empty display", "", nullptr, false},
        {"switch set to 0 leaves the box on", ":0", "0", true},
        {"empty switch leaves the box on", ":0", "", true},
    };
    installTool("xmessage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -f '" + folder + "'/xmessage.*").c_str());
        EXPECT_EXIT(
            {
                prepareChild(c.display, c.noDialog);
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
            prepareChild(":0", nullptr);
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
    EXPECT_EXIT((reportError("Error", "Level mask must be same size with level image!\nLevel %d (%s) image: "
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
            c.searchPath, [&](const std::string& path) { return c.executables.count(path) > 0; }, "Error",
            "text", &command);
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
