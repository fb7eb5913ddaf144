#pragma once

#include <cstddef>
#include <string>

#include "CommandRegistrar.h"
#include "History/EditHistory.h"

namespace Velmora::Cli
{

// shell: one open pair and the commands above without DIR, one per line, from a person at a terminal or a
// script on standard input. In a script the first failing command ends the shell with its status, so a script
// that fails part way saves nothing it has not saved already.
class ShellCommand
{
public:
    explicit ShellCommand(CommandRegistrar& registrar);

private:
    // In MiB, as the README gives it.
    static constexpr std::size_t DefaultUndoMemory = Core::History::EditHistory::DefaultMemoryLimit >> 20;

    ExitStatus Run();
    // Reads the next command; none at the end of the input.
    bool ReadLine(std::string& line) const;

    Session& session;
    std::string folder;
    std::size_t undoMemory = DefaultUndoMemory;
};

} // namespace Velmora::Cli
