#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "ExitStatus.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Cli
{

// Turns whatever ends a command into the one line on standard error and the exit status:
// "velmora: " and the description on one line, then " (0x80070057)" where the error has a result code.
class ErrorReport
{
public:
    ErrorReport() = delete;

    // Reports the exception being handled; call it from a catch block.
    static ExitStatus ReportCurrent(std::ostream& errors);

    // "velmora: " and the error as Describe gives it.
    static std::string FormatLine(const stdext::tstring& description, std::optional<std::int32_t> resultCode);
    // The description without its trailing line break, every inner line break turned into a blank, then
    // the result code where there is one.
    static std::string Describe(const stdext::tstring& description, std::optional<std::int32_t> resultCode);
};

} // namespace Velmora::Cli
