/*
 * Finishes or undoes an interrupted save from the command line. The constructor registers the
 * command with its folder and JSON options and hands over Run as the callback. Run locks the
 * folder, reads what the save left there, lets the recovery carry out the outcome it chose and
 * reports that as text or JSON. Advice gives other commands a hint that points here.
 */
#include "RecoverCommand.h"

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PairLock.h"

namespace Velmora::Cli
{
namespace
{

using Outcome = Core::DataModels::SaveRecovery::Outcome;

// Run deals with CannotTell and Nothing before it gets here, which leaves the default for
// RemovesUnfinishedFiles.
std::string Done(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::KeepsNewPair:
        return "the new pair is in place";
    case Outcome::RestoresOldPair:
        return "the pair from before the save is back in place";
    default:
        return "the pair in place is the one from before the save";
    }
}

// The outcome as --json names it.
std::string JsonName(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::KeepsNewPair:
        return "NewPair";
    case Outcome::RestoresOldPair:
        return "OldPair";
    case Outcome::RemovesUnfinishedFiles:
        return "UnfinishedFilesRemoved";
    default:
        return "Nothing";
    }
}

} // namespace

RecoverCommand::RecoverCommand(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    // The callback holds this object's address, so the object must stay where it is for as long as
    // the command can be run.
    CLI::App* recover = registrar.Add(
        "recover",
        "After an interrupted save: put the new pair in place when it is complete, else the old one, and "
        "remove the files the save left",
        [this] { return Run(); });
    registrar.AddFolder(recover, folder);
    registrar.AddJson(recover);
}

std::wstring RecoverCommand::Advice(const Core::Tools::SaveLeftovers& leftovers,
                                    const stdext::tstring& folder)
{
    return leftovers.GetRecovery().GetOutcome() == Outcome::CannotTell
               ? std::wstring()
               : L" (velmora recover " + folder + L" puts a matching pair in place)";
}

ExitStatus RecoverCommand::Run()
{
    const stdext::tstring path = Session::ToPath(folder);
    PairLock lock(session.GetTerminal());
    // Taken before the leftovers are read, so that the outcome is chosen and carried out under the
    // same exclusive lock.
    lock.Take(path, PairLock::Mode::Exclusive);
    const Core::Tools::SaveLeftovers leftovers(path);
    const Outcome outcome = leftovers.GetRecovery().GetOutcome();
    if (outcome == Outcome::CannotTell)
    {
        // Thrown before the recovery runs, so the files stay as they were and the message can list
        // them.
        throw CommandError::Failure(L"nothing was recovered in " + path + L": " + leftovers.Describe() +
                                    L"; the files left are " + leftovers.ListFileNames());
    }
    leftovers.GetRecovery().Run();
    const std::string removed = stdext::to_utf8(leftovers.ListFileNames());
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Output::Json names = Output::Json::array();
        for (const auto& name : leftovers.GetFileNames())
        {
            names.push_back(stdext::to_utf8(name));
        }
        output.PrintJson({{"Recovered", JsonName(outcome)}, {"RemovedFiles", names}});
    }
    else if (outcome == Outcome::Nothing)
    {
        output.PrintLine("nothing to recover: no save was interrupted in " + stdext::to_utf8(path));
    }
    else
    {
        output.PrintLine(Done(outcome) + "; removed " + removed);
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
