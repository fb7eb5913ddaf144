#include "Orbilex/Core/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "NativePath.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

namespace
{

// One read or write call moves at most about 2 GiB on Linux, so larger transfers (callers keep
// theirs below 4 GiB, but nothing forbids more) go to the system in pieces of 1 GiB.
constexpr std::uint64_t ChunkSize = std::uint64_t{1} << 30;

// Narrowed by the process's umask, as for any file the user's programs create.
constexpr mode_t CreatedFilePermissions = 0666;

static_assert(sizeof(off_t) == sizeof(std::int64_t), "positions beyond 2 GiB need a 64-bit off_t");

int OpenFlags(Stream::Mode mode)
{
    switch (mode)
    {
    case Stream::Mode::Read:
        return O_RDONLY;
    case Stream::Mode::Write:
        // No O_TRUNC: the file is emptied only once this stream holds its lock.
        return O_WRONLY | O_CREAT;
    case Stream::Mode::ReadWrite:
        return O_RDWR | O_CREAT;
    }
    _ThrowException();
}

int Whence(Stream::Origin origin)
{
    switch (origin)
    {
    case Stream::Origin::Begin:
        return SEEK_SET;
    case Stream::Origin::Current:
        return SEEK_CUR;
    }
    _ThrowException();
}

void ThrowLastError(SourceLocation location = {})
{
    SystemError::ThrowIfError(SystemError::ToWin32(errno), location);
}

int OpenRetrying(const std::string& nativePath, int flags)
{
    int descriptor = -1;
    do
    {
        descriptor = ::open(nativePath.c_str(), flags | O_CLOEXEC, CreatedFilePermissions);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Takes the lock that keeps a writer apart from every other opener (readers share theirs), refuses
// folders as Windows does, and empties a file opened for writing only after the lock is held, so that
// a refused open never destroys another stream's file. Returns the Win32 code of a failure, 0 on success.
std::uint32_t PrepareDescriptor(int descriptor, Stream::Mode mode)
{
    const int lock = mode == Stream::Mode::Read ? LOCK_SH : LOCK_EX;
    int result = 0;
    do
    {
        result = ::flock(descriptor, lock | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        return SystemError::ToWin32FromLock(errno);
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
    {
        return SystemError::ToWin32(errno);
    }
    if (S_ISDIR(status.st_mode))
    {
        return SystemError::ToWin32(EISDIR);
    }
    // Devices and pipes have no length to cut, as on Windows.
    if (mode == Stream::Mode::Write && S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0)
    {
        return SystemError::ToWin32(errno);
    }
    return 0;
}

// Calls transfer(offset, count) in chunks until size bytes have moved, the call reports nothing
// more (0), or an error other than an interruption; returns the bytes moved.
template <class Transfer>
std::uint64_t TransferAll(std::uint64_t size, Transfer transfer,
                          SourceLocation location = {})
{
    std::uint64_t done = 0;
    while (done < size)
    {
        const auto count = static_cast<std::size_t>(std::min(size - done, ChunkSize));
        const ssize_t moved = transfer(done, count);
        if (moved < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ThrowLastError(location);
            break;
        }
        if (moved == 0)
        {
            break;
        }
        done += static_cast<std::uint64_t>(moved);
    }
    return done;
}

} // namespace

FileStream::FileStream(const tstring& path, Mode mode)
{
    Open(path, mode);
}

FileStream::~FileStream()
{
    // Nothing can be reported from here; the descriptor is released whatever close says.
    if (IsOpen())
    {
        ::close(handle);
    }
}

void FileStream::Open(const tstring& path, Mode mode)
{
    Close();
    this->mode = mode;
    const int flags = OpenFlags(mode);
    const std::string nativePath = NativePath::FromPath(path);
    const int descriptor = OpenRetrying(nativePath, flags);
    if (descriptor < 0)
    {
        SystemError::ThrowIfError(SystemError::ToWin32(errno, nativePath));
        return;
    }
    const std::uint32_t error = PrepareDescriptor(descriptor, mode);
    if (error != 0)
    {
        ::close(descriptor);
        SystemError::ThrowIfError(error);
    }
    handle = descriptor;
}

void FileStream::Close()
{
    const int descriptor = std::exchange(handle, -1);
    mode = Mode::ReadWrite;
    // Linux releases the descriptor even when close fails (an interruption included), so the
    // stream is closed either way; keeping the number would later close a descriptor reused by
    // someone else. The error itself (a delayed write failure) is passed on.
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR)
    {
        ThrowLastError();
    }
}

void FileStream::Flush()
{
    _ThrowIfFalse(IsOpen());
    if (::fsync(handle) != 0)
    {
        ThrowLastError();
    }
}

bool FileStream::IsOpen() const
{
    return handle >= 0;
}

Stream::Mode FileStream::GetMode() const
{
    return mode;
}

std::int64_t FileStream::GetSize() const
{
    _ThrowIfFalse(IsOpen());
    struct stat status
    {
    };
    if (::fstat(handle, &status) != 0)
    {
        ThrowLastError();
        return 0;
    }
    return status.st_size;
}

std::int64_t FileStream::GetPosition() const
{
    if (!IsOpen())
    {
        return 0;
    }
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0)
    {
        ThrowLastError();
        return 0;
    }
    return position;
}

void FileStream::Seek(std::int64_t offset, Origin origin)
{
    _ThrowIfFalse(IsOpen());
    if (::lseek(handle, offset, Whence(origin)) < 0)
    {
        ThrowLastError();
    }
}

std::uint64_t FileStream::Read(std::uint64_t size, void* buffer)
{
    _ThrowIfFalse(IsOpen());
    _ThrowIfFalse(mode == Mode::Read || mode == Mode::ReadWrite);
    auto* const bytes = static_cast<char*>(buffer);
    // Short counts from the system are continued, so fewer bytes than asked mean the end of the file.
    return TransferAll(size, [&](std::uint64_t offset, std::size_t count)
                       { return ::read(handle, bytes + offset, count); });
}

void FileStream::Write(std::uint64_t size, const void* buffer)
{
    _ThrowIfFalse(IsOpen());
    _ThrowIfFalse(mode == Mode::Write || mode == Mode::ReadWrite);
    const auto* const bytes = static_cast<const char*>(buffer);
    // A short count (a full disk, a file-size limit) is continued until the system reports the
    // error, so that an incomplete write never passes for a complete one.
    const std::uint64_t written = TransferAll(size, [&](std::uint64_t offset, std::size_t count)
                                              { return ::write(handle, bytes + offset, count); });
    if (written < size)
    {
        SystemError::ThrowIfError(Win32Error::GeneralFailure);
    }
}

} // namespace Orbilex::Core
