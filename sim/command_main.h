// command_main.h -- the shared entry of the headless commands: no dialog, and no exception ends in an abort
#pragma once

// Switches the warning box off (messages go to stderr), then runs
// commandLine. Every failure a command expects has its own message where it
// happens; anything else thrown (above all running out of memory) still ends
// with a message and status 1, through fatalError, rather than an abort.
int runHeadlessCommand(int (*commandLine)(int, char**), int argc, char** argv);
