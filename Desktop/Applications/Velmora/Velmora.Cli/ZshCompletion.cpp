/*
 * Writes a zsh completion script from the program's own description of its commands, options and
 * rows. Write sends out the header, then the _velmora_assignments helper, then the _velmora
 * function, which completes the global options and the command name and branches on the command
 * for the rest. OptionEntry and ActionOf build the _arguments specifications for both levels. Text
 * passes through two layers of escaping, one for the shell's single quotes and one for the
 * characters that _arguments itself reads, so a new piece of text needs the layers of the place it
 * lands in.
 */
#include "ZshCompletion.h"

namespace Velmora::Cli
{
namespace
{

using Completion = ArgumentReference::Completion;

// Text inside a single-quoted word of the script.
std::string Quoted(const std::string& text)
{
    std::string quoted;
    for (const char character : text)
    {
        // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
        // quote added and the word reopened: Mac's becomes Mac'\''s.
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted;
}

// A description inside an option's brackets, where "[", "]" and ":" would end or split it.
std::string Bracketed(const std::string& text)
{
    std::string bracketed;
    for (const char character : Quoted(text))
    {
        bracketed += (character == '[' || character == ']' || character == ':' ? "\\" : "") +
                     std::string(1, character);
    }
    return bracketed;
}

// The _arguments action for the argument's value; whatRow is the position of the command's WHAT among its
// positional arguments (from 1), which names the row of an assignment.
std::string ActionOf(const ArgumentReference& argument, const std::vector<std::string>& commands,
                     std::size_t whatRow)
{
    switch (argument.completion)
    {
    case Completion::Choice:
        return "(" + ProgramReference::Join(argument.words, " ") + ")";
    case Completion::Command:
        return "(" + ProgramReference::Join(commands, " ") + ")";
    case Completion::Folder:
        return "_files -/";
    case Completion::File:
        // With the words wav and aif this gives *.(#i)(wav|aif)(-.), where (#i) ignores case and
        // (-.) keeps regular files, links to them included.
        return argument.words.empty()
                   ? "_files"
                   : "_files -g \"*.(#i)(" + ProgramReference::Join(argument.words, "|") + ")(-.)\"";
    case Completion::Assignments:
        // A row named by the argument is passed as a word; otherwise the position goes out as a
        // number, which the helper looks up in $line while completing.
        return "_velmora_assignments " + (argument.row.empty() ? std::to_string(whatRow) : argument.row);
    case Completion::None:
        break;
    }
    // A single space tells _arguments to show the value's message but offer no matches; the value
    // is still expected.
    return " ";
}

std::string OptionEntry(const ArgumentReference& option, const std::vector<std::string>& commands)
{
    const std::string names = ProgramReference::Join(option.names, " ");
    // The braces stand outside the quotes so that zsh expands them into one specification per
    // name, and the list in parentheses stops the other names from being offered once one is used.
    // For -o and --output the text begins '(-o --output)'{-o,--output}' and the quote left open
    // takes in the description that follows.
    std::string described = option.names.size() > 1
                                ? "'(" + names + ")'{" + ProgramReference::Join(option.names, ",") + "}'"
                                : "'" + option.names.front();
    if (option.isRepeated)
    {
        described = "'*'" + described.substr(1);
    }
    // The "=" lets the value follow either as the next word or after an equals sign.
    described += (option.IsFlag() ? "" : "=") + std::string("[") + Bracketed(option.description) + "]";
    if (!option.IsFlag())
    {
        // Options have no position among the positionals, so 0 is passed. An option that completes
        // assignments must therefore carry its own row, as zsh counts $line from 1.
        described += ":" + Quoted(option.valueName) + ":" + Quoted(ActionOf(option, commands, 0));
    }
    return described + "'";
}

} // namespace

void ZshCompletion::Write(std::ostream& out) const
{
    const std::vector<std::string> commands = program.GetCommandNames();
    // The #compdef tag must be on the first line, the only place where zsh's compinit looks for
    // it.
    out << "#compdef " << program.GetName() << "\n# zsh completion for " << program.GetName() << ' '
        << program.GetVersion() << ", written by the program from its own parser.\n\n";
    WriteAssignments(out);
    out << "_velmora() {\n"
        << "    local curcontext=$curcontext state line\n"
        << "    typeset -A opt_args\n"
        << "    _arguments -C \\\n";
    for (const ArgumentReference& option : program.GetOptions())
    {
        out << "        " << OptionEntry(option, commands) << " \\\n";
    }
    // The first positional sets the state to command, the later ones to argument. The double colon
    // in '*::' narrows $words to the positionals, which is why $words[1] below is the command and
    // not the program. The return is taken when _arguments has already added matches itself, such
    // as options.
    out << "        ': :->command' \\\n"
        << "        '*:: :->argument' && return\n"
        << "    case $state in\n"
        << "    command)\n"
        << "        local -a commands=(\n";
    for (const CommandReference& command : program.GetCommands())
    {
        // _describe splits at the first colon, so later colons in the description need no escape.
        out << "            '" << Quoted(command.name) << ":" << Quoted(command.description) << "'\n";
    }
    out << "        )\n"
        << "        _describe -t commands 'velmora command' commands ;;\n"
        << "    argument)\n"
        << "        curcontext=${curcontext%:*:*}:velmora-$words[1]:\n"
        << "        case $words[1] in\n";
    for (const CommandReference& command : program.GetCommands())
    {
        WriteCommand(out, command, commands);
    }
    // zsh runs the body of a #compdef file at the first completion, so the closing call is what
    // answers that first request after the functions are defined.
    out << "        esac ;;\n"
        << "    esac\n"
        << "}\n\n"
        << "_velmora \"$@\"\n";
}

void ZshCompletion::WriteAssignments(std::ostream& out) const
{
    // A numeric row is replaced by the word typed at that position. The helper can read $line,
    // which _velmora declares local, because zsh's locals are visible to called functions.
    out << "# PROP=VALUE for the row named by the last argument, a row's word or the position of the WHAT "
           "that\n"
        << "# names it; _arguments passes compadd's options before it.\n"
        << "_velmora_assignments() {\n"
        << "    local row=${@[-1]}\n"
        << "    local -a expl=(\"${@[1,-2]}\")\n"
        << "    [[ $row == <-> ]] && row=$line[$row]\n"
        << "    local -a properties booleans\n"
        << "    case $row in\n";
    for (const ProgramReference::Row& row : program.GetRows())
    {
        out << "    " << row.word << ") properties=(" << ProgramReference::Join(row.properties, " ")
            << ") booleans=(" << ProgramReference::Join(row.booleans, " ") << ") ;;\n";
    }
    // Once a "=" is typed, compset moves the name and the sign into IPREFIX, and true and false
    // are offered only if that name is among the row's booleans. Before that, names are offered
    // with "=" as their suffix, and those beginning with Unknown are dropped unless
    // --unknown-fields is on the line.
    out << "    esac\n"
        << "    if compset -P '*='; then\n"
        << "        (( ${booleans[(Ie)${IPREFIX%=}]} )) && compadd \"$expl[@]\" true false\n"
        << "        return\n"
        << "    fi\n"
        << "    (( ${words[(I)--unknown-fields]} )) || properties=(${properties:#Unknown*})\n"
        << "    compadd \"$expl[@]\" -S = -- $properties\n"
        << "}\n\n";
}

void ZshCompletion::WriteCommand(std::ostream& out, const CommandReference& command,
                                 const std::vector<std::string>& commands) const
{
    std::size_t whatRow = 0;
    for (std::size_t position = 0; position < command.positionals.size(); ++position)
    {
        // Counts from 1 to match $line: for the positionals FILE, WHAT and PROP=VALUE the result
        // is 2. It stays 0 for a command without a WHAT. Every positional needs at least one name
        // for front().
        whatRow = command.positionals[position].names.front() == "WHAT" ? position + 1 : whatRow;
    }
    out << "        " << command.name << ")\n"
        << "            _arguments \\\n";
    for (const ArgumentReference& option : command.options)
    {
        out << "                " << OptionEntry(option, commands) << " \\\n";
    }
    for (const ArgumentReference& positional : command.positionals)
    {
        // With the colon added next, a repeated positional starts "*:", a required one ":" and an
        // optional one "::". Repetition is tested first, so a repeated positional looks the same
        // whether or not it is required.
        const std::string prefix = positional.isRepeated ? "*" : (positional.isRequired ? "" : ":");
        out << "                '" << prefix << ":" << Quoted(positional.valueName) << ":"
            << Quoted(ActionOf(positional, commands, whatRow)) << "' \\\n";
    }
    // Each entry above ends in a backslash, so this line also ends the continued _arguments
    // command.
    out << "                && return ;;\n";
}

} // namespace Velmora::Cli
