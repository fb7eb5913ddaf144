#pragma once

#include <optional>
#include <string>

#include "Output.h"
#include "PropertyValue.h"

namespace Velmora::Cli
{

// What a row made of a value typed for one of its properties: the records clamp, cut and round without a
// word, so the value read back after the setter is compared with the value asked, and a difference is
// worded with what the row accepts now.
class StoredValue
{
public:
    using Json = Output::Json;

    StoredValue() = delete;

    // Why the row holds something other than the value asked (after is the row read back, before the row as
    // it was), or none when it holds the value: reals within half the unit they are stored in, names
    // without the blanks that pad them.
    static std::optional<std::string> FindDifference(PropertyKind kind, const std::string& name,
                                                     const std::string& asked, const Json& before,
                                                     const Json& after);

    // Why the instrument could not show the name: longer than its 24 characters, or a character other than
    // printable ASCII.
    static std::optional<std::string> FindNameProblem(const std::string& asked);

private:
    static std::string DescribeAddress(const std::string& name, const Json& asked, const Json& after);
};

} // namespace Velmora::Cli
