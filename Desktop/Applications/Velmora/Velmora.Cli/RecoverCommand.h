#pragma once

#include <string>

#include "CommandRegistrar.h"
#include "Tools/SaveLeftovers.h"

namespace Velmora::Cli
{

// recover: puts a matching pair in place after an interrupted save, the new pair when it is complete and
// else the old one, and removes what the save left. It reads no pair, since the one in place may be mixed;
// the shell has none of it, as it holds its pair open.
class RecoverCommand
{
public:
    explicit RecoverCommand(CommandRegistrar& registrar);

    // What to do about the leftovers in the folder, in brackets after a message about them; empty when the
    // recovery would refuse them.
    static std::wstring Advice(const Core::Tools::SaveLeftovers& leftovers, const stdext::tstring& folder);

private:
    ExitStatus Run();

    Session& session;
    std::string folder;
};

} // namespace Velmora::Cli
