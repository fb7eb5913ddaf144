/*
 * Judges whether a row took a typed value by parsing the text again as its property kind and
 * comparing it with the row read back. A difference becomes a message: addresses are explained by
 * the limits of the row as it is now, other values by what was stored instead. Names have a
 * separate check that needs no row, only the typed text.
 */
#include "StoredValue.h"

#include <cmath>

#include "Orbilex/Core/TextHelpers.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{
namespace
{

constexpr std::size_t NameLength = 24;

StoredValue::Json Parse(PropertyKind kind, const std::string& name, const std::string& text)
{
    switch (kind)
    {
    case PropertyKind::Integer:
        return PropertyValue::ParseInteger(name, text);
    case PropertyKind::Unsigned:
        return PropertyValue::ParseUnsigned(name, text);
    case PropertyKind::Boolean:
        return PropertyValue::ParseBoolean(name, text);
    case PropertyKind::Real:
        return PropertyValue::ParseReal(name, text);
    case PropertyKind::Key:
        return PropertyValue::ParseKey(name, text);
    case PropertyKind::Text:
        break;
    }
    // Text is trimmed as a name, so blanks typed around it do not count as a difference from the
    // stored name.
    return Output::ToText(Core::ViewModels::TrimName(PropertyValue::ParseText(text)));
}

bool IsSame(PropertyKind kind, const StoredValue::Json& asked, const StoredValue::Json& stored)
{
    if (kind != PropertyKind::Real)
    {
        return asked == stored;
    }
    // The only real properties are the emphasis coefficients, stored in steps of 2^-14.
    const double halfStep = Core::ViewModels::ToFilterCoefficient(1) / 2.0;
    // Asking 0.9 means 14745.6 steps; stored as 14746 steps it reads back as about 0.900024, off
    // by 0.000024 and within the half step of about 0.000031. The tiny factor keeps an exact half
    // step from failing through floating-point rounding.
    return std::abs(asked.get<double>() - stored.get<double>()) <= halfStep * (1.0 + 1e-9);
}

bool IsAddress(const std::string& name)
{
    return name == "StartAddress" || name == "EndAddress" || name == "LoopAddress" ||
           (name.starts_with("Offset") && name.ends_with("Address"));
}

} // namespace

std::optional<std::string> StoredValue::FindDifference(PropertyKind kind, const std::string& name,
                                                       const std::string& asked, const Json& before,
                                                       const Json& after)
{
    const Json askedValue = Parse(kind, name, asked);
    const Json& stored = after.at(name);
    if (IsSame(kind, askedValue, stored))
    {
        return std::nullopt;
    }
    // The address wording quotes the row's actual limits, so a row without them falls through to
    // the general messages.
    if (IsAddress(name) && after.contains("ActualEndAddress"))
    {
        return DescribeAddress(name, askedValue, after);
    }
    const std::string storedText = Output::ToText(stored);
    // An unchanged value means the setter had no effect, which is worded differently from a value
    // that was altered on its way in.
    if (stored == before.at(name))
    {
        return "cannot be stored; the row keeps " + storedText;
    }
    return "would be stored as " + storedText;
}

std::string StoredValue::DescribeAddress(const std::string& name, const Json& asked, const Json& after)
{
    const auto value = asked.get<std::uint64_t>();
    const auto at = [&](const char* field) { return after.at(field).get<std::uint64_t>(); };
    const auto beyond = [&](const char* field)
    { return std::string("lies beyond ") + field + " " + std::to_string(at(field)); };
    const auto before = [&](const char* field)
    { return std::string("lies before ") + field + " " + std::to_string(at(field)); };
    if (name == "StartAddress")
    {
        // The value is already known to differ from the stored one, so a start that is not past
        // the end is put down to the lower limit. With EndAddress 500, asking 600 gives "lies
        // beyond EndAddress 500".
        return value > at("EndAddress") ? beyond("EndAddress") : before("ActualStartAddress");
    }
    if (name == "EndAddress")
    {
        return value < at("StartAddress") ? before("StartAddress") : beyond("ActualEndAddress");
    }
    // The loop and offset addresses come here, as they are bounded by the sample's own start and
    // end.
    return "lies outside StartAddress " + std::to_string(at("StartAddress")) + " to EndAddress " +
           std::to_string(at("EndAddress"));
}

std::optional<std::string> StoredValue::FindNameProblem(const std::string& asked)
{
    const stdext::tstring name = stdext::from_utf8(asked);
    for (const wchar_t character : name)
    {
        // The accepted range runs from the blank to the tilde, so a tab or an accented letter is
        // reported, the first one found.
        if (character < L' ' || character > L'~')
        {
            return "\"" + asked + "\" holds \"" + stdext::to_utf8(stdext::tstring(1, character)) +
                   "\", which the instrument cannot show (it shows ASCII letters, digits, blanks and "
                   "punctuation)";
        }
    }
    // Exactly 24 characters pass and 25 fail; blanks at the ends count here, as nothing is trimmed
    // first.
    if (name.size() > NameLength)
    {
        return "\"" + asked + "\" is longer than the " + std::to_string(NameLength) +
               " characters a name holds";
    }
    return std::nullopt;
}

} // namespace Velmora::Cli
