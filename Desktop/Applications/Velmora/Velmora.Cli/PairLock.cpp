#include "PairLock.h"

#include <sys/stat.h>

#include <thread>

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{
namespace
{

constexpr std::chrono::milliseconds RetryInterval{20};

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
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + WaitTime;
    bool isWaitTold = false;
    while (!lock.TryLock(folder, mode))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            throw CommandError::Failure(folder + L" is in use by " + DescribeHolder(folder) +
                                        L"; nothing was done (try again when it has finished)");
        }
        if (!isWaitTold && terminal.IsErrorInteractive())
        {
            terminal.GetErrors() << "velmora: waiting for " << stdext::to_utf8(DescribeHolder(folder))
                                 << " to finish with " << stdext::to_utf8(folder) << "...\n"
                                 << std::flush;
            isWaitTold = true;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
}

std::wstring PairLock::DescribeHolder(const stdext::tstring& folder) const
{
    const auto holder = Orbilex::Core::FolderLock::FindHolder(folder);
    if (!holder)
    {
        return L"another program";
    }
    const std::wstring process = L"process " + std::to_wstring(holder->processId);
    return holder->program.empty() ? process : stdext::from_utf8(holder->program) + L" (" + process + L")";
}

} // namespace Velmora::Cli
