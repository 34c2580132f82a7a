// output_paths.cpp -- an output path refused when it names a file the run reads, or the other output
#include "sim/output_paths.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>

namespace {

// Which file a path names: an existing file's device and inode; for a path
// that names nothing yet, its folder's and the name it would have there.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    std::string newName;  // empty for an existing file

    bool operator==(const FileIdentity& other) const
    {
        return std::tie(device, inode, newName) == std::tie(other.device, other.inode, other.newName);
    }
};

std::optional<FileIdentity> identityOf(const std::string& path, bool mayBeNew)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return FileIdentity{status.st_dev, status.st_ino, ""};
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!mayBeNew || name.empty() || stat(folder.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, name};
}

}  // namespace

std::string outputClash(const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs)
{
    std::vector<std::pair<const NamedPath*, FileIdentity>> known;
    for (const NamedPath& input : inputs) {
        if (const std::optional<FileIdentity> identity = identityOf(input.path, false))
            known.push_back({&input, *identity});
    }
    // An output is compared with every input, then with the outputs before it.
    for (const NamedPath& output : outputs) {
        const std::optional<FileIdentity> identity = identityOf(output.path, true);
        if (!identity)
            continue;
        for (const auto& [other, otherIdentity] : known) {
            if (otherIdentity == *identity)
                return output.what + " " + output.path + " is the same file as " + other->what + " " + other->path;
        }
        known.push_back({&output, *identity});
    }
    return "";
}
