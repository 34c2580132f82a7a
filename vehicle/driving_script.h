// driving_script.h -- reading a driving script into the vehicle's command list
#pragma once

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

// The whole file at `path` in `text`; false, with `text` empty and errno
// saying why, when it cannot be opened or read to its end (a directory, say).
// Shows nothing, so that a caller that must not end the process can say so itself.
bool readScriptFile(const char* path, std::string& text);

// Replaces the vehicle's commands with those of the script file at `path`.
// A file that cannot be opened or read to its end shows "Cannot open %s" and
// ends the process; each bad line is reported and skipped. When
// `commandLines` is given, it is filled with the line number of each command,
// in the same order. The caller resets the vehicle next.
void loadScript(Vehicle& vehicle, const char* path, const RejectedLineReporter& report = nullptr,
                std::vector<uint32_t>* commandLines = nullptr);

// The same from script text already in memory (ends at the first NUL byte).
void parseScript(Vehicle& vehicle, const std::string& text, const RejectedLineReporter& report = nullptr,
                 std::vector<uint32_t>* commandLines = nullptr);
