// file_bytes.h -- a whole file read into memory with a bound: regular files only, up to a size limit
#pragma once

#include <cstddef>
#include <string>

// Reads the whole file at `path` into `bytes`. A file that is not a regular
// file (a directory, a FIFO, a device) or holds more than `largestBytes` is
// refused before it is read whole, with `reason` set to "not a regular file"
// or "larger than N MiB"; one that cannot be opened or read to its end gives
// false with `reason` empty and errno saying why. On false `bytes` is empty.
// Never blocks on a FIFO, never reads more than one byte past the limit.
bool readFileBytes(const char* path, size_t largestBytes, std::string& bytes, std::string& reason);

// "larger than N MiB" (or "N bytes" for a limit that is no whole number of MiB).
std::string largerThanReason(size_t largestBytes);
