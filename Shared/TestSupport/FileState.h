#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Velmora::TestSupport
{

// What shows whether a file was left alone: the same file (inode), not written (modification time), and the
// same bytes.
struct FileState
{
    ino_t inode = 0;
    std::int64_t modified = 0;
    std::vector<std::uint8_t> bytes;

    // Raises std::runtime_error naming a file that cannot be looked at or read.
    static FileState Of(const std::filesystem::path& path);

    friend bool operator==(const FileState&, const FileState&) = default;
};

} // namespace Velmora::TestSupport
