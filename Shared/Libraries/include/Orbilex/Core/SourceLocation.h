#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The place of a raising statement as the location line of a report names it: the base name of its
// source file and its line. A helper that takes one as its last parameter, defaulted to
// std::source_location::current(), records its caller's place; the folders are cut off while
// compiling, so a check that passes does no string work.
class SourceLocation
{
public:
    consteval SourceLocation(std::source_location where = std::source_location::current()) noexcept
        : fileName(BaseName(where.file_name())), lineNumber(static_cast<std::int32_t>(where.line()))
    {
    }

    // A place given by hand, for the checks whose reported location is documented.
    constexpr SourceLocation(std::string_view fileName, std::int32_t lineNumber) noexcept
        : fileName(fileName), lineNumber(lineNumber)
    {
    }

    constexpr std::string_view GetFileName() const noexcept { return fileName; }
    constexpr std::int32_t GetLineNumber() const noexcept { return lineNumber; }

    // The file name as reports carry it; source file names are plain ASCII.
    tstring GetFileNameText() const { return tstring(fileName.begin(), fileName.end()); }

private:
    static consteval std::string_view BaseName(std::string_view path)
    {
        // npos + 1 is 0: a name without folders stays whole.
        return path.substr(path.find_last_of("/\\") + 1);
    }

    std::string_view fileName;
    std::int32_t lineNumber;
};

} // namespace Orbilex::Core
