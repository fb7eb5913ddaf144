#pragma once

#include <cstdint>
#include <string>

#include "History/PairState.h"

namespace Velmora::Core::History
{

// One kept state of a pair: the pair as it was before a save replaced it, and what that save was.
struct Generation
{
    // What the save that replaced the pair did.
    enum class Kind
    {
        // An edit, or any save that is not one of the others.
        Save,
        // Put back the pair before the save of generation `target`.
        Undo,
        // Put back the pair that the undo of generation `target` replaced.
        Redo,
        // Put back generation `target`.
        Restore,
    };

    int number = 0;
    // Seconds since 1970, when the save was made.
    std::int64_t time = 0;
    std::string commandLine;
    Kind kind = Kind::Save;
    int target = 0;
    PairState pair;
};

} // namespace Velmora::Core::History
