#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Velmora::Cli
{

// The row a command names: "header", "multisample N", "index M K" (zone K of multisample M) or "sample N".
struct RowTarget
{
    enum class Kind
    {
        Header,
        Multisample,
        Index,
        Sample,
    };

    Kind kind = Kind::Header;
    int number = -1;
    // For an index, the zone within multisample number.
    int indexNumber = -1;

    // The words the kind is written as, in the order of Kind.
    static std::vector<std::string> GetWords(bool withHeader);
    // How many numbers follow the kind's word: 0 for the header, 2 for an index, otherwise 1.
    static std::size_t GetNumberCount(Kind kind);
    // Reads the kind word and takes its numbers from the front of the arguments; the rest is left in them.
    static RowTarget Take(const std::string& word, std::vector<std::string>& arguments);
    // A whole number from 0 on, for the named argument.
    static int ParseNumber(const std::string& name, const std::string& text);
};

} // namespace Velmora::Cli
