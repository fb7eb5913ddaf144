#pragma once

#include <vector>

#include "DataModels/SaveRecovery.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// The files that an interrupted save leaves in a folder, and what recovering from them does. The save writes
// the new pair under "…velmora-new" names, writes the record of the save, keeps the old files under
// "…velmora-backup" names, renames the new "SAMPLE.IMG" and then the new "META.IMG" into place, and removes
// the backups and then the record; it refuses to start while a backup or a record is left.
class SaveLeftovers
{
public:
    // Looks at the folder; a missing folder has no leftovers.
    explicit SaveLeftovers(const stdext::tstring& folder);

    bool IsClean() const { return fileNames.empty(); }
    // The leftover files present, by name.
    const std::vector<stdext::tstring>& GetFileNames() const { return fileNames; }
    // Those names separated by ", ", for a message.
    stdext::tstring ListFileNames() const;
    // More than the unfinished new files of a save is left, so another save into the folder is refused.
    bool IsSaveRefused() const { return isSaveRefused; }
    const DataModels::SaveRecovery& GetRecovery() const { return recovery; }
    // What the leftovers mean and what recovering from them does; empty when clean.
    stdext::tstring Describe() const;

private:
    DataModels::SaveRecovery recovery;
    std::vector<stdext::tstring> fileNames;
    bool isSaveRefused = false;
};

} // namespace Velmora::Core::Tools
