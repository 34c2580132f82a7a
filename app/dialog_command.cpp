// dialog_command.cpp -- choosing the warning-box program and its argument vector
#include "app/dialog_command.h"

#include <cstring>

namespace {

std::vector<std::string> pathEntries(const char* searchPath)
{
    std::vector<std::string> entries;
    if (!searchPath)
        return entries;
    const char* start = searchPath;
    for (;;) {
        const char* end = strchr(start, ':');
        std::string entry = end ? std::string(start, end) : std::string(start);
        entries.push_back(entry.empty() ? "." : entry);
        if (!end)
            return entries;
        start = end + 1;
    }
}

// zenity runs its text through a backslash-escape pass, so a lone backslash
// (a Windows-style path) would vanish without doubling.
std::string doubledBackslashes(const char* text)
{
    std::string result;
    for (const char* c = text; *c; ++c) {
        if (*c == '\\')
            result += '\\';
        result += *c;
    }
    return result;
}

void fillArguments(const std::string& tool, const char* caption, const char* text, DialogCommand* command)
{
    command->standardInput.clear();
    if (tool == "zenity") {
        // --no-markup keeps '<' and '&' in paths as they are.
        command->arguments = {"zenity", "--warning", "--no-markup", std::string("--title=") + caption,
                              "--text=" + doubledBackslashes(text)};
    } else if (tool == "kdialog") {
        command->arguments = {"kdialog", "--title", caption, "--sorry", text};
    } else {
        // The text goes through standard input, so a message that starts
        // with '-' is never taken for an option.
        command->arguments = {"xmessage", "-title",   caption, "-center", "-buttons",
                              "OK:0",     "-default", "OK",    "-file",   "-"};
        command->standardInput = text;
    }
}

}  // namespace

bool dialogsDisabled(const char* value)
{
    return value && *value && strcmp(value, "0") != 0;
}

DialogDisplays dialogDisplays(const char* display, const char* waylandDisplay)
{
    return {display && *display, waylandDisplay && *waylandDisplay};
}

bool findDialogCommand(const char* searchPath, DialogDisplays displays,
                       const std::function<bool(const std::string&)>& isExecutable, const char* caption,
                       const char* text, DialogCommand* command)
{
    const std::vector<std::string> directories = pathEntries(searchPath);
    for (const char* tool : {"zenity", "kdialog", "xmessage"}) {
        // GTK and Qt open their window on Wayland as well; xmessage is an X client.
        const bool canShow = strcmp(tool, "xmessage") == 0 ? displays.x : displays.x || displays.wayland;
        if (!canShow)
            continue;
        for (const std::string& directory : directories) {
            std::string candidate = directory + "/" + tool;
            if (isExecutable(candidate)) {
                command->program = candidate;
                fillArguments(tool, caption, text, command);
                return true;
            }
        }
    }
    return false;
}
