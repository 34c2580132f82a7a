// output_file.h -- a file the simulator writes: made beside its target, renamed over it only when complete
#pragma once

#include <cstdio>
#include <string>

// An output of a run (--trace, --picture). It is written to a new file in the
// target's folder and renamed over the target by commit() alone, so a run
// that fails on the way, or is interrupted, leaves an existing file as it
// was. A file that was never committed is removed when the object goes, at
// exit (fatalError's too) and on SIGINT, SIGTERM or SIGHUP. The file gets the
// mode the target had, or that of a new file. An existing target that is not
// a regular file (/dev/null, a FIFO), and any path under /dev/ or /proc/
// (/dev/stdout), is written in place: there is nothing to keep, and a rename
// would replace the device, or the file the shell sent stdout to. Every
// failure shows the game's "File error" message with the target's path and
// ends the process: "Cannot create PATH" from the constructor, "Cannot write
// PATH" from close() or commit().
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    FILE* stream() { return file; }
    // Closes the file, complete.
    void close();
    // Puts the closed file in the target's place.
    void commit();

private:
    void forget();

    std::string path;         // as given, for the messages
    std::string targetPath;   // the file it replaces: a link's file, not the link
    std::string writtenPath;  // the temporary file, or the target when written in place
    FILE* file = nullptr;
    bool committed = false;
    int pendingSlot = -1;  // in the list of files to remove at exit, or -1
};
