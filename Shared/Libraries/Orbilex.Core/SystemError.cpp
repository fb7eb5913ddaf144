/*
 * Translates errno values into Win32 codes and raises those as HRESULT failures. The path overload
 * of ToWin32 and ToWin32FromLock each settle one special case and leave the rest to the shared
 * table.
 */
#include "Orbilex/Core/SystemError.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <utility>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

namespace
{

constexpr auto ErrorTable = std::to_array<std::pair<int, std::uint32_t>>({
    {ENOENT, Win32Error::FileNotFound},
    {ENOTDIR, Win32Error::PathNotFound},
    {EACCES, Win32Error::AccessDenied},
    {EPERM, Win32Error::AccessDenied},
    {EISDIR, Win32Error::AccessDenied},
    {EROFS, Win32Error::WriteProtect},
    {EEXIST, Win32Error::FileExists},
    {EINVAL, Win32Error::InvalidParameter},
    {ENOSPC, Win32Error::DiskFull},
    {EDQUOT, Win32Error::DiskFull},
    {ENAMETOOLONG, Win32Error::FileNameTooLong},
    {EMFILE, Win32Error::TooManyOpenFiles},
    {ENFILE, Win32Error::TooManyOpenFiles},
    {ENOMEM, Win32Error::OutOfMemory},
    {EIO, Win32Error::IoDevice},
});

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", the working directory.
std::string ParentFolder(const std::string& path)
{
    const auto separator = path.find_last_of('/');
    if (separator == std::string::npos)
    {
        return ".";
    }
    return separator == 0 ? "/" : path.substr(0, separator);
}

bool IsExistingFolder(const std::string& path)
{
    struct stat status
    {
    };
    // stat follows links, so a link to a folder counts as one; a failed stat counts as no folder.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::uint32_t SystemError::ToWin32(int errorNumber)
{
    if (errorNumber == 0)
    {
        return 0;
    }
    for (const auto& [entryNumber, win32Error] : ErrorTable)
    {
        if (entryNumber == errorNumber)
        {
            return win32Error;
        }
    }
    return Win32Error::GeneralFailure;
}

std::uint32_t SystemError::ToWin32(int errorNumber, const std::string& nativePath)
{
    // ENOENT does not tell whether the last name or a folder above it is missing, so the parent is
    // looked up to separate the two.
    if (errorNumber == ENOENT && !IsExistingFolder(ParentFolder(nativePath)))
    {
        return Win32Error::PathNotFound;
    }
    return ToWin32(errorNumber);
}

std::uint32_t SystemError::ToWin32FromLock(int errorNumber)
{
    // The table has no entry for EWOULDBLOCK, which would otherwise come out as GeneralFailure.
    return errorNumber == EWOULDBLOCK ? Win32Error::SharingViolation : ToWin32(errorNumber);
}

void SystemError::ThrowIfError(std::uint32_t win32Error, SourceLocation location)
{
    // A code of 0 becomes S_OK, which is no failure, so callers may pass a result on without
    // testing it.
    _ThrowIfFailed(HRESULT_FROM_WIN32(win32Error), location);
}

} // namespace Orbilex::Core
