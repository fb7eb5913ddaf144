/*
 * Builds the parser, runs the program's arguments or one shell line through it, and turns the
 * outcome into an exit status. The command groups take the registrar while the object is
 * constructed; Run and RunLine then differ just in how they feed the parser. Both go through
 * Execute, which parses, has the registrar run the action of the parsed command, and reports what
 * is thrown on the way. The flags are parsed straight into the options of the shared Session,
 * where the commands find them.
 */
#include "CommandLine.h"

#include <algorithm>

#include "BashCompletion.h"
#include "DemoCommand.h"
#include "ErrorReport.h"
#include "ManualPage.h"
#include "Orbilex/Core/TextHelpers.h"
#include "RecoverCommand.h"
#include "ShellCommand.h"
#include "ZshCompletion.h"

namespace Velmora::Cli
{
namespace
{

constexpr const char* Description =
    "Edits the user sample memory of a music workstation: the pair META.IMG and SAMPLE.IMG in a folder.\n"
    "Keys are MIDI note numbers with C4 = 60. Exit status: 0 done, 1 the library refused or failed, 2 usage "
    "error, 3 check found problems.";

CommandError UnknownCommand(const std::string& name)
{
    return CommandError::Usage(L"no command \"" + stdext::from_utf8(name) +
                               L"\" (velmora --help lists them)");
}

} // namespace

CommandLine::CommandLine(Session& session) : CommandLine(session, nullptr) {}

CommandLine::CommandLine(Session& session, ShellState& shellState) : CommandLine(session, &shellState) {}

// The groups are built on the registrar, which refers to app, so both must stay declared before
// the groups in the class; members are initialised in the order of declaration.
CommandLine::CommandLine(Session& session, ShellState* shellState)
    : session(session), app(Description, "velmora"), registrar(app, session), listingCommands(registrar),
      editCommands(registrar), documentCommands(registrar), waveCommands(registrar), exportCommand(registrar),
      instrumentCommands(registrar), importCommands(registrar), analysisCommands(registrar),
      audioCommands(registrar), plotCommands(registrar), loopCommands(registrar),
      instrumentExportCommand(registrar)
{
    app.require_subcommand(1);
    app.add_flag("-q,--quiet", session.GetOptions().quiet, "No progress line");
    app.add_flag("--yes", session.GetOptions().yes,
                 "Answer yes to every question (overwriting a pair, saving)");
    app.add_flag("--repair", session.GetOptions().repair,
                 "Save over a pair that was read with repairs (a file of the wrong length), making them "
                 "permanent");
    // A shell line gets the commands that act on the shell's state; the version, the shell, demo,
    // recover and history commands and --reference belong to the program's own arguments alone.
    if (shellState != nullptr)
    {
        shellLineCommands.emplace(registrar, *shellState);
    }
    else
    {
        app.set_version_flag("--version", "velmora " VELMORA_VERSION);
        shellCommand = std::make_unique<ShellCommand>(registrar);
        demoCommand = std::make_unique<DemoCommand>(registrar);
        recoverCommand = std::make_unique<RecoverCommand>(registrar);
        historyCommands = std::make_unique<HistoryCommands>(registrar);
        // Hidden: the build writes the manual page and the shell completions with it.
        app.add_option_function<std::string>("--reference",
                                             [this](const std::string& format) { PrintReference(format); })
            ->check(CLI::IsMember({"man", "bash", "zsh"}))
            ->trigger_on_parse()
            ->group("");
    }
    CLI::App* help = registrar.Add("help", "Help on the commands, or on one", [this] { return Help(); });
    help->add_option("COMMAND", helpTopic, "The command");
}

// Defined here, where ShellCommand, DemoCommand and RecoverCommand are complete types; the header
// just declares them, and unique_ptr cannot delete an incomplete type.
CommandLine::~CommandLine() = default;

ExitStatus CommandLine::Run(std::vector<std::string> arguments)
{
    // CLI11 takes the arguments last first.
    std::reverse(arguments.begin(), arguments.end());
    return Execute([&] { app.parse(arguments); });
}

ExitStatus CommandLine::RunLine(const std::string& line)
{
    // False tells the parser that the line does not start with the program's name.
    return Execute([&] { app.parse(line, false); });
}

template <class Parse> ExitStatus CommandLine::Execute(Parse parse)
{
    const Terminal& terminal = session.GetTerminal();
    try
    {
        try
        {
            parse();
        }
        catch (const CLI::Success& e)
        {
            // --help and --version.
            app.exit(e, terminal.GetOutput(), terminal.GetErrors());
            return ExitStatus::Success;
        }
        catch (const CLI::RequiredError&)
        {
            // A word that names no command leaves the parser without one; say which word it was.
            const std::vector<std::string> words = app.remaining();
            // For example, "velmora lst DIR" leaves lst as the first word, which is then named in
            // the error; a word that starts with a dash is left to the parser's own message.
            if (app.get_subcommands().empty() && !words.empty() && !words.front().starts_with('-'))
            {
                throw UnknownCommand(words.front());
            }
            if (app.get_subcommands().empty() && words.empty())
            {
                // No command at all: the list of commands, as a usage error.
                terminal.GetErrors() << "velmora: no command given; these are the commands:\n"
                                     << ListCommands();
                return ExitStatus::UsageError;
            }
            // What is left, such as a command given without its required DIR, goes to the outer
            // handler as it is.
            throw;
        }
        // Inside the outer try, so that a failure of the command is reported the same way as a
        // usage error.
        return registrar.RunChosen();
    }
    catch (...)
    {
        return ErrorReport::ReportCurrent(terminal.GetErrors());
    }
}

void CommandLine::PrintReference(const std::string& format) const
{
    const ProgramReference program(app, VELMORA_VERSION);
    std::ostream& out = session.GetTerminal().GetOutput();
    if (format == "man")
    {
        ManualPage(program).Write(out);
    }
    else if (format == "bash")
    {
        BashCompletion(program).Write(out);
    }
    else
    {
        ZshCompletion(program).Write(out);
    }
    // Ends the parse before it can complain that no command was given; Execute catches this and
    // returns success.
    throw CLI::Success();
}

ExitStatus CommandLine::Help() const
{
    if (helpTopic.empty())
    {
        session.GetTerminal().GetOutput() << ListCommands();
        return ExitStatus::Success;
    }
    const CLI::App* command = nullptr;
    // An empty filter yields all subcommands; called without an argument, get_subcommands would
    // return just those parsed.
    for (const CLI::App* subcommand : app.get_subcommands({}))
    {
        command = subcommand->get_name() == helpTopic ? subcommand : command;
    }
    if (command == nullptr)
    {
        throw UnknownCommand(helpTopic);
    }
    session.GetTerminal().GetOutput() << command->help(app.get_name());
    return ExitStatus::Success;
}

std::string CommandLine::ListCommands() const
{
    // App::help() would describe the command chosen ("help" itself) rather than the program.
    return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
}

} // namespace Velmora::Cli
