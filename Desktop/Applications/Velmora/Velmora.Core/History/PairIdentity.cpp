/*
 * Works out a name for a folder that does not depend on where its filesystem is mounted. Of
 * resolves the path, finds the nearest existing folder, and uses that folder's device number to
 * identify the filesystem and to find the mount point; the constructor then reduces the path to
 * the part below it.
 */
#include "History/PairIdentity.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>
#include <system_error>

namespace Velmora::Core::History
{
namespace
{

namespace fs = std::filesystem;

// Where the system lists the filesystems that carry a UUID, by that UUID.
constexpr const char* UuidFolder = "/dev/disk/by-uuid";

bool Stat(const fs::path& path, struct stat& status)
{
    return ::stat(path.c_str(), &status) == 0;
}

fs::path NearestExisting(fs::path folder)
{
    struct stat status
    {
    };
    // Ends at the root at the latest, which has no relative path left to strip.
    while (!Stat(folder, status) && folder.has_relative_path())
    {
        folder = folder.parent_path();
    }
    return folder;
}

fs::path MountPointOf(const fs::path& folder, dev_t device)
{
    fs::path mountPoint = folder;
    struct stat status
    {
    };
    // Climbs while the parent is on the same device. For /media/a/card, with /media on another
    // device, it stops at /media/a.
    while (mountPoint.has_relative_path() && Stat(mountPoint.parent_path(), status) &&
           status.st_dev == device)
    {
        mountPoint = mountPoint.parent_path();
    }
    return mountPoint;
}

std::string UuidOf(dev_t device)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(UuidFolder, error))
    {
        struct stat status
        {
        };
        // The entries are links to device nodes, which stat follows; a node's st_rdev equals the
        // st_dev of the files on that device.
        if (Stat(entry.path(), status) && S_ISBLK(status.st_mode) && status.st_rdev == device)
        {
            return "uuid-" + entry.path().filename().string();
        }
    }
    return {};
}

std::string FilesystemOf(const fs::path& folder, dev_t device)
{
    std::string uuid = UuidOf(device);
    if (!uuid.empty())
    {
        return uuid;
    }
    struct statfs info
    {
    };
    int words[2] = {};
    if (::statfs(folder.c_str(), &info) == 0)
    {
        // The words of f_fsid have no portable member name, so they are copied out as raw bytes.
        std::memcpy(words, &info.f_fsid, sizeof words);
    }
    char text[40];
    if (words[0] != 0 || words[1] != 0)
    {
        std::snprintf(text, sizeof text, "fsid-%08x%08x", static_cast<unsigned>(words[0]),
                      static_cast<unsigned>(words[1]));
    }
    else
    {
        std::snprintf(text, sizeof text, "device-%u-%u", major(device), minor(device));
    }
    return text;
}

} // namespace

PairIdentity::PairIdentity(std::string filesystem, const fs::path& mountPoint, const fs::path& folder)
    : filesystem(std::move(filesystem)),
      pathInside(folder.lexically_normal().lexically_relative(mountPoint.lexically_normal()).generic_string())
{
    // A folder that is the mount point itself gives "." here, which is stored as an empty path.
    if (pathInside == ".")
    {
        pathInside.clear();
    }
    while (!pathInside.empty() && pathInside.back() == '/')
    {
        pathInside.pop_back();
    }
}

PairIdentity PairIdentity::Of(const fs::path& folder)
{
    // Resolving symbolic links first gives one identity to a folder reached by different paths.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder));
    const fs::path existing = NearestExisting(canonical);
    struct stat status
    {
    };
    Stat(existing, status);
    return PairIdentity(FilesystemOf(existing, status.st_dev), MountPointOf(existing, status.st_dev),
                        canonical);
}

} // namespace Velmora::Core::History
