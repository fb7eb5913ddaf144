/*
 * Takes a regular file's device, inode, size and modification time from a single stat call, which
 * follows symbolic links. A missing file gives an empty result, while other failures raise an
 * error.
 */
#include "Orbilex/Core/FileIdentity.h"

#include <sys/stat.h>

#include <cerrno>

#include "NativePath.h"
#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/SystemError.h"

namespace Orbilex::Core
{

namespace
{

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

} // namespace

std::optional<FileIdentity> FileIdentity::Of(const tstring& path)
{
    const std::string nativePath = NativePath::FromPath(path);
    struct stat status
    {
    };
    if (::stat(nativePath.c_str(), &status) != 0)
    {
        // ENOENT also covers a missing folder on the way, so that gives an empty result too.
        if (errno == ENOENT)
        {
            return std::nullopt;
        }
        SystemError::ThrowIfError(SystemError::ToWin32(errno, nativePath));
    }
    if (!S_ISREG(status.st_mode))
    {
        SystemError::ThrowIfError(Win32Error::AccessDenied);
    }
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005.
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_size),
                        static_cast<std::int64_t>(status.st_mtim.tv_sec) * NanosecondsPerSecond +
                            status.st_mtim.tv_nsec};
}

} // namespace Orbilex::Core
