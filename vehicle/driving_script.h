// driving_script.h -- reading a driving script into the vehicle's command list
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Vehicle;

// Appends to `tokens` every maximal run of characters of `text` that are not
// in `delimiters`, in order; never an empty string.
void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);

// One message about a line the loader skipped. `lineNumber` counts from 1 the
// way text editors do: LF, CR LF and a lone CR each end one line, blank lines
// and comments included.
struct RejectedLine {
    uint32_t lineNumber;
    const char* caption;
    std::string message;
};
// Receives the messages about skipped lines; an empty one shows each message
// in the warning box, as the game does.
using RejectedLineReporter = std::function<void(const RejectedLine&)>;

// No real script comes near this; the limit keeps a runaway file (/dev/zero,
// one made by mistake) from filling the memory.
constexpr size_t largestScriptFileBytes = size_t{16} << 20;

// The whole file at `path` in `text`, read as pictures are read
// (app/file_bytes.h): false, with `text` empty, when it cannot be opened or
// read to its end (errno says why, `reason` is empty) or is refused (not a
// regular file, larger than largestScriptFileBytes: `reason` says which).
// Shows nothing, so that a caller that must not end the process can say so itself.
bool readScriptFile(const char* path, std::string& text, std::string& reason);

// "Cannot open PATH", with " (REASON)" after it when there is a reason: the
// message for a script readScriptFile could not give.
std::string cannotOpenMessage(const std::string& path, const std::string& reason);

// Every command's first word, "wait" included: what an editor highlights as a command.
std::vector<std::string> commandKeywords();

// Replaces the vehicle's commands with those of the script file at `path`.
// A file that readScriptFile cannot give shows cannotOpenMessage as a "File
// error" and ends the process; each bad line is reported and skipped. When
// `commandLines` is given, it is filled with the line number of each command,
// in the same order. The caller resets the vehicle next.
void loadScript(Vehicle& vehicle, const char* path, const RejectedLineReporter& report = nullptr,
                std::vector<uint32_t>* commandLines = nullptr);

// The same from script text already in memory (ends at the first NUL byte).
void parseScript(Vehicle& vehicle, const std::string& text, const RejectedLineReporter& report = nullptr,
                 std::vector<uint32_t>* commandLines = nullptr);
