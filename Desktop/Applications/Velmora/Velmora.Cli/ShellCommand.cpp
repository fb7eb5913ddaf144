#include "ShellCommand.h"

#include "CommandLine.h"

namespace Velmora::Cli
{
namespace
{

bool IsBlankOrComment(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

} // namespace

ShellCommand::ShellCommand(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* shell = registrar.Add(
        "shell",
        "Work on one pair with the commands above, without DIR, one per line (save writes it, quit leaves); "
        "reads a script from standard input as well",
        [this] { return Run(); });
    registrar.AddFolder(shell, folder);
    shell->add_option("--undo-memory", undoMemory,
                      "The memory that undo may keep, in MiB (0 keeps no undo); the oldest steps go first")
        ->default_val(DefaultUndoMemory);
}

bool ShellCommand::ReadLine(std::string& line) const
{
    const Terminal& terminal = session.GetTerminal();
    if (terminal.IsInputInteractive())
    {
        terminal.GetErrors() << "velmora> " << std::flush;
    }
    return static_cast<bool>(std::getline(terminal.GetInput(), line));
}

ExitStatus ShellCommand::Run()
{
    const Terminal& terminal = session.GetTerminal();
    const bool isScript = !terminal.IsInputInteractive();
    Document document(terminal, session.GetOptions());
    const stdext::tstring path = Session::ToPath(folder);
    document.GetViewModel().SetHistoryMemoryLimit(undoMemory << 20);
    // No other program writes the pair while the shell may save it.
    document.Open(path, PairLock::Mode::Exclusive);
    session.WarnOfLeftovers(path);
    ShellState state;
    ExitStatus result = ExitStatus::Success;
    // The lines since the pair was last saved, which the save history records as the change a save made.
    std::string edits;
    for (int lineNumber = 1;; ++lineNumber)
    {
        std::string line;
        const bool hasLine = ReadLine(line);
        if (hasLine && IsBlankOrComment(line))
        {
            continue;
        }
        Session lineSession(terminal, session.GetOptions(), document, line);
        // The end of the input quits, with the modification check.
        const std::string typed = hasLine ? line : "quit";
        document.GetSaveHistory().SetCommandLine(session.GetOptions().commandLine + ": " + edits + typed);
        const ExitStatus status = CommandLine(lineSession, state).RunLine(typed);
        edits = document.GetViewModel().IsModified() ? edits + typed + "; " : std::string();
        if (isScript && (status == ExitStatus::Failure || status == ExitStatus::UsageError))
        {
            // A long script may repeat a command; say which line it was.
            terminal.GetErrors() << "velmora: the script stopped at line " << lineNumber << '\n';
            return status;
        }
        result = status == ExitStatus::ProblemsFound ? status : result;
        if (state.isQuitRequested || !hasLine)
        {
            break;
        }
    }
    return result;
}

} // namespace Velmora::Cli
