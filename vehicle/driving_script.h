// driving_script.h -- reading a driving script into the vehicle's command list
#pragma once

#include <string>
#include <vector>

class Vehicle;

// Appends to `tokens` every maximal run of characters of `text` that are not
// in `delimiters`, in order; never an empty string.
void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);

// Replaces the vehicle's commands with those of the script file at `path`.
// A file that cannot be opened shows "Cannot open %s" and ends the process;
// each bad line is reported and skipped. The caller resets the vehicle next.
void loadScript(Vehicle& vehicle, const char* path);

// The same from script text already in memory (ends at the first NUL byte).
void parseScript(Vehicle& vehicle, const std::string& text);
