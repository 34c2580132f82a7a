// output_file.cpp -- a file the simulator writes: made beside its target, renamed over it only when complete
//
// The files not yet committed are listed in fixed slots that an exit handler
// and a signal handler can walk without allocating (unlink is safe in a
// signal handler); a run has at most two outputs.
#include "sim/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "app/warning_box.h"

namespace {

constexpr int PendingSlots = 4;
constexpr size_t PendingPathBytes = 4096;
char pendingPaths[PendingSlots][PendingPathBytes];
volatile sig_atomic_t pendingUsed[PendingSlots];

void removePending()
{
    for (int slot = 0; slot < PendingSlots; ++slot) {
        if (pendingUsed[slot])
            unlink(pendingPaths[slot]);
    }
}

void removePendingAndDie(int signalNumber)
{
    removePending();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Notes a temporary file to remove unless committed; -1 when no slot is free
// (the file is then removed only by the object).
int notePending(const std::string& path)
{
    static const bool handlersSet = [] {
        atexit(removePending);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            signal(signalNumber, removePendingAndDie);
        return true;
    }();
    (void)handlersSet;
    if (path.size() >= PendingPathBytes)
        return -1;
    for (int slot = 0; slot < PendingSlots; ++slot) {
        if (!pendingUsed[slot]) {
            memcpy(pendingPaths[slot], path.c_str(), path.size() + 1);
            pendingUsed[slot] = 1;
            return slot;
        }
    }
    return -1;
}

// The mode a new file gets from the process's umask.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path(path), targetPath(path)
{
    // No file can have such a name, as fopen would say at once.
    if (path.empty() || path.back() == '/')
        fatalError("File error", "Cannot create %s", path.c_str());
    struct stat target;
    const bool exists = stat(path.c_str(), &target) == 0;
    // /dev/stdout is a regular file when the shell sends stdout to one: a
    // rename would put the trace where the report goes, and lose the report.
    const bool systemPath = path.compare(0, 5, "/dev/") == 0 || path.compare(0, 6, "/proc/") == 0;
    if ((exists && !S_ISREG(target.st_mode)) || systemPath) {
        // Written in place: nothing to rename, nothing to remove.
        writtenPath = path;
        committed = true;
        file = fopen(path.c_str(), "wb");
        if (!file)
            fatalError("File error", "Cannot create %s", path.c_str());
        return;
    }
    if (exists) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            targetPath = resolved;
            free(resolved);
        }
    }
    const size_t slash = targetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : targetPath.substr(0, slash + 1);
    std::string pattern = folder + "." + targetPath.substr(folder.size()) + ".XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        fatalError("File error", "Cannot create %s", path.c_str());
    writtenPath = pattern;
    pendingSlot = notePending(writtenPath);
    fchmod(fd, exists ? target.st_mode & 07777 : newFileMode());
    file = fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        fatalError("File error", "Cannot create %s", path.c_str());
    }
}

OutputFile::~OutputFile()
{
    if (file)
        fclose(file);
    if (!committed)
        unlink(writtenPath.c_str());
    forget();
}

void OutputFile::close()
{
    FILE* closing = file;
    file = nullptr;
    if (ferror(closing) | (fclose(closing) != 0))
        fatalError("File error", "Cannot write %s", path.c_str());
}

void OutputFile::commit()
{
    if (committed)
        return;
    if (rename(writtenPath.c_str(), targetPath.c_str()) != 0)
        fatalError("File error", "Cannot write %s", path.c_str());
    committed = true;
    forget();
}

void OutputFile::forget()
{
    if (pendingSlot >= 0)
        pendingUsed[pendingSlot] = 0;
    pendingSlot = -1;
}
