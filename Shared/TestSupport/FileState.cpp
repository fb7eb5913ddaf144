/*
 * Captures a file's metadata and contents as one value to compare.
 */
#include "FileState.h"

#include <sys/stat.h>

#include <stdexcept>

#include "FileBytes.h"

namespace Velmora::TestSupport
{

FileState FileState::Of(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
    {
        throw std::runtime_error("cannot look at " + path.string());
    }
    // The seconds are 64 bits wide before they are multiplied into nanoseconds.
    return {status.st_ino, std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
            ReadBytes(path)};
}

} // namespace Velmora::TestSupport
