#include "Orbilex/Core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "NativePath.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

namespace
{

bool StatusMatches(const tstring& path, mode_t type)
{
    struct stat status
    {
    };
    return ::stat(NativePath::FromPath(path).c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

// Raises the error that the last call on the path left in errno.
void ThrowLastError(const std::string& nativePath, SourceLocation location = {})
{
    SystemError::ThrowIfError(SystemError::ToWin32(errno, nativePath), location);
}

// A missing entry of a two-path call reads "path not found" when the folder of either path is missing.
std::uint32_t TwoPathError(int errorNumber, const std::string& first, const std::string& second)
{
    const std::uint32_t error = SystemError::ToWin32(errorNumber, first);
    return error == Win32Error::FileNotFound ? SystemError::ToWin32(errorNumber, second) : error;
}

// Filesystems without hard links (FAT among them) refuse with one of these (ENOTSUP is EOPNOTSUPP
// on Linux); a second name in another filesystem or past the link limit is as impossible.
bool MeansNoLinksHere(int errorNumber)
{
    return errorNumber == EPERM || errorNumber == EOPNOTSUPP || errorNumber == EXDEV || errorNumber == EMLINK;
}

} // namespace

bool FileSystem::IsRegularFile(const tstring& path)
{
    return StatusMatches(path, S_IFREG);
}

bool FileSystem::IsDirectory(const tstring& path)
{
    return StatusMatches(path, S_IFDIR);
}

bool FileSystem::IsAbsent(const tstring& path)
{
    const std::string nativePath = NativePath::FromPath(path);
    struct stat status
    {
    };
    if (::lstat(nativePath.c_str(), &status) == 0)
    {
        return false;
    }
    if (errno == ENOENT)
    {
        return true;
    }
    ThrowLastError(nativePath);
    return false;
}

bool FileSystem::TryCreateHardLink(const tstring& existingPath, const tstring& newPath)
{
    const std::string existing = NativePath::FromPath(existingPath);
    const std::string created = NativePath::FromPath(newPath);
    if (::link(existing.c_str(), created.c_str()) == 0)
    {
        return true;
    }
    const int errorNumber = errno;
    if (!MeansNoLinksHere(errorNumber))
    {
        SystemError::ThrowIfError(TwoPathError(errorNumber, existing, created));
    }
    return false;
}

void FileSystem::Rename(const tstring& oldPath, const tstring& newPath)
{
    const std::string source = NativePath::FromPath(oldPath);
    const std::string target = NativePath::FromPath(newPath);
    if (::rename(source.c_str(), target.c_str()) != 0)
    {
        SystemError::ThrowIfError(TwoPathError(errno, source, target));
    }
}

void FileSystem::RemoveFile(const tstring& path)
{
    const std::string nativePath = NativePath::FromPath(path);
    if (::unlink(nativePath.c_str()) != 0 && errno != ENOENT)
    {
        ThrowLastError(nativePath);
    }
}

void FileSystem::FlushDirectory(const tstring& path)
{
    const std::string nativePath = NativePath::FromPath(path);
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        ThrowLastError(nativePath);
        return;
    }
    // Some filesystems cannot flush a folder (EINVAL); their entries are then as safe as they get.
    const int errorNumber = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    if (errorNumber != EINVAL)
    {
        SystemError::ThrowIfError(SystemError::ToWin32(errorNumber));
    }
}

} // namespace Orbilex::Core
