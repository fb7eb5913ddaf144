/*
 * Writes a command's results to one borrowed stream as indented JSON, a table or single lines, and
 * turns strings, paths and numbers into text for them. The print methods do not look at the isJson
 * flag, so a caller asks IsJson() first and picks the form itself.
 */
#include "Output.h"

#include <cstdio>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{

Output::Output(std::ostream& stream, bool isJson) : stream(stream), isJson(isJson) {}

void Output::PrintJson(const Json& document) const
{
    // Invalid UTF-8 in a record name is replaced rather than refused.
    stream << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void Output::PrintTable(const TextTable& table) const
{
    table.Print(stream);
}

void Output::PrintLine(const std::string& line) const
{
    stream << line << '\n';
}

std::string Output::ToText(const stdext::tstring& text)
{
    return stdext::to_utf8(text);
}

std::string Output::FileNameOf(const stdext::tstring& path)
{
    return ToText(stdext::extract_file_name(path));
}

std::string Output::ToFixed(double value, int decimals)
{
    char text[64];
    // ToFixed(2.5, 2) gives "2.50".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Output::ToText(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace Velmora::Cli
