#include "Tools/SaveLeftovers.h"

#include <algorithm>
#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/FileSystem.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

stdext::tstring Join(const stdext::tstring& folder, std::wstring_view name)
{
    const bool hasSeparator = !folder.empty() && (folder.back() == L'/' || folder.back() == L'\\');
    return (folder.empty() ? L"." : folder) + (hasSeparator ? L"" : L"/") + stdext::tstring(name);
}

stdext::tstring Rename(std::wstring_view from, std::wstring_view to)
{
    return L"mv " + stdext::tstring(from) + L" " + stdext::tstring(to);
}

stdext::tstring Remove(std::wstring_view first, std::wstring_view second)
{
    return L"rm -f " + stdext::tstring(first) + L" " + stdext::tstring(second);
}

const stdext::tstring RestoreBackups =
    Rename(SampleImage::MetaImageBackupFileName, SampleImage::MetaImageFileName) + L"; " +
    Rename(SampleImage::SampleImageBackupFileName, SampleImage::SampleImageFileName);
const stdext::tstring RemoveNewFiles =
    Remove(SampleImage::MetaImageNewFileName, SampleImage::SampleImageNewFileName);
const stdext::tstring RemoveBackups =
    Remove(SampleImage::MetaImageBackupFileName, SampleImage::SampleImageBackupFileName);

} // namespace

SaveLeftovers::SaveLeftovers(const stdext::tstring& folder)
{
    bool hasBackup = false;
    bool hasNewFile = false;
    for (const std::wstring_view name :
         {SampleImage::MetaImageBackupFileName, SampleImage::SampleImageBackupFileName,
          SampleImage::MetaImageNewFileName, SampleImage::SampleImageNewFileName})
    {
        if (Orbilex::Core::FileSystem::IsRegularFile(Join(folder, name)))
        {
            fileNames.emplace_back(name);
            const bool isBackup = name.ends_with(L"backup");
            hasBackup = hasBackup || isBackup;
            hasNewFile = hasNewFile || !isBackup;
        }
    }
    if (hasBackup)
    {
        state = hasNewFile ? State::Replacing : State::Discarding;
    }
    else if (hasNewFile)
    {
        state = State::Writing;
    }
}

stdext::tstring SaveLeftovers::ListFileNames() const
{
    stdext::tstring names;
    for (const auto& name : fileNames)
    {
        names += (names.empty() ? L"" : L", ") + name;
    }
    return names;
}

stdext::tstring SaveLeftovers::Describe() const
{
    switch (state)
    {
    case State::Writing:
        return L"a save stopped while writing the new files; the pair in place is the one from before. "
               L"Remove the unfinished files: " +
               RemoveNewFiles;
    case State::Replacing:
        return L"a save stopped while putting the new files in place, so \"META.IMG\" and \"SAMPLE.IMG\" may "
               L"not belong together; the backups hold the pair from before. Restore it: " +
               RestoreBackups + L"; " + RemoveNewFiles;
    case State::Discarding:
        return L"a save put the new pair in place but did not remove the backups of the pair from before; "
               L"saving again is refused until they are gone. Keep the new pair: " +
               RemoveBackups + L" (or go back to the pair from before: " + RestoreBackups + L")";
    default:
        return {};
    }
}

} // namespace Velmora::Core::Tools
