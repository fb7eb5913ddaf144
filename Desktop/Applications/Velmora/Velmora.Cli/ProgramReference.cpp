/*
 * Walks a CLI11 parser in the constructor and turns its options, commands and positionals into
 * plain records, which the other methods then only read or format. Each argument that takes a
 * value passes through Complete, which derives the shell completion from the type name, then the
 * argument's name, then its description. The names and wording the commands give their arguments
 * are therefore input to this code, and rewording a description can change what a shell offers.
 * The rows come from the RowProperties tables instead of the parser.
 */
#include "ProgramReference.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "RowProperties.h"
#include "RowTarget.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Completion = ArgumentReference::Completion;

bool Contains(const std::string& text, std::string_view word)
{
    return text.find(word) != std::string::npos;
}

// CLI::IsMember writes its words into the type name: "TEXT:{samples,multisamples,indices}".
std::vector<std::string> ChoicesOf(const std::string& typeName)
{
    // Without a '{', open is npos; searching from there is well defined and finds nothing, so the
    // check below returns an empty list.
    const auto open = typeName.find('{');
    const auto close = typeName.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
    {
        return {};
    }
    std::vector<std::string> choices;
    // For "TEXT:{a,b}" open is 5 and close is 9, so substr(6, 3) yields "a,b". Empty braces yield
    // no words, and Complete then goes on to its tests by name.
    std::istringstream words(typeName.substr(open + 1, close - open - 1));
    for (std::string word; std::getline(words, word, ',');)
    {
        choices.push_back(word);
    }
    return choices;
}

// The kinds of file an argument asks for, by the names its description gives them.
std::vector<std::string> FileExtensionsOf(const std::string& description)
{
    // Several names may map to one extension. The result follows the order of this table, not that
    // of the description.
    static const std::pair<std::string_view, std::string> Names[] = {{"WAVE", "wav"}, {"SoundFont", "sf2"},
                                                                     {".sf2", "sf2"}, {"SFZ", "sfz"},
                                                                     {".sfz", "sfz"}, {"SVG", "svg"}};
    std::vector<std::string> extensions;
    for (const auto& [name, extension] : Names)
    {
        // The match is case-sensitive. The second test keeps a description such as "SoundFont
        // (.sf2)" from listing sf2 twice.
        if (Contains(description, name) &&
            std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
        {
            extensions.push_back(extension);
        }
    }
    return extensions;
}

// What a shell offers for the value of the argument whose name (without dashes) is key. The commands name
// their arguments by convention: DIR, DIR2 and SOURCE_DIR are folders, FILE and FILES files, and an argument
// that takes PROP=VALUE sets properties of the row its command's WHAT names, or of the row an add- command
// appends.
void Complete(ArgumentReference& argument, const std::string& key, const std::string& typeName,
              const std::string& commandName)
{
    // The order of the tests matters: a fixed list of words wins over anything the name suggests,
    // and the description is tried for PROP=VALUE only when no name rule applied. An argument that
    // matches nothing keeps its default completion.
    argument.words = ChoicesOf(typeName);
    if (!argument.words.empty())
    {
        argument.completion = Completion::Choice;
    }
    else if (key == "COMMAND")
    {
        argument.completion = Completion::Command;
    }
    else if (key.starts_with("DIR") || key.ends_with("_DIR") || key == "output")
    {
        argument.completion = Completion::Folder;
    }
    else if (key.starts_with("FILE") || key == "svg")
    {
        argument.completion = Completion::File;
        // Both this and the PROP=VALUE test read the description, so callers must fill it in
        // before they call Complete.
        argument.words = FileExtensionsOf(argument.description);
    }
    else if (Contains(argument.description, "PROP=VALUE"))
    {
        argument.completion = Completion::Assignments;
        const std::vector<std::string> rowWords = RowTarget::GetWords(true);
        // "add-sample" leaves "sample", which is stored only if it is one of the row words. For a
        // command such as set, the row is left unset here, since it depends on what the user
        // types.
        const std::string appended = commandName.starts_with("add-") ? commandName.substr(4) : "";
        if (std::find(rowWords.begin(), rowWords.end(), appended) != rowWords.end())
        {
            argument.row = appended;
        }
    }
}

// The type name without the checks CLI11 appends to it: "INT" of "INT:INT in [0 - 10]".
std::string ValueNameOf(const CLI::Option& option)
{
    // Without a colon find returns npos, and substr then keeps the whole name.
    const std::string typeName = option.get_type_name();
    return typeName.substr(0, typeName.find(':'));
}

// Collects the options that have a dashed name. PositionalsOf applies the opposite nonpositional()
// test, so a visible option lands in exactly one of the two lists.
std::vector<ArgumentReference> OptionsOf(const CLI::App& command, const std::string& commandName)
{
    std::vector<ArgumentReference> options;
    for (const CLI::Option* option : command.get_options())
    {
        // An empty group is how CLI11 marks an option as hidden.
        if (option->get_group().empty() || !option->nonpositional())
        {
            continue;
        }
        ArgumentReference argument;
        // CLI11 keeps names without their dashes, so they are put back here, short names before
        // long ones.
        for (const std::string& name : option->get_snames())
        {
            argument.names.push_back("-" + name);
        }
        for (const std::string& name : option->get_lnames())
        {
            argument.names.push_back("--" + name);
        }
        argument.description = option->get_description();
        argument.isRequired = option->get_required();
        // A flag has a type size of 0: it takes no value, so it gets neither a value name nor a
        // completion.
        if (option->get_type_size_max() > 0)
        {
            argument.valueName = ValueNameOf(*option);
            argument.isRepeated = option->get_items_expected_max() > 1;
            // Only the first long name serves as the key, so an alias listed after it has no
            // effect on completion. An option with short names alone can still complete by its
            // choices or by PROP=VALUE.
            Complete(argument, option->get_lnames().empty() ? "" : option->get_lnames().front(),
                     option->get_type_name(), commandName);
        }
        options.push_back(std::move(argument));
    }
    return options;
}

// A positional whose name holds several words ("DIR N") takes one value for each.
std::vector<ArgumentReference> PositionalsOf(const CLI::App& command)
{
    std::vector<ArgumentReference> positionals;
    for (const CLI::Option* option : command.get_options())
    {
        if (option->get_group().empty() || option->nonpositional())
        {
            continue;
        }
        // Passing true asks CLI11 for the positional name.
        std::istringstream words(option->get_name(true));
        const std::vector<std::string> names{std::istream_iterator<std::string>(words),
                                             std::istream_iterator<std::string>()};
        // "DIR N" becomes two arguments that share the description, the required state and the
        // type name, but complete by their own names: DIR offers folders, N does not.
        for (const std::string& name : names)
        {
            ArgumentReference argument;
            argument.names = {name};
            argument.valueName = name;
            argument.description = option->get_description();
            argument.isRequired = option->get_required();
            // An option named "DIR N" expects two items because it has two names. Without the size
            // test, both would be shown as repeated.
            argument.isRepeated = names.size() == 1 && option->get_items_expected_max() > 1;
            Complete(argument, name, option->get_type_name(), command.get_name());
            positionals.push_back(std::move(argument));
        }
    }
    return positionals;
}

// Builds a row from its property table. The kind's numeric value is the index into GetWords(true),
// so the enumerators and those words must stay in the same order.
template <class RowModel>
ProgramReference::Row RowOf(RowTarget::Kind kind, const std::vector<RowProperty<RowModel>>& properties)
{
    ProgramReference::Row row{
        RowTarget::GetWords(true)[static_cast<std::size_t>(kind)], RowTarget::GetNumberCount(kind), {}, {}};
    for (const auto& property : properties)
    {
        // A property without a setter is read-only, so set cannot take it.
        if (!property.set)
        {
            continue;
        }
        row.properties.push_back(property.name);
        if (property.kind == PropertyKind::Boolean)
        {
            row.booleans.push_back(property.name);
        }
    }
    return row;
}

} // namespace

// The parser must be fully set up before this runs, since options and commands added later are not
// picked up. The program's own options have no command, hence the empty command name.
ProgramReference::ProgramReference(const CLI::App& app, std::string version)
    : name(app.get_name()), version(std::move(version)), description(app.get_description()),
      options(OptionsOf(app, "")), rows{RowOf(RowTarget::Kind::Header, RowProperties::OfHeader()),
                                        RowOf(RowTarget::Kind::Multisample, RowProperties::OfMultisample()),
                                        RowOf(RowTarget::Kind::Index, RowProperties::OfIndex()),
                                        RowOf(RowTarget::Kind::Sample, RowProperties::OfSample())}
{
    // Called without a filter, CLI11 returns only the subcommands parsed in this run; a filter
    // that accepts everything returns all that are registered.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    {
        // As with options, an empty group marks a hidden command.
        if (!command->get_group().empty())
        {
            commands.push_back({command->get_name(), command->get_description(), command->get_footer(),
                                OptionsOf(*command, command->get_name()), PositionalsOf(*command)});
        }
    }
}

// Cuts the description at the first colon, full stop or line break, so "Edits images: reads them"
// gives "edits images". With none of these the whole text is kept.
std::string ProgramReference::GetSummary() const
{
    std::string summary = description.substr(0, description.find_first_of(":.\n"));
    if (!summary.empty())
    {
        // The empty check above is needed because front() on an empty string is undefined. The
        // cast is needed because tolower is undefined for negative char values.
        summary.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(summary.front())));
    }
    return summary;
}

// The names keep the order in which the parser listed the commands, without the hidden ones.
std::vector<std::string> ProgramReference::GetCommandNames() const
{
    std::vector<std::string> names;
    for (const CommandReference& command : commands)
    {
        names.push_back(command.name);
    }
    return names;
}

// The separator is added only once joined holds text, so "a" and "b" with ", " give "a, b" and an
// empty list gives an empty string.
std::string ProgramReference::Join(const std::vector<std::string>& words, const std::string& separator)
{
    std::string joined;
    for (const std::string& word : words)
    {
        joined += (joined.empty() ? "" : separator) + word;
    }
    return joined;
}

// A required DIR and an optional repeated PROP on a command without options give "set DIR
// [PROP...]". Each positional needs at least one name, which PositionalsOf supplies.
std::string ProgramReference::FormatUsage(const CommandReference& command)
{
    std::string usage = command.name;
    if (!command.options.empty())
    {
        usage += " [OPTIONS]";
    }
    for (const ArgumentReference& positional : command.positionals)
    {
        const std::string word = positional.names.front() + (positional.isRepeated ? "..." : "");
        usage += " " + (positional.isRequired ? word : "[" + word + "]");
    }
    return usage;
}

} // namespace Velmora::Cli
