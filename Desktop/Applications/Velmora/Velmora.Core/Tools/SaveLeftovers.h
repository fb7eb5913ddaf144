#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// The files that an interrupted save leaves in a folder, and what to do about them. The save writes the new
// pair under "…velmora-new" names, keeps the old files under "…velmora-backup" names, renames the new
// "SAMPLE.IMG" and then the new "META.IMG" into place and removes the backups; it refuses to start while a
// backup is left, since that may be the only consistent copy of the old pair.
class SaveLeftovers
{
public:
    enum class State
    {
        // Nothing is left.
        Clean,
        // The save stopped while writing the new files: the pair in place is the old one, untouched.
        Writing,
        // The save stopped while renaming: the files in place may be one old and one new.
        Replacing,
        // Both new files are in place; the backups hold the previous pair.
        Discarding,
    };

    // Looks at the folder; a missing folder has no leftovers.
    explicit SaveLeftovers(const stdext::tstring& folder);

    State GetState() const { return state; }
    // The leftover files present, by name.
    const std::vector<stdext::tstring>& GetFileNames() const { return fileNames; }
    // Those names separated by ", ", for a message.
    stdext::tstring ListFileNames() const;
    // A backup is left, so another save into the folder is refused.
    bool IsSaveRefused() const { return state == State::Replacing || state == State::Discarding; }
    // What the state means and the commands that restore the previous pair (or keep the new one); empty
    // when clean.
    stdext::tstring Describe() const;

private:
    State state = State::Clean;
    std::vector<stdext::tstring> fileNames;
};

} // namespace Velmora::Core::Tools
