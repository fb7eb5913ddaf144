#include "ManualPage.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>

namespace Velmora::Cli
{
namespace
{

// Text as roff prints it: a backslash is the escape character, and a line that starts with a dot or an
// apostrophe would be read as a request.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (const char character : text)
    {
        escaped += character == '\\' ? std::string("\\e") : std::string(1, character);
    }
    return escaped.starts_with('.') || escaped.starts_with('\'') ? "\\&" + escaped : escaped;
}

// A word the user types, with real minus signs so that it can be copied from the page.
std::string Literal(const std::string& word)
{
    std::string literal;
    for (const char character : word)
    {
        literal += character == '-' ? std::string("\\-") : std::string(1, character);
    }
    return literal;
}

// One paragraph for each line of the text.
void WriteParagraphs(std::ostream& out, const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.empty())
        {
            out << ".PP\n" << Escape(line) << '\n';
        }
    }
}

std::string Upper(std::string text)
{
    for (char& character : text)
    {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return text;
}

} // namespace

void ManualPage::Write(std::ostream& out) const
{
    const std::string& name = program.GetName();
    out << ".TH " << Upper(name) << " 1 \"\" \"" << name << ' ' << program.GetVersion()
        << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << Literal(name) << " \\- " << Escape(program.GetSummary()) << '\n'
        << ".SH SYNOPSIS\n"
        << "\\fB" << Literal(name) << "\\fR [\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n"
        << ".SH DESCRIPTION\n";
    WriteParagraphs(out, program.GetDescription());
    out << ".PP\nThe commands take their options in any order, before or after the positional arguments.\n"
        << ".SH OPTIONS\n";
    WriteArguments(out, program.GetOptions());
    out << ".SH COMMANDS\n";
    for (const CommandReference& command : program.GetCommands())
    {
        WriteCommand(out, command);
    }
    out << ".SH SEE ALSO\n.BR " << Literal(name) << "\\-desktop (1)\n";
}

void ManualPage::WriteArguments(std::ostream& out, const std::vector<ArgumentReference>& arguments) const
{
    for (const ArgumentReference& argument : arguments)
    {
        out << ".TP\n";
        std::string separator;
        for (const std::string& name : argument.names)
        {
            out << separator << (argument.names.size() == 1 && argument.valueName == name ? "\\fI" : "\\fB")
                << Literal(name) << "\\fR";
            separator = ", ";
        }
        if (!argument.IsFlag() && argument.valueName != argument.names.front())
        {
            out << " \\fI" << Literal(argument.valueName) << "\\fR";
        }
        out << (argument.isRepeated ? " ..." : "") << '\n' << Escape(argument.description) << '\n';
    }
}

void ManualPage::WriteCommand(std::ostream& out, const CommandReference& command) const
{
    out << ".SS " << Literal(command.name) << '\n'
        << "\\fB" << Literal(program.GetName()) << ' ' << Literal(ProgramReference::FormatUsage(command))
        << "\\fR\n";
    WriteParagraphs(out, command.description);
    WriteArguments(out, command.positionals);
    // Every command takes --help; the page says so once, under the program's options.
    std::vector<ArgumentReference> options;
    std::copy_if(command.options.begin(), command.options.end(), std::back_inserter(options),
                 [](const ArgumentReference& option) { return option.names.back() != "--help"; });
    WriteArguments(out, options);
    WriteParagraphs(out, command.footer);
}

} // namespace Velmora::Cli
