/*
 * Swaps a finished new file into the place of an old one and can undo the swap. The steps build on
 * each other: check the paths, keep the old file reachable under the backup path, rename the new
 * file over the target, then either restore or discard the backup. The backup kind and the
 * replaced flag record how far the steps came, and the undo picks its action from them.
 */
#include "DataModels/FileReplacement.h"

#include <utility>

#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::FileSystem;
using Orbilex::Core::HRESULT_FROM_WIN32;
namespace Win32Error = Orbilex::Core::Win32Error;

// Clean-up after a failure must not hide the failure itself; false when the action failed.
template <class Action> bool IgnoringFailure(Action action) noexcept
{
    try
    {
        action();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

FileReplacement::FileReplacement(stdext::tstring targetPath, stdext::tstring newPath,
                                 stdext::tstring backupPath)
    : targetPath(std::move(targetPath)), newPath(std::move(newPath)), backupPath(std::move(backupPath))
{
}

void FileReplacement::RequireReplaceable() const
{
    if (!FileSystem::IsRegularFile(targetPath) && !FileSystem::IsAbsent(targetPath))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::AccessDenied));
    }
    if (!FileSystem::IsAbsent(backupPath))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::FileExists));
    }
}

void FileReplacement::KeepBackup()
{
    // With no old file the backup kind stays None, which later tells Restore to delete the target
    // instead of renaming a backup over it.
    if (FileSystem::IsAbsent(targetPath))
    {
        return;
    }
    if (FileSystem::TryCreateHardLink(targetPath, backupPath))
    {
        backup = Backup::Linked;
        return;
    }
    FileSystem::Rename(targetPath, backupPath);
    // Set only after the rename has succeeded: if it throws, the kind is still None and Restore
    // leaves the target alone.
    backup = Backup::Moved;
}

void FileReplacement::Replace()
{
    FileSystem::Rename(newPath, targetPath);
    replaced = true;
}

bool FileReplacement::Restore() noexcept
{
    bool restored = true;
    if (replaced && backup == Backup::None)
    {
        restored = IgnoringFailure([this] { FileSystem::RemoveFile(targetPath); });
    }
    else if (replaced || backup == Backup::Moved)
    {
        // Renaming the backup over the target puts the old file back in one step.
        restored = IgnoringFailure([this] { FileSystem::Rename(backupPath, targetPath); });
    }
    else if (backup == Backup::Linked)
    {
        // Both names still lead to the old file; only the second one goes.
        restored = IgnoringFailure([this] { FileSystem::RemoveFile(backupPath); });
    }
    // The removal stands before the && so that it is tried even when the step above has failed;
    // the result is true only if both succeeded.
    restored = IgnoringFailure([this] { FileSystem::RemoveFile(newPath); }) && restored;
    backup = Backup::None;
    replaced = false;
    return restored;
}

void FileReplacement::DiscardBackup() noexcept
{
    if (backup != Backup::None)
    {
        IgnoringFailure([this] { FileSystem::RemoveFile(backupPath); });
        backup = Backup::None;
    }
}

} // namespace Velmora::Core::DataModels
