#pragma once

#include <string>
#include <vector>

namespace Velmora::Cli
{

// One option or positional argument of a command, as the manual page and the shell completions describe it.
struct ArgumentReference
{
    // What a shell offers for the argument's value.
    enum class Completion
    {
        None,
        // One of the words.
        Choice,
        // A command's name.
        Command,
        Folder,
        // A file with one of the extensions in words (any file when there are none), or a folder on the way.
        File,
        // PROP=VALUE with the properties of a row kind: the one in row, or the one the command's WHAT names.
        Assignments,
    };

    // "-q", "--quiet"; for a positional its name.
    std::vector<std::string> names;
    // The word for the value ("DIR", "TEXT"); empty for a flag.
    std::string valueName;
    std::string description;
    bool isRequired = false;
    bool isRepeated = false;
    Completion completion = Completion::None;
    std::vector<std::string> words;
    std::string row;

    bool IsFlag() const { return valueName.empty(); }
};

} // namespace Velmora::Cli
