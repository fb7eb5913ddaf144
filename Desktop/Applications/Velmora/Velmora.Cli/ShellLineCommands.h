#pragma once

#include <string>

#include "CommandRegistrar.h"
#include "ShellState.h"

namespace Velmora::Cli
{

// save and quit, the commands that only the shell has: the other commands leave their edits in memory, save
// writes them, and quit runs the modification check of a closing window.
class ShellLineCommands
{
public:
    ShellLineCommands(CommandRegistrar& registrar, ShellState& state);

private:
    ExitStatus Save();
    ExitStatus Quit();

    Session& session;
    ShellState& state;
    std::string folder;
};

} // namespace Velmora::Cli
