#pragma once

#include <string>

#include "CommandRegistrar.h"
#include "ShellState.h"

namespace Velmora::Cli
{

// save, quit, undo and redo, the commands that only the shell has: the other commands leave their edits in
// memory, save writes them, quit runs the modification check of a closing window, and undo and redo step
// through the edits of the lines before, in memory, one line at a time.
class ShellLineCommands
{
public:
    ShellLineCommands(CommandRegistrar& registrar, ShellState& state);

private:
    ExitStatus Save();
    ExitStatus Quit();
    // Runs the view model's Undo or Redo and says which line it took back or brought again.
    ExitStatus Step(bool isUndo);

    Session& session;
    ShellState& state;
    std::string folder;
};

} // namespace Velmora::Cli
