#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "CommandReference.h"

namespace Velmora::Cli
{

// What the program's parser knows of its commands, read from the parser itself, so that the manual page and
// the shell completions say what --help says. Hidden options are left out.
class ProgramReference
{
public:
    // The properties set takes on one kind of row.
    struct Row
    {
        // The word that names the kind ("sample").
        std::string word;
        // How many numbers follow the word.
        std::size_t numberCount = 0;
        std::vector<std::string> properties;
        // The properties whose value is true or false.
        std::vector<std::string> booleans;
    };

    ProgramReference(const CLI::App& app, std::string version);

    const std::string& GetName() const { return name; }
    const std::string& GetVersion() const { return version; }
    // The first sentence of the description, for the manual page's NAME line.
    std::string GetSummary() const;
    const std::string& GetDescription() const { return description; }
    const std::vector<ArgumentReference>& GetOptions() const { return options; }
    const std::vector<CommandReference>& GetCommands() const { return commands; }
    const std::vector<Row>& GetRows() const { return rows; }
    std::vector<std::string> GetCommandNames() const;

    // A command's usage line: "set [OPTIONS] DIR WHAT [ARGUMENTS...]".
    static std::string FormatUsage(const CommandReference& command);
    // The words with the separator between them, as the writers list names.
    static std::string Join(const std::vector<std::string>& words, const std::string& separator);

private:
    std::string name;
    std::string version;
    std::string description;
    std::vector<ArgumentReference> options;
    std::vector<CommandReference> commands;
    std::vector<Row> rows;
};

} // namespace Velmora::Cli
