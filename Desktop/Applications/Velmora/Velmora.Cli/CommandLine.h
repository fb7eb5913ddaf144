#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalysisCommands.h"
#include "AudioCommands.h"
#include "CommandRegistrar.h"
#include "DocumentCommands.h"
#include "EditCommands.h"
#include "ExportCommand.h"
#include "HistoryCommands.h"
#include "ImportCommands.h"
#include "InstrumentCommands.h"
#include "InstrumentExportCommand.h"
#include "ListingCommands.h"
#include "LoopCommands.h"
#include "PlotCommands.h"
#include "ShellLineCommands.h"
#include "WaveCommands.h"

namespace Velmora::Cli
{

class ShellCommand;
class DemoCommand;
class RecoverCommand;

// The parser with every command, for the program's arguments or for one line of the shell. It parses, runs
// the chosen command and reports what ends it: help and the version on standard output, usage errors and
// failures as one line on standard error.
class CommandLine
{
public:
    // For the program's own arguments.
    explicit CommandLine(Session& session);
    // For one line of the shell, whose save and quit act on its state.
    CommandLine(Session& session, ShellState& shellState);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
    ~CommandLine();

    // The arguments without the program's name.
    ExitStatus Run(std::vector<std::string> arguments);
    ExitStatus RunLine(const std::string& line);

private:
    CommandLine(Session& session, ShellState* shellState);
    template <class Parse> ExitStatus Execute(Parse parse);
    ExitStatus Help() const;
    // The manual page ("man") or a shell's completion ("bash", "zsh"), written from the parser.
    [[noreturn]] void PrintReference(const std::string& format) const;
    // The program's help: its options and every command.
    std::string ListCommands() const;

    Session& session;
    CLI::App app;
    CommandRegistrar registrar;
    std::string helpTopic;
    ListingCommands listingCommands;
    EditCommands editCommands;
    DocumentCommands documentCommands;
    WaveCommands waveCommands;
    ExportCommand exportCommand;
    InstrumentCommands instrumentCommands;
    ImportCommands importCommands;
    AnalysisCommands analysisCommands;
    AudioCommands audioCommands;
    PlotCommands plotCommands;
    LoopCommands loopCommands;
    InstrumentExportCommand instrumentExportCommand;
    std::optional<ShellLineCommands> shellLineCommands;
    std::unique_ptr<HistoryCommands> historyCommands;
    std::unique_ptr<ShellCommand> shellCommand;
    std::unique_ptr<DemoCommand> demoCommand;
    std::unique_ptr<RecoverCommand> recoverCommand;
};

} // namespace Velmora::Cli
