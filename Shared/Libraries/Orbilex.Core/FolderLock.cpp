/*
 * Locks a folder by holding flock on a descriptor of the folder itself, so no lock file is needed.
 * LockWithin repeats TryLock until it succeeds or the time runs out. A successful TryLock keeps
 * the descriptor open in handle, because closing it gives up the lock, which is how Unlock and the
 * destructor work. DescribeHolder needs no lock: it looks the folder up in /proc/locks to name
 * another process that holds it.
 */
#include "Orbilex/Core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "NativePath.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Orbilex::Core
{

namespace
{

constexpr std::chrono::milliseconds RetryInterval{20};

// One line of /proc/locks reads "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line has
// "->" after the number and holds nothing.
std::optional<int> HolderOnLine(const std::string& line, const std::string& fileKey)
{
    std::istringstream fields(line);
    std::string number, kind, advisory, access, processId, key;
    fields >> number >> kind;
    // On a waiter's line the "->" lands in kind, so this comparison drops it.
    if (kind != "FLOCK" || !(fields >> advisory >> access >> processId >> key) || key != fileKey)
    {
        return std::nullopt;
    }
    try
    {
        const int id = std::stoi(processId);
        return id > 0 ? std::optional<int>(id) : std::nullopt;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// The key by which /proc/locks names a file: device major and minor in hex, then the inode.
std::string FileKey(const struct stat& status)
{
    // Device 8:1 with inode 42 gives "08:01:42". A width applies to one output only and is set
    // again for the minor number, while the fill character stays.
    std::ostringstream key;
    key << std::hex;
    key.width(2);
    key.fill('0');
    key << major(status.st_dev) << ':';
    key.width(2);
    key << minor(status.st_dev) << ':' << std::dec << status.st_ino;
    return key.str();
}

} // namespace

FolderLock::~FolderLock()
{
    Unlock();
}

bool FolderLock::LockWithin(const tstring& folder, Mode wanted, std::chrono::milliseconds wait,
                            const std::function<void()>& onFirstWait)
{
    // The steady clock keeps the deadline in place when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool isWaiting = false;
    // The lock is tried before the deadline is checked, so a wait of zero still makes one attempt.
    while (!TryLock(folder, wanted))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        // The flag limits the callback to one call, made before the first sleep.
        if (!isWaiting && onFirstWait)
        {
            onFirstWait();
        }
        isWaiting = true;
        std::this_thread::sleep_for(RetryInterval);
    }
    return true;
}

std::wstring FolderLock::DescribeHolder(const tstring& folder)
{
    const std::optional<Holder> holder = FindHolder(folder);
    if (!holder)
    {
        return L"another program";
    }
    const std::wstring process = L"process " + std::to_wstring(holder->processId);
    return holder->program.empty() ? process : stdext::from_utf8(holder->program) + L" (" + process + L")";
}

bool FolderLock::TryLock(const tstring& folder, Mode wanted)
{
    // An object that already has a descriptor uses it again, since a second open of the same
    // folder would compete with its own lock.
    int descriptor = handle;
    if (descriptor < 0)
    {
        const std::string nativePath = NativePath::FromPath(folder);
        descriptor = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
        {
            SystemError::ThrowIfError(SystemError::ToWin32(errno, nativePath));
        }
    }
    int result = 0;
    do
    {
        result = ::flock(descriptor, (wanted == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Saved now, because close may overwrite errno.
    const int errorNumber = errno;
    // Only a descriptor opened by this call is closed; the one in handle stays with the object.
    if (result != 0 && descriptor != handle)
    {
        ::close(descriptor);
    }
    if (result != 0)
    {
        // Another open holds a conflicting lock, the one failure that is worth retrying; the
        // others are raised.
        if (errorNumber == EWOULDBLOCK)
        {
            return false;
        }
        SystemError::ThrowIfError(SystemError::ToWin32(errorNumber));
    }
    handle = descriptor;
    mode = wanted;
    return true;
}

void FolderLock::Unlock() noexcept
{
    if (handle >= 0)
    {
        // Closing the only descriptor of the open folder releases its lock.
        ::close(handle);
        handle = -1;
    }
}

std::optional<FolderLock::Holder> FolderLock::FindHolder(const tstring& folder)
{
    struct stat status
    {
    };
    if (::stat(NativePath::FromPath(folder).c_str(), &status) != 0)
    {
        return std::nullopt;
    }
    const std::string fileKey = FileKey(status);
    std::ifstream locks("/proc/locks");
    const int ownId = ::getpid();
    for (std::string line; std::getline(locks, line);)
    {
        const std::optional<int> processId = HolderOnLine(line, fileKey);
        if (processId && *processId != ownId)
        {
            Holder holder{*processId, {}};
            std::ifstream comm("/proc/" + std::to_string(*processId) + "/comm");
            // If the process has ended meanwhile, program stays empty and DescribeHolder gives the
            // number alone.
            std::getline(comm, holder.program);
            return holder;
        }
    }
    return std::nullopt;
}

} // namespace Orbilex::Core
