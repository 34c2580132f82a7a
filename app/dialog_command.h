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

// The desktops a dialog can open its window on: an X server (DISPLAY) and a
// Wayland compositor (WAYLAND_DISPLAY), each there when its variable is set
// and not empty.
struct DialogDisplays {
    bool x;
    bool wayland;
};
DialogDisplays dialogDisplays(const char* display, const char* waylandDisplay);

// Finds the first of zenity, kdialog and xmessage on `searchPath` (a PATH
// value; an empty entry means the current directory) that can show a window
// on `displays` (zenity and kdialog on either desktop, xmessage on X only),
// and fills `command` to show `text` under `caption` with a warning icon and
// one OK button. Returns false when none of them can.
bool findDialogCommand(const char* searchPath, DialogDisplays displays,
                       const std::function<bool(const std::string&)>& isExecutable, const char* caption,
                       const char* text, DialogCommand* command);
