#include "DataModels/SaveRecovery.h"

#include <algorithm>
#include <vector>

#include "Orbilex/Core/ContentHash.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::size_t HashedPieceSize = std::size_t{1} << 20;

using Orbilex::Core::FileIdentity;
using Orbilex::Core::FileSystem;

bool Exists(const stdext::tstring& path)
{
    return !FileSystem::IsAbsent(path);
}

std::optional<FileIdentity> IdentityOf(const stdext::tstring& path)
{
    return FileSystem::IsRegularFile(path) ? FileIdentity::Of(path) : std::nullopt;
}

std::uint64_t HashOf(const stdext::tstring& path)
{
    Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Read);
    Orbilex::Core::ContentHash hash;
    std::vector<std::uint8_t> piece(HashedPieceSize);
    for (std::uint64_t count = 0; (count = file.Read(piece.size(), piece.data())) > 0;)
    {
        hash.Add(std::span(piece.data(), static_cast<std::size_t>(count)));
    }
    return hash.GetValue();
}

bool HoldsNewFile(const stdext::tstring& path, const SaveRecord::File& file)
{
    const std::optional<FileIdentity> identity = IdentityOf(path);
    return identity && identity->size == file.newSize && HashOf(path) == file.newHash;
}

} // namespace

SaveRecovery::SaveRecovery(const stdext::tstring& folder) : paths(folder)
{
    Plan();
}

void SaveRecovery::Plan()
{
    const auto& files = paths.GetFiles();
    const bool hasBackup =
        std::any_of(files.begin(), files.end(), [](const auto& file) { return Exists(file.backup); });
    const bool hasNewFile =
        std::any_of(files.begin(), files.end(), [](const auto& file) { return Exists(file.newFile); });
    if (!Exists(paths.GetSaveRecord()))
    {
        if (hasBackup)
        {
            PlanMetaImageAlone();
            return;
        }
        outcome = hasNewFile ? Outcome::RemovesUnfinishedFiles : Outcome::Nothing;
        return;
    }
    record = SaveRecord::Read(paths.GetSaveRecord());
    if (!record)
    {
        // A record is complete before the save renames anything, so a cut one means the pair in place
        // was never touched; with backups beside it, it was damaged afterwards.
        if (hasBackup)
        {
            CannotTell(L"the record of the save is damaged");
            return;
        }
        outcome = Outcome::RemovesUnfinishedFiles;
        return;
    }
    bool isNewPairComplete = true;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const std::optional<SaveRecord::File>& recorded = record->files[i];
        if (!recorded)
        {
            // The save left this file as it is, so it made no backup of it either.
            if (Exists(files[i].backup))
            {
                CannotTell(L"a backup of " + files[i].name + L" is there, which the save did not replace");
                return;
            }
            continue;
        }
        newFiles[i] = FindNewFile(files[i], *recorded);
        isNewPairComplete = isNewPairComplete && newFiles[i] != Location::None;
    }
    if (isNewPairComplete)
    {
        outcome = Outcome::KeepsNewPair;
        return;
    }
    PlanOldPair();
}

// A save that replaces "META.IMG" alone writes no record and backs up nothing else: whichever "META.IMG"
// stands goes with "SAMPLE.IMG", which that save does not touch, and only where none stands does the backup go
// back. Any other backup without a record is no save of this program's.
void SaveRecovery::PlanMetaImageAlone()
{
    const PairPaths::File& meta = paths.GetMetaImage();
    const PairPaths::File& sample = paths.GetSampleImage();
    const std::optional<FileIdentity> backup = IdentityOf(meta.backup);
    const std::optional<FileIdentity> target = IdentityOf(meta.target);
    if (!backup || Exists(sample.backup) || Exists(sample.newFile) || (!target && Exists(meta.target)))
    {
        CannotTell(L"backups are there without the record of a save, so which files belong together "
                   L"cannot be told");
        return;
    }
    if (!target)
    {
        // Without links the old file was renamed to the backup, and the new one had not taken its place.
        outcome = Outcome::RestoresOldPair;
    }
    else if (backup->IsSameFileAs(*target))
    {
        // The second name of the old file, which still stands.
        outcome = Outcome::RemovesUnfinishedFiles;
    }
    else
    {
        // The new file stands: it was flushed before it was renamed into place.
        outcome = Outcome::KeepsNewPair;
    }
}

bool SaveRecovery::Replaces(std::size_t file) const
{
    // Without a record only "META.IMG" can have been replaced (PlanMetaImageAlone).
    return record ? record->files[file].has_value() : &paths.GetFiles()[file] == &paths.GetMetaImage();
}

void SaveRecovery::PlanOldPair()
{
    const auto& files = paths.GetFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (record->files[i] && !HasOldFile(files[i], *record->files[i], newFiles[i]))
        {
            CannotTell(L"neither the new nor the old " + files[i].name + L" is complete");
            return;
        }
    }
    outcome = Outcome::RestoresOldPair;
}

SaveRecovery::Location SaveRecovery::FindNewFile(const PairPaths::File& file,
                                                 const SaveRecord::File& recorded) const
{
    if (HoldsNewFile(file.target, recorded))
    {
        return Location::InPlace;
    }
    return HoldsNewFile(file.newFile, recorded) ? Location::UnderNewName : Location::None;
}

// The old file is under the backup name once the save has made one, else still in place. The size and
// the modification time tell it; a rename keeps both, on every filesystem.
bool SaveRecovery::HasOldFile(const PairPaths::File& file, const SaveRecord::File& recorded,
                              Location newFile) const
{
    if (!recorded.old)
    {
        // The folder had no such file: what stands in place can only be the new one, which goes.
        return !Exists(file.target) || newFile == Location::InPlace;
    }
    const std::optional<FileIdentity> found = IdentityOf(Exists(file.backup) ? file.backup : file.target);
    return found && found->size == recorded.old->size && found->modified == recorded.old->modified;
}

void SaveRecovery::CannotTell(stdext::tstring why)
{
    outcome = Outcome::CannotTell;
    reason = std::move(why);
}

void SaveRecovery::Run() const
{
    switch (outcome)
    {
    case Outcome::Nothing:
        return;
    case Outcome::CannotTell:
        _ThrowIfFailed(Orbilex::Core::HRESULT_FROM_WIN32(Orbilex::Core::Win32Error::AccessDenied));
        return;
    case Outcome::KeepsNewPair:
        KeepNewPair();
        break;
    case Outcome::RestoresOldPair:
        RestoreOldPair();
        break;
    case Outcome::RemovesUnfinishedFiles:
        break;
    }
    RemoveLeftovers();
}

void SaveRecovery::KeepNewPair() const
{
    const auto& files = paths.GetFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (newFiles[i] == Location::UnderNewName)
        {
            FileSystem::Rename(files[i].newFile, files[i].target);
        }
    }
    FileSystem::FlushDirectory(paths.GetFolder());
}

void SaveRecovery::RestoreOldPair() const
{
    const auto& files = paths.GetFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const PairPaths::File& file = files[i];
        if (!Replaces(i))
        {
            continue;
        }
        const std::optional<FileIdentity> backup = IdentityOf(file.backup);
        const std::optional<FileIdentity> target = IdentityOf(file.target);
        if (backup && target && backup->IsSameFileAs(*target))
        {
            // A rename onto another name of the same file does nothing, so the second name goes instead.
            FileSystem::RemoveFile(file.backup);
        }
        else if (backup)
        {
            FileSystem::Rename(file.backup, file.target);
        }
        else if (record && !record->files[i]->old)
        {
            FileSystem::RemoveFile(file.target);
        }
    }
    FileSystem::FlushDirectory(paths.GetFolder());
}

// The record goes last: until then a second run finds the same answer.
void SaveRecovery::RemoveLeftovers() const
{
    for (const PairPaths::File& file : paths.GetFiles())
    {
        FileSystem::RemoveFile(file.newFile);
        FileSystem::RemoveFile(file.backup);
    }
    FileSystem::FlushDirectory(paths.GetFolder());
    FileSystem::RemoveFile(paths.GetSaveRecord());
    FileSystem::FlushDirectory(paths.GetFolder());
}

} // namespace Velmora::Core::DataModels
