#include "DataModels/FileReplacement.h"

#include <utility>

#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::wstring_view ThisFile = L"FileReplacement.cpp";

using Orbilex::Core::FileSystem;
using Orbilex::Core::HRESULT_FROM_WIN32;
namespace Win32Error = Orbilex::Core::Win32Error;

// Clean-up after a failure must not hide the failure itself.
template <class Action> void IgnoringFailure(Action action) noexcept
{
    try
    {
        action();
    }
    catch (...)
    {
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
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::AccessDenied), ThisFile, __LINE__);
    }
    if (!FileSystem::IsAbsent(backupPath))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::FileExists), ThisFile, __LINE__);
    }
}

void FileReplacement::KeepBackup()
{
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
    backup = Backup::Moved;
}

void FileReplacement::Replace()
{
    FileSystem::Rename(newPath, targetPath);
    replaced = true;
}

void FileReplacement::Restore() noexcept
{
    if (replaced && backup == Backup::None)
    {
        IgnoringFailure([this] { FileSystem::RemoveFile(targetPath); });
    }
    else if (replaced || backup == Backup::Moved)
    {
        // Renaming the backup over the target puts the old file back in one step.
        IgnoringFailure([this] { FileSystem::Rename(backupPath, targetPath); });
    }
    else if (backup == Backup::Linked)
    {
        // Both names still lead to the old file; only the second one goes.
        IgnoringFailure([this] { FileSystem::RemoveFile(backupPath); });
    }
    IgnoringFailure([this] { FileSystem::RemoveFile(newPath); });
    backup = Backup::None;
    replaced = false;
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
