#include "ShellLineCommands.h"

namespace Velmora::Cli
{

ShellLineCommands::ShellLineCommands(CommandRegistrar& registrar, ShellState& state)
    : session(registrar.GetSession()), state(state)
{
    CLI::App* save =
        registrar.Add("save", "Save the pair where it was opened, or into DIR2", [this] { return Save(); });
    save->add_option("DIR2", folder, "Another folder to save into");
    for (const char* name : {"quit", "exit"})
    {
        registrar.Add(name, "Leave the shell (asks about unsaved changes on a terminal)",
                      [this] { return Quit(); });
    }
}

ExitStatus ShellLineCommands::Save()
{
    session.Save(folder);
    return ExitStatus::Success;
}

ExitStatus ShellLineCommands::Quit()
{
    Document& document = session.Open({});
    state.isQuitRequested = document.ConfirmClose();
    if (state.isQuitRequested && document.GetViewModel().IsModified())
    {
        session.GetTerminal().GetErrors() << "velmora: the changes were not saved\n";
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
