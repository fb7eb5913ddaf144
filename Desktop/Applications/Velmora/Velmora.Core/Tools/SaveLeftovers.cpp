/*
 * Lists the files that a stopped save left in a folder and words what recovery would do with them.
 * The constructor fills the names and the refusal flag from the paths PairPaths gives, while
 * Describe goes by the outcome of the recovery object built for the same folder.
 */
#include "Tools/SaveLeftovers.h"

#include "DataModels/PairPaths.h"
#include "Orbilex/Core/FileSystem.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::PairPaths;
using DataModels::SaveRecovery;

stdext::tstring NameOf(const stdext::tstring& path)
{
    // Without a separator, npos + 1 wraps to 0 and the whole text is the name.
    return path.substr(path.find_last_of(L"/\\") + 1);
}

} // namespace

SaveLeftovers::SaveLeftovers(const stdext::tstring& folder) : recovery(folder)
{
    const PairPaths paths(folder);
    for (const PairPaths::File& file : paths.GetFiles())
    {
        for (const stdext::tstring* path : {&file.backup, &file.newFile})
        {
            if (!Orbilex::Core::FileSystem::IsAbsent(*path))
            {
                fileNames.push_back(NameOf(*path));
                // Compares addresses, not texts, to tell which of the two paths is being looked
                // at. A backup refuses the next save; a new file alone is listed but does not.
                isSaveRefused = isSaveRefused || path == &file.backup;
            }
        }
    }
    if (!Orbilex::Core::FileSystem::IsAbsent(paths.GetSaveRecord()))
    {
        fileNames.push_back(NameOf(paths.GetSaveRecord()));
        // The record refuses a save even when no backup is left.
        isSaveRefused = true;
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
    switch (recovery.GetOutcome())
    {
    case SaveRecovery::Outcome::RemovesUnfinishedFiles:
        return L"a save stopped before it replaced anything; the pair in place is the one from before, and "
               L"recovering removes the unfinished files";
    case SaveRecovery::Outcome::KeepsNewPair:
        return L"a save stopped after the new pair was complete; recovering puts the new pair in place and "
               L"removes the one from before";
    case SaveRecovery::Outcome::RestoresOldPair:
        return L"a save stopped before the new pair was complete, so \"META.IMG\" and \"SAMPLE.IMG\" may not "
               L"belong together; recovering puts the pair from before back in place";
    case SaveRecovery::Outcome::CannotTell:
        return recovery.GetReason() +
               L"; recovering is refused, so put the pair you want in place by hand and "
               L"remove the rest";
    case SaveRecovery::Outcome::Nothing:
        break;
    }
    // Reached for the outcome Nothing, which has no text.
    return {};
}

} // namespace Velmora::Core::Tools
