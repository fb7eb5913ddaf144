#include "PropertyAssignment.h"

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{

std::vector<PropertyAssignment> PropertyAssignment::Parse(const std::vector<std::string>& arguments)
{
    std::vector<PropertyAssignment> assignments;
    for (const std::string& argument : arguments)
    {
        const auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
        {
            throw CommandError::Usage(stdext::from_utf8("\"" + argument + "\" is not PROP=VALUE"));
        }
        assignments.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    }
    return assignments;
}

void PropertyAssignment::RefuseReadOnly(const std::string& name)
{
    throw CommandError::Usage(stdext::from_utf8(name + " is read-only"));
}

void PropertyAssignment::RefuseUnknownField(const std::string& name)
{
    throw CommandError::Usage(stdext::from_utf8(name +
                                                " is a field of unknown meaning; --unknown-fields "
                                                "allows setting it (and turns the validation check off)"));
}

} // namespace Velmora::Cli
