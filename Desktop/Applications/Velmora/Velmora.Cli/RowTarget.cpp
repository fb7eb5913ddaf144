/*
 * Turns the words that name a row on the command line into a RowTarget. One table holds each
 * kind's word, how many numbers follow it and its usage text, and both the listing of words and
 * the parsing read from it. Take consumes what belongs to the row and leaves the other arguments
 * for the command.
 */
#include "RowTarget.h"

#include <charconv>

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{
namespace
{

struct KindWord
{
    RowTarget::Kind kind;
    const char* word;
    std::size_t numberCount;
    const char* usage;
};

// The entries must keep the order of Kind, since GetNumberCount uses the kind's value as the
// position.
constexpr KindWord KindWords[] = {
    {RowTarget::Kind::Header, "header", 0, "header"},
    {RowTarget::Kind::Multisample, "multisample", 1, "multisample N"},
    {RowTarget::Kind::Index, "index", 2, "index M K"},
    {RowTarget::Kind::Sample, "sample", 1, "sample N"},
};

} // namespace

std::vector<std::string> RowTarget::GetWords(bool withHeader)
{
    std::vector<std::string> words;
    for (const KindWord& kindWord : KindWords)
    {
        if (withHeader || kindWord.kind != Kind::Header)
        {
            words.emplace_back(kindWord.word);
        }
    }
    return words;
}

std::size_t RowTarget::GetNumberCount(Kind kind)
{
    return KindWords[static_cast<std::size_t>(kind)].numberCount;
}

RowTarget RowTarget::Take(const std::string& word, std::vector<std::string>& arguments)
{
    for (const KindWord& kindWord : KindWords)
    {
        if (word != kindWord.word)
        {
            continue;
        }
        // Checked before any argument is read, since the positions used below must exist.
        if (arguments.size() < kindWord.numberCount)
        {
            throw CommandError::Usage(stdext::from_utf8(std::string("expected ") + kindWord.usage));
        }
        RowTarget target;
        target.kind = kindWord.kind;
        if (kindWord.numberCount > 0)
        {
            target.number = ParseNumber(kindWord.word, arguments[0]);
        }
        if (kindWord.numberCount > 1)
        {
            target.indexNumber = ParseNumber("zone", arguments[1]);
        }
        // Erased only after every number has parsed, so a refused number leaves the arguments
        // whole. For "index" with 3, 1, x, number becomes 3, indexNumber 1, and x remains.
        arguments.erase(arguments.begin(),
                        arguments.begin() + static_cast<std::ptrdiff_t>(kindWord.numberCount));
        return target;
    }
    throw CommandError::Usage(
        stdext::from_utf8("\"" + word + "\" is none of header, multisample, index, sample"));
}

int RowTarget::ParseNumber(const std::string& name, const std::string& text)
{
    int value = -1;
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "12x" stops before the end, "-1" parses but is negative, and
    // empty or overflowing text sets the error.
    if (error != std::errc() || last != end || value < 0)
    {
        throw CommandError::Usage(stdext::from_utf8(name + ": \"" + text + "\" is not a number from 0 on"));
    }
    return value;
}

} // namespace Velmora::Cli
