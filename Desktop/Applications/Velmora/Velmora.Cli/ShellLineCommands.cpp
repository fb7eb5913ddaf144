/*
 * Registers the commands that steer the shell itself and runs them on its open document, which the
 * line's Session hands over. Leaving is a request: the flag set in ShellState is read by the
 * shell's loop once the line has run.
 */
#include "ShellLineCommands.h"

#include "CommandError.h"
#include "Output.h"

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
    registrar.Add("undo", "Take back the last line that changed the pair (in memory)",
                  [this] { return Step(true); });
    registrar.Add("redo", "Bring back the line that undo took back", [this] { return Step(false); });
}

ExitStatus ShellLineCommands::Save()
{
    // Without DIR2 the folder stays empty, which Session::Save takes as the place the pair was
    // opened from.
    session.Save(folder);
    return ExitStatus::Success;
}

ExitStatus ShellLineCommands::Quit()
{
    Document& document = session.OpenWithoutPair();
    state.isQuitRequested = document.ConfirmClose();
    // A confirmed close with the document still modified means the edits are being dropped, so
    // standard error says so; a declined close keeps the shell running.
    if (state.isQuitRequested && document.GetViewModel().IsModified())
    {
        session.GetTerminal().GetErrors() << "velmora: the changes were not saved\n";
    }
    return ExitStatus::Success;
}

ExitStatus ShellLineCommands::Step(bool isUndo)
{
    auto& viewModel = session.OpenWithoutPair().GetViewModel();
    // Read before the command runs, because undoing or redoing moves the history on to another
    // step's description.
    const stdext::tstring description = isUndo ? viewModel.GetUndoDescription() : viewModel.GetRedoDescription();
    Document::Execute(isUndo ? viewModel.GetUndoCommand() : viewModel.GetRedoCommand(),
                      isUndo ? L"nothing to undo" : L"nothing to redo");
    session.GetOutput().PrintLine((isUndo ? "undone: " : "redone: ") + Output::ToText(description));
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
