// stderr_match.h -- an anchored death-test pattern that matches one exact text
#pragma once

#include <string>

// Escapes `text` for the POSIX extended regular expressions of GoogleTest's
// death tests and anchors it, so the child's stderr must be exactly `text`.
inline std::string exactly(const std::string& text)
{
    std::string pattern = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}
