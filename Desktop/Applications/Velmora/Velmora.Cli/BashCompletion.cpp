/*
 * Writes a bash completion script from the program's own description of its commands. The script
 * has a generated part, with the command names, the row table and the option table, and a fixed
 * part, Engine, which reads those tables as the user types. DescribeCompletion encodes what an
 * argument accepts as a short word that _velmora_value, _velmora_slot and _velmora decode, so the
 * two sides must change together. The lists are joined with spaces and split again by the shell,
 * so no entry may contain one.
 */
#include "BashCompletion.h"

#include <algorithm>

namespace Velmora::Cli
{
namespace
{

using Completion = ArgumentReference::Completion;

// The command's own options, then those of the program that it passes on.
std::vector<ArgumentReference> OptionsFor(const CommandReference& command,
                                          const std::vector<ArgumentReference>& programOptions)
{
    // The command's options come first, and a program option is added only if no option so far has
    // exactly the same list of names. This keeps an option that the command declares itself from
    // being offered twice.
    std::vector<ArgumentReference> options = command.options;
    for (const ArgumentReference& option : programOptions)
    {
        const bool isOwn =
            std::any_of(options.begin(), options.end(),
                        [&](const ArgumentReference& own) { return own.names == option.names; });
        if (!isOwn)
        {
            options.push_back(option);
        }
    }
    return options;
}

// One case of _velmora_spec: the option names, the options that take a value with the completion of the
// value, and the positional arguments' completions.
void WriteSpec(std::ostream& out, const std::string& pattern, const std::vector<ArgumentReference>& options,
               const std::vector<ArgumentReference>& positionals)
{
    std::vector<std::string> names;
    std::vector<std::string> valued;
    for (const ArgumentReference& option : options)
    {
        names.insert(names.end(), option.names.begin(), option.names.end());
        // A flag gets no entry, and that is how the engine knows that the word after it is not its
        // value. Other options get one entry for each name: -d and --dir with a folder value
        // become -d=folder and --dir=folder.
        for (const std::string& name : option.IsFlag() ? std::vector<std::string>() : option.names)
        {
            valued.push_back(name + "=" + BashCompletion::DescribeCompletion(option));
        }
    }
    std::vector<std::string> slots;
    for (const ArgumentReference& positional : positionals)
    {
        slots.push_back(BashCompletion::DescribeCompletion(positional));
    }
    // Every case sets all three variables, even to nothing. The engine first loads the case for no
    // command and then the one for the command typed, so a variable left out would keep its
    // earlier value. They are locals of _velmora, which the called function can set because bash
    // scopes them dynamically.
    out << "    " << pattern << ")\n"
        << "        options=\"" << ProgramReference::Join(names, " ") << "\"\n"
        << "        valued=\"" << ProgramReference::Join(valued, " ") << "\"\n"
        << "        positionals=\"" << ProgramReference::Join(slots, " ") << "\" ;;\n";
}

// Reads the words typed so far against the table above it.
constexpr const char* Engine = R"bash(
# Completes a value of the kind _velmora_spec gives.
_velmora_value() {
    local kind=${1%...} cur=$2 word
    case $kind in
    command)
        mapfile -t COMPREPLY < <(compgen -W "$_velmora_commands" -- "$cur") ;;
    choice:*)
        kind=${kind#choice:}
        mapfile -t COMPREPLY < <(compgen -W "${kind//,/ }" -- "$cur") ;;
    folder)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
    file:*)
        compopt -o filenames 2>/dev/null
        local extensions=${kind#file:}
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        while IFS= read -r word; do
            [[ -d $word ]] && continue
            local extension=${word##*.}
            if [[ -z $extensions || ,$extensions, == *,"${extension,,}",* ]]; then
                COMPREPLY+=("$word")
            fi
        done < <(compgen -f -- "$cur") ;;
    esac
}

# Completes PROP=VALUE for a row: $1 the row's word, $2 the words typed after it when they begin with the
# row's numbers (empty when the row has none here), $3 the word so far, $4 non-empty when the Unknown... fields may
# be set.
_velmora_assignments() {
    local numbers=0 properties="" booleans="" property
    _velmora_row "$1"
    [[ -n $2 ]] && (($2 < numbers)) && return
    if [[ $3 == *=* ]]; then
        local name=${3%%=*}
        if [[ " $booleans " == *" $name "* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$name=true $name=false" -- "$3")
        fi
        return
    fi
    local candidates=""
    for property in $properties; do
        [[ -z $4 && $property == Unknown* ]] || candidates+="$property= "
    done
    compopt -o nospace 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -W "$candidates" -- "$3")
}

# Prints the completion of the option's value when it takes one.
_velmora_valued() {
    local entry
    for entry in $valued; do
        if [[ ${entry%%=*} == "$1" ]]; then
            printf '%s\n' "${entry#*=}"
            return
        fi
    done
}

# The completion of positional argument $1 (from 0); the last one repeats when it ends in "...".
_velmora_slot() {
    local -a slots
    read -ra slots <<< "$positionals"
    ((${#slots[@]} == 0)) && return
    if (($1 < ${#slots[@]})); then
        printf '%s\n' "${slots[$1]}"
    elif [[ ${slots[-1]} == *... ]]; then
        printf '%s\n' "${slots[-1]}"
    fi
}

_velmora() {
    # bash breaks PROP=VALUE and --option=VALUE at the "="; join the pieces again.
    local -a words=()
    local i raw
    for ((i = 0; i <= COMP_CWORD; i++)); do
        raw=${COMP_WORDS[i]}
        if ((i > 1)) && [[ $raw == "=" || ${COMP_WORDS[i - 1]} == "=" ]]; then
            words[-1]+=$raw
        else
            words+=("$raw")
        fi
    done
    local cur=${words[-1]} command="" expecting="" row="" unknown="" kind word
    local options valued positionals
    local -i count=0 after=0
    _velmora_spec ""
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        word=${words[i]}
        if [[ -n $expecting ]]; then
            expecting=""
        elif [[ $word == -* ]]; then
            [[ $word == --unknown-fields ]] && unknown=1
            [[ $word == *=* ]] || expecting=$(_velmora_valued "$word")
        elif [[ -z $command ]]; then
            command=$word
            _velmora_spec "$command"
        else
            kind=$(_velmora_slot $count)
            [[ $kind == choice:* ]] && row=$word
            [[ $kind == assignments:* ]] && after+=1
            [[ $kind == *... ]] || count+=1
        fi
    done

    COMPREPLY=()
    if [[ -n $expecting ]]; then
        _velmora_value "$expecting" "$cur"
    elif [[ $cur == --*=* ]]; then
        _velmora_value "$(_velmora_valued "${cur%%=*}")" "${cur#*=}"
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif [[ -z $command ]]; then
        _velmora_value command "$cur"
    else
        kind=$(_velmora_slot $count)
        if [[ $kind == assignments:* ]]; then
            kind=${kind#assignments:}
            kind=${kind%...}
            if [[ -n $kind ]]; then
                # A row the command appends has no numbers.
                _velmora_assignments "$kind" "" "$cur" "$unknown"
            else
                _velmora_assignments "$row" "$after" "$cur" "$unknown"
            fi
        else
            _velmora_value "$kind" "$cur"
        fi
    fi
    # bash replaces only the part of the word after the "="; leave out what stands before it.
    local kept=${cur%"${COMP_WORDS[COMP_CWORD]}"}
    if [[ -n $kept ]]; then
        COMPREPLY=("${COMPREPLY[@]#"$kept"}")
    fi
}

complete -F _velmora velmora
)bash";

} // namespace

std::string BashCompletion::DescribeCompletion(const ArgumentReference& argument)
{
    std::string kind;
    switch (argument.completion)
    {
    case Completion::None:
        // Has no case in _velmora_value, so nothing is offered. The word is still needed: being
        // non-empty, it tells the engine that the option takes a value and that the next word must
        // be skipped.
        kind = "none";
        break;
    case Completion::Choice:
        // The engine turns the commas back into spaces, so choice:Start,Offset1 offers Start and
        // Offset1. A choice must not contain a comma itself.
        kind = "choice:" + ProgramReference::Join(argument.words, ",");
        break;
    case Completion::Command:
        kind = "command";
        break;
    case Completion::Folder:
        kind = "folder";
        break;
    case Completion::File:
        // With no words the result is file: alone, which the engine takes to allow any file. It
        // compares the part after the last dot in lower case, so extensions have to be given in
        // lower case and without the dot.
        kind = "file:" + ProgramReference::Join(argument.words, ",");
        break;
    case Completion::Assignments:
        // An empty row leaves assignments: alone, and the engine then uses the word typed for the
        // command's choice argument as the row. A row named here is one the command appends, so no
        // numbers are expected before its properties.
        kind = "assignments:" + argument.row;
        break;
    }
    // The engine stays on a slot that ends in dots however many words follow, so a repeated
    // positional has to be the last one.
    return kind + (argument.isRepeated ? "..." : "");
}

void BashCompletion::Write(std::ostream& out) const
{
    out << "# bash completion for " << program.GetName() << ' ' << program.GetVersion()
        << ", written by the program from its own parser.\n\n";
    out << "_velmora_commands=\"" << ProgramReference::Join(program.GetCommandNames(), " ") << "\"\n\n";
    WriteRows(out);
    WriteCommands(out);
    // Comes last because its final line registers the completion, when the tables it reads are
    // defined.
    out << Engine;
}

void BashCompletion::WriteRows(std::ostream& out) const
{
    out << "# The properties set takes on each kind of row, and how many numbers name the row.\n"
        << "_velmora_row() {\n    case $1 in\n";
    for (const ProgramReference::Row& row : program.GetRows())
    {
        // The number count holds back the properties until the row is named: with 2, nothing is
        // offered until two words follow the row's word. The three names match the locals of
        // _velmora_assignments, which this function fills; an unknown row leaves them empty.
        out << "    " << row.word << ")\n"
            << "        numbers=" << row.numberCount << '\n'
            << "        properties=\"" << ProgramReference::Join(row.properties, " ") << "\"\n"
            << "        booleans=\"" << ProgramReference::Join(row.booleans, " ") << "\" ;;\n";
    }
    out << "    esac\n}\n\n";
}

void BashCompletion::WriteCommands(std::ostream& out) const
{
    out << "# Each command's options, the completions of their values and of its positional arguments.\n"
        << "_velmora_spec() {\n    case $1 in\n";
    // The values follow the order of the fields in ArgumentReference, so a field added or moved
    // there must be matched here.
    const ArgumentReference command{{"COMMAND"}, "COMMAND", "", true, false, Completion::Command, {}, ""};
    // The empty pattern is the state before a command has been typed, when only the program's
    // options apply.
    WriteSpec(out, "\"\"", program.GetOptions(), {command});
    for (const CommandReference& each : program.GetCommands())
    {
        WriteSpec(out, each.name, OptionsFor(each, program.GetOptions()), each.positionals);
    }
    // Has to stay last, since bash takes the first pattern that matches and this one matches
    // everything. A command the table does not know still gets the program's options, but no
    // positional arguments.
    WriteSpec(out, "*", program.GetOptions(), {});
    out << "    esac\n}\n";
}

} // namespace Velmora::Cli
