#pragma once

#include <cstdint>
#include <string_view>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The place of a raising statement as the location line of a report names it: the base name of its
// source file and its line. A helper that takes one as its last parameter, defaulted to `{}`, records its
// caller's place; the folders are cut off while compiling, so a check that passes does no string work.
// The compilers' location builtins stand in for std::source_location, which the supported Clang cannot
// build with this standard library; a default of `{}` (not `SourceLocation()`) is what makes both
// compilers take the caller's line.
class SourceLocation
{
public:
    consteval SourceLocation(const char* file = __builtin_FILE(), std::int32_t line = __builtin_LINE()) noexcept
        : fileName(BaseName(file)), lineNumber(line)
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
