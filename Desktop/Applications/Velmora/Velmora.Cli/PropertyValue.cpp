/*
 * Converts command-line text to typed values, and keys back to text. The numeric parsers share
 * ParseWhole, and text that does not fit ends in RefuseValue, which throws, so a returned value
 * was fully parsed. ParseText converts without such a check.
 */
#include "PropertyValue.h"

#include <charconv>
#include <cmath>

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/NoteName.h"

namespace Velmora::Cli
{
namespace
{

using Core::Tools::NoteName;

[[noreturn]] void RefuseValue(std::string_view name, std::string_view text, std::string_view expected)
{
    throw CommandError::Usage(stdext::from_utf8(std::string(name) + ": \"" + std::string(text) +
                                                "\" is not " + std::string(expected)));
}

// from_chars ignores the locale and skips no leading spaces. "12x" stops at the x, so last differs
// from end and the text is refused; empty or overflowing text sets error.
template <class T> bool ParseWhole(std::string_view text, T& value)
{
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

} // namespace

int PropertyValue::ParseInteger(std::string_view name, std::string_view text)
{
    int value = 0;
    if (!ParseWhole(text, value))
    {
        RefuseValue(name, text, "a whole number");
    }
    return value;
}

std::uint32_t PropertyValue::ParseUnsigned(std::string_view name, std::string_view text)
{
    std::uint32_t value = 0;
    if (text.starts_with('-') || !ParseWhole(text, value))
    {
        RefuseValue(name, text, "a whole number from 0 to 4294967295");
    }
    return value;
}

bool PropertyValue::ParseBoolean(std::string_view name, std::string_view text)
{
    if (text == "true" || text == "false")
    {
        return text == "true";
    }
    // No return is needed after this call, since RefuseValue is [[noreturn]].
    RefuseValue(name, text, "true or false");
}

double PropertyValue::ParseReal(std::string_view name, std::string_view text)
{
    double value = 0.0;
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (!ParseWhole(text, value) || !std::isfinite(value))
    {
        RefuseValue(name, text, "a real number");
    }
    return value;
}

int PropertyValue::ParseKey(std::string_view name, std::string_view text)
{
    int value = 0;
    // Numbers are tried before note names, so "60" and "C4" both give 60. The range is not checked
    // here: "200" returns 200.
    if (ParseWhole(text, value))
    {
        return value;
    }
    if (const auto key = NoteName::Parse(stdext::from_utf8(std::string(text))))
    {
        return *key;
    }
    RefuseValue(name, text, "a key (a number or a note name such as C4, F#3, Bb2; C4 is 60)");
}

stdext::tstring PropertyValue::ParseText(std::string_view text)
{
    return stdext::from_utf8(std::string(text));
}

std::string PropertyValue::FormatKey(int key)
{
    return stdext::to_utf8(NoteName::FormatWithNumber(key));
}

} // namespace Velmora::Cli
