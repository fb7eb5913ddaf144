#pragma once

#include <string>

#include "CommandRegistrar.h"
#include "History/Generation.h"

namespace Velmora::Cli
{

// history, undo-save, redo-save and restore: the generations that the saves of a pair kept, and putting one
// back. Putting back is itself a save, so the pair it replaces becomes a generation too.
class HistoryCommands
{
public:
    explicit HistoryCommands(CommandRegistrar& registrar);

private:
    ExitStatus History();
    ExitStatus UndoSave();
    ExitStatus RedoSave();
    ExitStatus Restore();
    // Saves generation `number`'s pair into the folder, recorded as a change of the kind given.
    ExitStatus PutBack(Core::History::Generation::Kind kind, int target, int number);

    Session& session;
    std::string folder;
    int generationNumber = 0;
};

} // namespace Velmora::Cli
