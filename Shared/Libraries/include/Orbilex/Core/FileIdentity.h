#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// Which file a path leads to and how it stood: the device and inode say which file it is (a rename
// keeps them, a new file gets others), the size and modification time whether it was written since.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    // Nanoseconds since the epoch.
    std::int64_t modified = 0;

    // The identity of the regular file at the path; none when nothing is there; raises when the path
    // cannot be examined or holds no regular file.
    static std::optional<FileIdentity> Of(const tstring& path);

    bool IsSameFileAs(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace Orbilex::Core
