// warning_box.h -- the one way a problem reaches the player: a modal warning box
#pragma once

// Formats the message printf-style and shows it with the caption; returns once
// the player has seen it. The caller decides what happens next.
void reportError(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

// reportError, then ends the process with exit status 1.
[[noreturn]] void fatalError(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
