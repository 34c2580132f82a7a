// output_paths.h -- an output path refused when it names a file the run reads, or the other output
#pragma once

#include <string>
#include <vector>

// A path and what it is to the run, as a message names it: "the script",
// "the level picture", "--picture".
struct NamedPath {
    std::string what;
    std::string path;
};

// The first output that is the same file as an input, or as an earlier
// output, as the message that refuses it:
//   --picture ./mine.txt is the same file as the script mine.txt
//   --trace out.png is the same file as --picture out.png
// Empty when every output is a file of its own. Files that exist are
// compared by device and inode, so another spelling of the path or a link
// to the file counts as the same file; an output that does not exist yet is
// the same as another only when both name one entry of one folder. An input
// that does not exist is nothing to overwrite.
std::string outputClash(const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs);
