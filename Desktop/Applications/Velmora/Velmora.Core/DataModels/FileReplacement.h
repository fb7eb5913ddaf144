#pragma once

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// Puts a newly written file in place of an old one so that, until the backup is discarded, the old
// file can always be put back byte-identical. The new file is written under newPath by the caller;
// the old one stays reachable under backupPath (a second link, or the old file itself where the
// filesystem has no links) while the replacement is under way.
class FileReplacement
{
public:
    FileReplacement(stdext::tstring targetPath, stdext::tstring newPath, stdext::tstring backupPath);

    const stdext::tstring& GetNewPath() const { return newPath; }

    // Refuses a target that is neither a regular file nor absent, and a backup left by an earlier
    // save, which may be the only consistent copy of the old file.
    void RequireReplaceable() const;
    void KeepBackup();
    void Replace();
    // Puts the old file back and removes the new one and the backup; reports nothing but whether all
    // of that was done.
    bool Restore() noexcept;
    // Removes the backup once the replacement is final; reports nothing, as the new file is in place.
    void DiscardBackup() noexcept;

private:
    enum class Backup
    {
        None,
        Linked,
        Moved,
    };

    stdext::tstring targetPath;
    stdext::tstring newPath;
    stdext::tstring backupPath;
    Backup backup = Backup::None;
    bool replaced = false;
};

} // namespace Velmora::Core::DataModels
