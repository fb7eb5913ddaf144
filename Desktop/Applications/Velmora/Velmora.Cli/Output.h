#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "Orbilex/Core/tstring.h"
#include "TextTable.h"

namespace Velmora::Cli
{

// Where a command's data goes: standard output, as text for people or, with --json, as one JSON document
// whose keys are the view models' property names.
class Output
{
public:
    using Json = nlohmann::ordered_json;

    Output(std::ostream& stream, bool isJson);

    bool IsJson() const { return isJson; }
    std::ostream& GetStream() const { return stream; }

    void PrintJson(const Json& document) const;
    void PrintTable(const TextTable& table) const;
    void PrintLine(const std::string& line) const;

    static std::string ToText(const stdext::tstring& text);
    // A path as the lists name a file: its last part.
    static std::string FileNameOf(const stdext::tstring& path);
    // Fixed point with the decimals given, whatever the locale.
    static std::string ToFixed(double value, int decimals);
    // A JSON value as a person reads it: strings without quotes, numbers and booleans as JSON writes them.
    static std::string ToText(const Json& value);

private:
    std::ostream& stream;
    bool isJson;
};

} // namespace Velmora::Cli
