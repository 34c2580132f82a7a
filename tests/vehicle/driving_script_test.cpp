// driving_script_test.cpp -- splitting text, reading script files and reporting bad lines
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <typeindex>
#include <unistd.h>
#include <vector>

#include "vehicle/drive_commands.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

namespace {

// One word per command ("wait 500" for waits), to compare command lists.
std::vector<std::string> describe(const Vehicle& vehicle)
{
    static const std::map<std::type_index, std::string> names = {
        {typeid(ForwardCommand), "forward"}, {typeid(ReleaseCommand), "release"}, {typeid(ReverseCommand), "reverse"},
        {typeid(BrakeCommand), "brake"},     {typeid(LeftCommand), "left"},       {typeid(StraightCommand), "straight"},
        {typeid(RightCommand), "right"},
    };
    std::vector<std::string> described;
    for (const auto& command : vehicle.commands) {
        const DriveCommand& c = *command;
        if (auto wait = dynamic_cast<const WaitCommand*>(&c))
            described.push_back("wait " + std::to_string(wait->duration));
        else
            described.push_back(names.count(typeid(c)) ? names.at(typeid(c)) : "?");
    }
    return described;
}

// A script file in a fresh temporary folder.
struct ScriptFile {
    ScriptFile()
    {
        char folder[] = "/tmp/zambrello_script_XXXXXX";
        directory = mkdtemp(folder);
        path = directory + "/script.txt";
    }
    ~ScriptFile()
    {
        remove(path.c_str());
        rmdir(directory.c_str());
    }
    void write(const std::string& text) const
    {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    std::string directory;
    std::string path;
};

// Loads the text from a file and returns what the loader wrote to stderr.
std::string loadCapturingMessages(Vehicle& vehicle, const ScriptFile& file, const std::string& text)
{
    file.write(text);
    testing::internal::CaptureStderr();
    loadScript(vehicle, file.path.c_str());
    return testing::internal::GetCapturedStderr();
}

TEST(Tokenize, SplitsOnAnyRunOfDelimitersAndAppends)
{
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"forward", {"forward"}},
        {"  wait \t 500  ms ", {"wait", "500", "ms"}},
        {"a\tb", {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens = {"kept"};
        tokenize(c.text, tokens, " \t");
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(tokens, expected) << '"' << c.text << '"';
    }
    std::vector<std::string> lines;
    tokenize("\r\n\r\none\r\rtwo\n\n", lines, "\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

// What each script line loads, and what the player is told about it.
TEST(LoadScript, EachLineYieldsItsCommandOrItsMessages)
{
    struct Case {
        std::string line;
        std::vector<std::string> commands;
        std::string messages;
    } cases[] = {
        {"forward", {"forward"}, ""},
        {"release", {"release"}, ""},
        {"reverse", {"reverse"}, ""},
        {"brake", {"brake"}, ""},
        {"left", {"left"}, ""},
        {"straight", {"straight"}, ""},
        {"right", {"right"}, ""},
        {"wait 500", {"wait 500"}, ""},
        // Notes after a command do no harm.
        {"forward and away", {"forward"}, ""},
        {"\tleft\t# sharp", {"left"}, ""},
        {"wait 200 then right", {"wait 200"}, ""},
        // The wait number is read like atoi: digits up to the first other character.
        {"wait 500ms", {"wait 500"}, ""},
        {"wait +7", {"wait 7"}, ""},
        {"wait 007", {"wait 7"}, ""},
        // Too large for 32 bits: clamped to the largest int32.
        {"wait 99999999999999999999", {"wait 2147483647"}, ""},
        {"wait 2147483648", {"wait 2147483647"}, ""},
        // A bad wait shows two boxes and adds nothing.
        {"wait", {}, "Error: Invalid wait command: wait\nError: Invalid command: wait\n"},
        {"wait 0", {}, "Error: Invalid wait command: wait 0\nError: Invalid command: wait 0\n"},
        {"wait -5", {}, "Error: Invalid wait command: wait -5\nError: Invalid command: wait -5\n"},
        {"wait ms500", {}, "Error: Invalid wait command: wait ms500\nError: Invalid command: wait ms500\n"},
        {"wait -99999999999",
         {},
         "Error: Invalid wait command: wait -99999999999\nError: Invalid command: wait -99999999999\n"},
        // Keywords are exact, letter case included; the message keeps the line's blanks.
        {"Forward", {}, "Error: Invalid command: Forward\n"},
        {"forward:", {}, "Error: Invalid command: forward:\n"},
        {"wait500", {}, "Error: Invalid command: wait500\n"},
        {"  fly  ", {}, "Error: Invalid command:   fly  \n"},
        // Comments start in the first column only.
        {"# wait 100", {}, ""},
        {"#", {}, ""},
        {" # note", {}, "Error: Invalid command:  # note\n"},
        // Only blanks and tabs: no words, no message.
        {" \t \t", {}, ""},
        // A byte-order mark belongs to the first word.
        {"\xEF\xBB\xBF"
         "forward",
         {},
         "Error: Invalid command: \xEF\xBB\xBF"
         "forward\n"},
        {"\xEF\xBB\xBF# comment", {}, "Error: Invalid command: \xEF\xBB\xBF# comment\n"},
    };
    ScriptFile file;
    for (const Case& c : cases) {
        Vehicle vehicle;
        const std::string messages = loadCapturingMessages(vehicle, file, c.line + "\n");
        EXPECT_EQ(describe(vehicle), c.commands) << '"' << c.line << '"';
        EXPECT_EQ(messages, c.messages) << '"' << c.line << '"';
    }
}

TEST(LoadScript, AllLineEndStylesLoadTheSameCommands)
{
    const std::vector<std::string> expected = {"forward", "wait 2000", "right", "wait 500", "straight"};
    for (const char* lineEnd : {"\n", "\r\n", "\r", "\n\n\r\n"}) {
        std::string text;
        for (const char* line : {"forward", "wait 2000", "right", "# turn", "wait 500", "straight"})
            text += std::string(line) + lineEnd;
        ScriptFile file;
        Vehicle vehicle;
        EXPECT_EQ(loadCapturingMessages(vehicle, file, text), "");
        EXPECT_EQ(describe(vehicle), expected) << "line end " << ::testing::PrintToString(lineEnd);
    }
}

TEST(LoadScript, BadLinesAreSkippedAndTheRestLoadsInOrder)
{
    ScriptFile file;
    Vehicle vehicle;
    const std::string messages = loadCapturingMessages(vehicle, file, "forward\nfly\nwait 0\nright\n");
    EXPECT_EQ(describe(vehicle), (std::vector<std::string>{"forward", "right"}));
    EXPECT_EQ(messages, "Error: Invalid command: fly\n"
                        "Error: Invalid wait command: wait 0\n"
                        "Error: Invalid command: wait 0\n");
}

TEST(LoadScript, TextEndsAtTheFirstNulByte)
{
    ScriptFile file;
    Vehicle vehicle;
    const std::string text("forward\nright\0left\nfly\n", 23);
    EXPECT_EQ(loadCapturingMessages(vehicle, file, text), "");
    EXPECT_EQ(describe(vehicle), (std::vector<std::string>{"forward", "right"}));
}

TEST(LoadScript, LastLineWithoutLineEndAndLongScriptsLoadWhole)
{
    std::string text;
    std::vector<std::string> expected;
    for (int i = 1; i <= 20000; ++i) {  // several read chunks
        text += "wait " + std::to_string(i) + "\n";
        expected.push_back("wait " + std::to_string(i));
    }
    text += "left";
    expected.push_back("left");
    ScriptFile file;
    Vehicle vehicle;
    EXPECT_EQ(loadCapturingMessages(vehicle, file, text), "");
    EXPECT_EQ(describe(vehicle), expected);
}

TEST(LoadScript, ReloadReplacesTheWholeList)
{
    ScriptFile file;
    Vehicle vehicle;
    loadCapturingMessages(vehicle, file, "forward\nwait 10\nleft\n");
    ASSERT_EQ(vehicle.commands.size(), 3u);
    loadCapturingMessages(vehicle, file, "reverse\n");
    EXPECT_EQ(describe(vehicle), (std::vector<std::string>{"reverse"}));
    EXPECT_EQ(loadCapturingMessages(vehicle, file, "# nothing left\n\n"), "");
    EXPECT_TRUE(vehicle.commands.empty()) << "old commands go even when no line is valid";
    EXPECT_EQ(loadCapturingMessages(vehicle, file, ""), "");
    EXPECT_TRUE(vehicle.commands.empty());
}

TEST(LoadScript, CommandLinesFromAFile)
{
    ScriptFile file;
    file.write("# go\r\nforward\r\n\r\nwait 100\r\n");
    Vehicle vehicle;
    std::vector<uint32_t> commandLines;
    loadScript(vehicle, file.path.c_str(), nullptr, &commandLines);
    EXPECT_EQ(commandLines, (std::vector<uint32_t>{2, 4}));
}

// The text of a file, or false for one that cannot be opened or read to its
// end, without a message and without ending the process; a file that is not
// a regular one, or is larger than any script, is refused before it is read
// whole, and the reason says why (a FIFO without a writer would block,
// /dev/zero would fill the memory).
TEST(ReadScriptFile, GivesTheTextOrFalseWithTheReasonForARefusedFile)
{
    ScriptFile file;
    const std::string text("forward\r\nwait 10\0junk\0", 22);
    file.write(text);
    std::string read = "old";
    std::string reason = "old";
    EXPECT_TRUE(readScriptFile(file.path.c_str(), read, reason));
    EXPECT_EQ(read, text) << "every byte, NUL and all";
    EXPECT_EQ(reason, "");

    const std::string fifo = file.directory + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Sparse files: their size costs no disk.
    const std::string largest = file.directory + "/largest.txt";
    const std::string tooLarge = file.directory + "/too-large.txt";
    ASSERT_EQ(truncate(file.path.c_str(), 0), 0);
    for (const auto& [path, bytes] :
         {std::pair{largest, largestScriptFileBytes}, {tooLarge, largestScriptFileBytes + 1}}) {
        FILE* sparse = fopen(path.c_str(), "wb");
        ASSERT_NE(sparse, nullptr);
        fclose(sparse);
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bytes)), 0);
    }
    read = "old";
    EXPECT_TRUE(readScriptFile(largest.c_str(), read, reason)) << "16 MiB exactly";
    EXPECT_EQ(read.size(), largestScriptFileBytes);

    const struct {
        const char* label;
        std::string path;
        const char* reason;
    } unreadable[] = {
        {"a missing file", file.directory + "/missing.txt", ""},
        {"a directory", file.directory, "not a regular file"},
        {"a file whose reads fail", "/proc/self/mem", ""},
        {"a FIFO without a writer", fifo, "not a regular file"},
        {"an endless device", "/dev/zero", "not a regular file"},
        {"one byte over 16 MiB", tooLarge, "larger than 16 MiB"},
    };
    for (const auto& c : unreadable) {
        testing::internal::CaptureStderr();
        read = "old";
        reason = "old";
        EXPECT_FALSE(readScriptFile(c.path.c_str(), read, reason)) << c.label;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.label;
        EXPECT_EQ(read, "") << c.label << ": no part of a text";
        EXPECT_EQ(reason, c.reason) << c.label;
    }
    remove(fifo.c_str());
    remove(largest.c_str());
    remove(tooLarge.c_str());
}

// The game's message: "Cannot open PATH" as it always was, the reason after
// it when the file was refused, as a picture's message gives it.
TEST(LoadScriptDeathTest, ARefusedFileEndsTheProgramWithTheReason)
{
    ScriptFile file;
    const std::string fifo = file.directory + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Vehicle vehicle;
    EXPECT_EXIT(loadScript(vehicle, fifo.c_str()), testing::ExitedWithCode(1),
                "^File error: Cannot open " + fifo + " \\(not a regular file\\)\n$");
    EXPECT_EXIT(loadScript(vehicle, "/dev/zero"), testing::ExitedWithCode(1),
                "^File error: Cannot open /dev/zero \\(not a regular file\\)\n$");
    remove(fifo.c_str());
}

TEST(LoadScriptDeathTest, MissingFileEndsTheProgram)
{
    ScriptFile file;
    Vehicle vehicle;
    EXPECT_EXIT(loadScript(vehicle, file.path.c_str()), testing::ExitedWithCode(1),
                "File error: Cannot open /tmp/zambrello_script_.*/script\\.txt\n");
}

TEST(LoadScriptDeathTest, ReloadAfterTheFileWasDeletedEndsTheProgram)
{
    ScriptFile file;
    Vehicle vehicle;
    loadCapturingMessages(vehicle, file, "forward\n");
    remove(file.path.c_str());
    EXPECT_EXIT(loadScript(vehicle, file.path.c_str()), testing::ExitedWithCode(1),
                "File error: Cannot open .*script\\.txt");
}

}  // namespace
