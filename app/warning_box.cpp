// warning_box.cpp -- shows a problem to the player: a line on stderr and a modal warning box
//
// The line "CAPTION: MESSAGE" always goes to stderr, so a message is never lost
// when no box can be shown. On Linux the box is an external dialog program, the
// first of zenity, kdialog and xmessage found on PATH that can open a window on
// the desktop in use (zenity and kdialog on X or Wayland, xmessage on X only);
// it is started with an argument vector (no shell ever sees the message) and
// waited for, so the call returns only once the player has closed it.
// ZAMBRELLO_NO_DIALOG=1 turns the box off, which every test run does.
#include "app/warning_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/dialog_command.h"

namespace {

// The message is cut to 999 characters; a longer one cannot overrun the buffer.
const size_t messageBufferSize = 1000;

#ifndef _WIN32
bool isExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Writes all of `text` to `fd`; a reader that goes away early just ends the write.
void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

// Runs the dialog and waits for it to close. The child gets the message on
// its standard input when the command asks for it.
void runDialog(const DialogCommand& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int input[2] = {-1, -1};
    if (!command.standardInput.empty() && pipe(input) != 0)
        return;

    pid_t child = fork();
    if (child == 0) {
        if (input[0] >= 0) {
            dup2(input[0], STDIN_FILENO);
            close(input[0]);
            close(input[1]);
        }
        execv(command.program.c_str(), argv.data());
        _exit(127);
    }
    if (input[0] >= 0) {
        close(input[0]);
        if (child > 0) {
            // A dialog that ends without reading must not take the game down with SIGPIPE.
            void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
            writeAll(input[1], command.standardInput.data(), command.standardInput.size());
            signal(SIGPIPE, previous);
        }
        close(input[1]);
    }
    if (child < 0)
        return;
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
#endif

void showWarning(const char* caption, const char* text)
{
    fprintf(stderr, "%s: %s\n", caption, text);
#ifdef _WIN32
    if (!dialogsDisabled(getenv("ZAMBRELLO_NO_DIALOG")))
        MessageBoxA(nullptr, text, caption, MB_ICONWARNING);
#else
    if (dialogsDisabled(getenv("ZAMBRELLO_NO_DIALOG")))
        return;
    DialogCommand command;
    if (findDialogCommand(getenv("PATH"), dialogDisplays(getenv("DISPLAY"), getenv("WAYLAND_DISPLAY")),
                          isExecutableFile, caption, text, &command))
        runDialog(command);
#endif
}

void showFormatted(const char* caption, const char* format, va_list arguments)
{
    char text[messageBufferSize];
    vsnprintf(text, sizeof text, format, arguments);
    showWarning(caption, text);
}

}  // namespace

void reportError(const char* caption, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    showFormatted(caption, format, arguments);
    va_end(arguments);
}

void fatalError(const char* caption, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    showFormatted(caption, format, arguments);
    va_end(arguments);
    exit(1);
}
