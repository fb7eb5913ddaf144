#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ExitStatus.h"
#include "Session.h"

namespace Velmora::Cli
{

// Adds the commands of each group to the parser and runs the one chosen. The same groups serve the command
// line and the shell; in the shell a command takes no folder, as it works on the shell's document.
class CommandRegistrar
{
public:
    using Action = std::function<ExitStatus()>;

    CommandRegistrar(CLI::App& app, Session& session);

    Session& GetSession() { return session; }
    bool IsShell() const { return session.IsShell(); }

    CLI::App* Add(const std::string& name, const std::string& description, Action action);
    // The pair's folder, DIR, as the first argument; none in the shell.
    void AddFolder(CLI::App* command, std::string& folder);
    // --output DIR2: save the edited pair elsewhere; none in the shell, where save takes the folder. A
    // command with it saves, so it locks its pair for writing.
    void AddOutput(CLI::App* command, std::string& outputFolder);
    void AddJson(CLI::App* command);

    // After parsing: runs the action of the command that was given.
    ExitStatus RunChosen() const;

private:
    CLI::App& app;
    Session& session;
    std::vector<std::pair<CLI::App*, Action>> actions;
    std::vector<CLI::App*> writingCommands;
};

} // namespace Velmora::Cli
