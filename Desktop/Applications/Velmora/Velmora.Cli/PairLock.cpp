/*
 * Holds one folder lock at a time and remembers which folder it is on by device and inode. Take
 * keeps the lock when the same folder is asked for again, and gives it up before turning to
 * another.
 */
#include "PairLock.h"

#include <sys/stat.h>

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{
namespace
{

// The folder's device and inode, by which two paths to it are one folder.
std::optional<Orbilex::Core::FileIdentity> FolderIdentity(const stdext::tstring& folder)
{
    struct stat status
    {
    };
    if (::stat(stdext::to_utf8(folder).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        return std::nullopt;
    }
    return Orbilex::Core::FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                       static_cast<std::uint64_t>(status.st_ino), 0, 0};
}

} // namespace

PairLock::PairLock(const Terminal& terminal) : terminal(terminal) {}

bool PairLock::IsOn(const stdext::tstring& folder) const
{
    const std::optional<Orbilex::Core::FileIdentity> identity = FolderIdentity(folder);
    // The remembered identity alone proves nothing, because Take stores it before the lock is
    // obtained.
    return lock.IsLocked() && locked && identity && locked->IsSameFileAs(*identity);
}

void PairLock::Take(const stdext::tstring& folder, Mode mode)
{
    if (!IsOn(folder))
    {
        lock.Unlock();
        locked = FolderIdentity(folder);
        if (!locked)
        {
            // Any earlier lock has been released by now, so this return leaves none held.
            return;
        }
    }
    const auto tellWait = [&]
    {
        if (terminal.IsErrorInteractive())
        {
            terminal.GetErrors() << "velmora: waiting for " << stdext::to_utf8(Orbilex::Core::FolderLock::DescribeHolder(folder))
                                 << " to finish with " << stdext::to_utf8(folder) << "...\n"
                                 << std::flush;
        }
    };
    // Reached for the folder already locked as well, since the mode may have to change.
    if (!lock.LockWithin(folder, mode, WaitTime, tellWait))
    {
        throw CommandError::Failure(folder + L" is in use by " + Orbilex::Core::FolderLock::DescribeHolder(folder) +
                                    L"; nothing was done (try again when it has finished)");
    }
}

} // namespace Velmora::Cli
