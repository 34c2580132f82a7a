// driving_script.cpp -- reading a driving script into the vehicle's command list
//
// One command per line; lines end with any run of CR and LF, words are
// separated by blanks and tabs, "#" in the first column starts a comment.
// A bad line is reported and skipped, so the rest of the script still loads.
// Lines are numbered as an editor numbers them, so a caller that wants to say
// where a bad line is, or which line a command came from, can; the game
// itself shows only the message.
#include "vehicle/driving_script.h"

#include <algorithm>
#include <cstdint>

#include "app/file_bytes.h"
#include "app/warning_box.h"
#include "vehicle/decimal_number.h"
#include "vehicle/drive_commands.h"
#include "vehicle/vehicle.h"

namespace {

template <class Command>
DriveCommand* make()
{
    return new Command;
}

// The keywords without an argument, compared exactly, letter case included.
const struct {
    const char* keyword;
    DriveCommand* (*make)();
} plainCommands[] = {
    {"forward", make<ForwardCommand>}, {"release", make<ReleaseCommand>}, {"reverse", make<ReverseCommand>},
    {"brake", make<BrakeCommand>},     {"left", make<LeftCommand>},       {"straight", make<StraightCommand>},
    {"right", make<RightCommand>},
};

// Shows the message in the warning box; the box never says where the line is.
void showRejectedLine(const RejectedLine& rejected)
{
    reportError(rejected.caption, "%s", rejected.message.c_str());
}

// The command for one line's words, or null when the line is not a command.
DriveCommand* commandFor(const std::vector<std::string>& words, const std::string& line, uint32_t lineNumber,
                         const RejectedLineReporter& report)
{
    const std::string& keyword = words[0];
    if (keyword == "wait") {
        const int32_t duration = words.size() >= 2 ? readDecimalInt32(words[1].c_str()) : 0;
        if (duration > 0)
            return new WaitCommand(duration);
        report({lineNumber, "Error", "Invalid wait command: " + line});
        return nullptr;
    }
    for (const auto& plain : plainCommands) {
        if (keyword == plain.keyword)
            return plain.make();
    }
    return nullptr;
}

}  // namespace

void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters)
{
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

bool readScriptFile(const char* path, std::string& text, std::string& reason)
{
    // A failed read never leaves part of a text: a script is never run from part of itself.
    return readFileBytes(path, largestScriptFileBytes, text, reason);
}

std::string cannotOpenMessage(const std::string& path, const std::string& reason)
{
    return "Cannot open " + path + (reason.empty() ? "" : " (" + reason + ")");
}

std::vector<std::string> commandKeywords()
{
    std::vector<std::string> keywords = {"wait"};
    for (const auto& plain : plainCommands)
        keywords.push_back(plain.keyword);
    return keywords;
}

void loadScript(Vehicle& vehicle, const char* path, const RejectedLineReporter& report,
                std::vector<uint32_t>* commandLines)
{
    std::string text;
    std::string reason;
    if (!readScriptFile(path, text, reason))
        fatalError("File error", "%s", cannotOpenMessage(path, reason).c_str());
    parseScript(vehicle, text, report, commandLines);
}

void parseScript(Vehicle& vehicle, const std::string& text, const RejectedLineReporter& report,
                 std::vector<uint32_t>* commandLines)
{
    const RejectedLineReporter reject = report ? report : showRejectedLine;
    vehicle.clearCommands();
    if (commandLines)
        commandLines->clear();

    // Lines are the runs of characters between CR and LF characters, so empty
    // lines never reach the parser; CR LF, a lone CR and LF each end one line.
    const std::string script = text.substr(0, text.find('\0'));
    uint32_t lineNumber = 1;
    std::vector<std::string> words;
    for (std::string::size_type start = 0; start < script.size();) {
        if (script[start] == '\r' || script[start] == '\n') {
            if (script.compare(start, 2, "\r\n") == 0)
                ++start;
            ++start;
            ++lineNumber;
            continue;
        }
        const std::string::size_type end = std::min(script.find_first_of("\r\n", start), script.size());
        const std::string line = script.substr(start, end - start);
        start = end;

        if (line[0] == '#')
            continue;
        words.clear();
        tokenize(line, words, " \t");
        if (words.empty())
            continue;
        if (DriveCommand* command = commandFor(words, line, lineNumber, reject)) {
            vehicle.appendCommand(command);
            if (commandLines)
                commandLines->push_back(lineNumber);
        } else {
            reject({lineNumber, "Error", "Invalid command: " + line});
        }
    }
}
