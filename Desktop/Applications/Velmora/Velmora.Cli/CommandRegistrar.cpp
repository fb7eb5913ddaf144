/*
 * Keeps the commands added to the parser together with their actions, and after the parse runs the
 * action of the one that was given. The actions are stored here and not hooked into the parser, so
 * no command starts while arguments are still being parsed.
 */
#include "CommandRegistrar.h"

#include <algorithm>

namespace Velmora::Cli
{

CommandRegistrar::CommandRegistrar(CLI::App& app, Session& session) : app(app), session(session) {}

CLI::App* CommandRegistrar::Add(const std::string& name, const std::string& description, Action action)
{
    CLI::App* command = app.add_subcommand(name, description);
    // Options of the program (-q, --yes) may follow the command's own.
    command->fallthrough();
    actions.emplace_back(command, std::move(action));
    return command;
}

void CommandRegistrar::AddFolder(CLI::App* command, std::string& folder)
{
    if (!IsShell())
    {
        command->add_option("DIR", folder, "Folder with META.IMG and SAMPLE.IMG")->required();
    }
}

void CommandRegistrar::AddOutput(CLI::App* command, std::string& outputFolder)
{
    // Noted ahead of the shell test, so that the command counts as writing there too, though it
    // has no --output.
    writingCommands.push_back(command);
    if (!IsShell())
    {
        command->add_option("--output", outputFolder, "Save the edited pair into this folder instead of DIR");
    }
}

void CommandRegistrar::AddJson(CLI::App* command)
{
    command->add_flag("--json", session.GetOptions().json, "Print one JSON document");
}

ExitStatus CommandRegistrar::RunChosen() const
{
    for (const auto& [command, action] : actions)
    {
        if (command->parsed())
        {
            if (std::find(writingCommands.begin(), writingCommands.end(), command) != writingCommands.end())
            {
                // Set before the action, so that the session already knows when the action uses
                // it.
                session.SetWriting();
            }
            return action();
        }
    }
    return ExitStatus::UsageError;
}

} // namespace Velmora::Cli
