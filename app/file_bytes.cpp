// file_bytes.cpp -- a whole file read into memory with a bound: regular files only, up to a size limit
//
// The file is opened without blocking (a FIFO without a writer would stop the
// program) and judged by the open descriptor, so it cannot be swapped between
// the check and the read. The size fstat gives may be out of date (a file
// that grows while it is read) or 0 (files under /proc), so the limit is
// checked again on what was read.
#include "app/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// Reads the open file to its end, but no more than one byte past the limit.
bool readBounded(int fd, size_t expectedBytes, size_t largestBytes, std::string& bytes, std::string& reason)
{
    const size_t mostBytes = largestBytes + 1;
    bytes.resize(std::min(expectedBytes + 1, mostBytes));
    size_t filled = 0;
    while (filled < mostBytes) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, mostBytes));
        const ssize_t count = read(fd, &bytes[filled], bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (filled > largestBytes) {
        reason = largerThanReason(largestBytes);
        return false;
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

bool readFileBytes(const char* path, size_t largestBytes, std::string& bytes, std::string& reason)
{
    bytes.clear();
    reason.clear();
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool complete = false;
    struct stat status;
    if (fstat(fd, &status) == 0) {
        if (!S_ISREG(status.st_mode))
            reason = "not a regular file";
        else if (static_cast<uintmax_t>(status.st_size) > largestBytes)
            reason = largerThanReason(largestBytes);
        else
            complete = readBounded(fd, static_cast<size_t>(status.st_size), largestBytes, bytes, reason);
    }
    const int readError = errno;
    close(fd);
    if (!complete) {
        bytes = std::string();
        errno = readError;
    }
    return complete;
}

std::string largerThanReason(size_t largestBytes)
{
    const size_t mebibyte = size_t{1} << 20;
    if (largestBytes % mebibyte == 0)
        return "larger than " + std::to_string(largestBytes / mebibyte) + " MiB";
    return "larger than " + std::to_string(largestBytes) + " bytes";
}
