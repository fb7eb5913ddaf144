#pragma once

#include <chrono>
#include <optional>

#include "Orbilex/Core/FileIdentity.h"
#include "Orbilex/Core/FolderLock.h"
#include "Orbilex/Core/tstring.h"
#include "Terminal.h"

namespace Velmora::Cli
{

// The advisory lock on a pair's folder that a command holds from reading the pair to saving it, so that no
// two writers interleave and no save is lost: commands that only read share it, one that writes holds it
// alone, and the shell holds it alone for its whole life. A command that finds the folder locked waits a
// little, saying so on a terminal, then fails naming the holder.
class PairLock
{
public:
    using Mode = Orbilex::Core::FolderLock::Mode;

    // Long enough for another command's save to end, short enough that a script does not seem to hang.
    static constexpr std::chrono::seconds WaitTime{5};

    explicit PairLock(const Terminal& terminal);

    // Takes the lock on the folder, or changes the mode of the one held on it, waiting up to WaitTime for
    // other holders; raises CommandError when they still hold it. A folder that does not exist has nothing
    // to lock: opening the pair in it tells what is missing.
    void Take(const stdext::tstring& folder, Mode mode);
    // The lock is held on this folder (by any path to it).
    bool IsOn(const stdext::tstring& folder) const;

private:
    const Terminal& terminal;
    Orbilex::Core::FolderLock lock;
    // The locked folder's device and inode.
    std::optional<Orbilex::Core::FileIdentity> locked;
};

} // namespace Velmora::Cli
