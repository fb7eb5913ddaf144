#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Cli
{

// How a property's value is written on the command line.
enum class PropertyKind
{
    Integer,
    Unsigned,
    Boolean,
    Real,
    Text,
    // A key: a number from 0 to 127 or a note name (C4 = 60).
    Key,
};

// Reads a property's value from its text; text of the wrong form is a usage error that names the property.
// Whether the value lies in the field's range is the record's to say.
class PropertyValue
{
public:
    PropertyValue() = delete;

    static int ParseInteger(std::string_view name, std::string_view text);
    static std::uint32_t ParseUnsigned(std::string_view name, std::string_view text);
    static bool ParseBoolean(std::string_view name, std::string_view text);
    static double ParseReal(std::string_view name, std::string_view text);
    static int ParseKey(std::string_view name, std::string_view text);
    static stdext::tstring ParseText(std::string_view text);

    // A key as "60 (C4)".
    static std::string FormatKey(int key);
};

} // namespace Velmora::Cli
