/*
 * Keeps saving and loading from colliding with other programs that use the same folder. A save
 * goes through LockForWriting, which takes an exclusive lock and asks the user when the loaded
 * pair has changed on disk; NoticeChangeOnDisk offers a reload outside of saving. Both compare
 * snapshots of the pair, and both reload under a shared lock after clearing the selections.
 */
#include "ViewModels/MainWindowViewModel.h"

#include <filesystem>
#include <system_error>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "ViewModels/ErrorConversion.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Answer = ResolvePairChangeRequestConfirmation::Answer;
using Orbilex::Core::FolderLock;
using Tarvenel::Windows::Interactivity::MessageBoxButton;

// Compares what the paths lead to, not how they are spelled. The overload with an error code does
// not throw for a path it cannot resolve but returns false, so a missing folder counts as a
// different one.
bool IsSameFolder(const stdext::tstring& first, const stdext::tstring& second)
{
    std::error_code error;
    return std::filesystem::equivalent(stdext::to_utf8(first), stdext::to_utf8(second), error);
}

} // namespace

void MainWindowViewModel::SetFolderLockWait(std::optional<std::chrono::milliseconds> value)
{
    folderLockWait = value;
}

// Returns null when no wait is set or the folder does not exist, so callers must go on without a
// lock in those cases. A lock that is not obtained within the wait ends in an exception that names
// the holder.
std::unique_ptr<FolderLock> MainWindowViewModel::LockFolder(const stdext::tstring& folder,
                                                            FolderLock::Mode mode)
{
    if (!folderLockWait || !Orbilex::Core::FileSystem::IsDirectory(folder))
    {
        return nullptr;
    }
    auto lock = std::make_unique<FolderLock>();
    if (!ConvertErrors([&] { return lock->LockWithin(folder, mode, *folderLockWait); }))
    {
        throw Tarvenel::ComponentModel::PresentationException(
            folder + L" is in use by " + FolderLock::DescribeHolder(folder) +
            L". Nothing was done; try again when it has finished.");
    }
    return lock;
}

// An empty result tells the caller to go on and write, with saveLock holding whatever lock
// LockFolder gave. A value means the matter is settled here: the outcome of saving elsewhere, or
// false after a reload or a refusal.
std::optional<bool> MainWindowViewModel::LockForWriting(const stdext::tstring& folder,
                                                        std::unique_ptr<FolderLock>& saveLock)
{
    saveLock = LockFolder(folder, FolderLock::Mode::Exclusive);
    const DataModels::PairOnDisk& loaded = mainDataModel->GetSampleImage().GetPairOnDisk();
    // There is a conflict only if the target is the folder the pair was loaded from and its files
    // differ from the recorded state.
    if (!loaded.IsRecorded() || !IsSameFolder(loaded.GetFolder(), folder) || !loaded.HasChanged())
    {
        return std::nullopt;
    }
    // Asked about the pair as it stands now; a change that comes while the user thinks is asked about again.
    for (;;)
    {
        const DataModels::PairOnDisk seen = DataModels::PairOnDisk::In(folder);
        // The folder is not kept locked while the question is open; the other answers also need it
        // free for their own locking.
        saveLock.reset();
        ResolvePairChangeRequestConfirmation context;
        context.SetTitle(L"The pair changed on disk");
        context.SetFolder(folder);
        resolvePairChangeRequest.Raise(context);
        switch (context.GetAnswer())
        {
        case Answer::Overwrite:
            saveLock = LockFolder(folder, FolderLock::Mode::Exclusive);
            // Another program could write while the folder was unlocked, so the pair is compared
            // again under the new lock. If it differs, the break leaves just the switch and the
            // loop asks once more.
            if (DataModels::PairOnDisk::In(folder) == seen)
            {
                return std::nullopt;
            }
            break;
        case Answer::SaveAs:
            return RunSaveAsProcedure();
        case Answer::Reload:
        {
            const std::unique_ptr<FolderLock> readLock = LockFolder(folder, FolderLock::Mode::Shared);
            ClearSelections();
            LoadDocument(folder);
            return false;
        }
        default:
            return false;
        }
    }
}

void MainWindowViewModel::NoticeChangeOnDisk()
{
    ConvertErrors(
        [this]
        {
            const DataModels::PairOnDisk& loaded = mainDataModel->GetSampleImage().GetPairOnDisk();
            if (!loaded.IsRecorded() || !loaded.HasChanged())
            {
                return;
            }
            const DataModels::PairOnDisk now = DataModels::PairOnDisk::In(loaded.GetFolder());
            // A declined change is not asked about again until the files differ from the state
            // that was declined.
            if (declinedChangeOnDisk == now)
            {
                return;
            }
            const stdext::tstring question =
                isModified ? L"Reload it and drop your unsaved changes?" : L"Reload it?";
            if (AskYesNo(L"Reload?", L"Another program changed \"META.IMG\" or \"SAMPLE.IMG\" in " +
                                         loaded.GetFolder() + L". " + question) != MessageBoxResult::Yes)
            {
                declinedChangeOnDisk = now;
                return;
            }
            // A copy, so that the name does not hang on the data model's own record while the
            // document is being loaded.
            const stdext::tstring folder = loaded.GetFolder();
            const std::unique_ptr<FolderLock> readLock = LockFolder(folder, FolderLock::Mode::Shared);
            ClearSelections();
            LoadDocument(folder);
        });
}

} // namespace Velmora::Core::ViewModels
