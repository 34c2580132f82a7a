// dialog_command.h -- choosing the warning-box program and its argument vector
#pragma once

#include <functional>
#include <string>
#include <vector>

// One run of an external dialog program: the file to execute, its argument
// vector (argument 0 included) and what it reads on its standard input.
struct DialogCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::string standardInput;
};

// True when the value of ZAMBRELLO_NO_DIALOG switches the box off: set,
// non-empty and not "0".
bool dialogsDisabled(const char* value);

// Finds the first of zenity, kdialog and xmessage on `searchPath` (a PATH
// value; an empty entry means the current directory) and fills `command` to
// show `text` under `caption` with a warning icon and one OK button. Returns
// false when none of them is there.
bool findDialogCommand(const char* searchPath, const std::function<bool(const std::string&)>& isExecutable,
                       const char* caption, const char* text, DialogCommand* command);
