/*
 * Wraps POSIX file calls so that a failing open, seek, read, write, flush or rename surfaces as an
 * exception. Replacing a file chains the other writing functions, and the order of its steps is
 * what makes it safe.
 */
#include "Support/FileCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Velmora::Benchmarks
{
namespace
{

// Passes a result of zero or more through, so a call can be wrapped in place; errno must still be
// that call's own when this runs.
int Require(int result, const char* what)
{
    if (result < 0)
    {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return result;
}

} // namespace

void FileCalls::Read(const std::string& path, std::vector<char>& bytes)
{
    const int file = Require(::open(path.c_str(), O_RDONLY | O_CLOEXEC), "open");
    // The offset of the end is the size; pread then reads from offset 0, wherever lseek left the
    // position.
    bytes.resize(static_cast<std::size_t>(Require(static_cast<int>(::lseek(file, 0, SEEK_END)), "lseek")));
    Require(static_cast<int>(::pread(file, bytes.data(), bytes.size(), 0)), "read");
    ::close(file);
}

void FileCalls::WriteFlushed(const std::string& path, const std::vector<char>& bytes)
{
    const int file = Require(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), "open");
    Require(static_cast<int>(::write(file, bytes.data(), bytes.size())), "write");
    Require(::fsync(file), "fsync");
    ::close(file);
}

void FileCalls::FlushFolder(const std::string& path)
{
    const int folder = Require(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open");
    Require(::fsync(folder), "fsync");
    ::close(folder);
}

void FileCalls::ReplaceSafely(const std::string& folder, const std::string& name,
                              const std::vector<char>& bytes)
{
    const std::string path = folder + "/" + name;
    WriteFlushed(path + ".new", bytes);
    Require(::rename((path + ".new").c_str(), path.c_str()), "rename");
    // The rename changes the folder's entries, so only flushing the folder makes it last.
    FlushFolder(folder);
}

} // namespace Velmora::Benchmarks
