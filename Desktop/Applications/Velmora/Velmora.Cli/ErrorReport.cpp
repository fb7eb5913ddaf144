/*
 * Turns the exception that ended a command into one line of text and an exit status. ReportCurrent
 * rethrows the exception in flight to find its type, takes the message and any result code from
 * it, and passes both through FormatLine to Describe, which flattens the text to one line. Nothing
 * is kept between calls.
 */
#include "ErrorReport.h"

#include <CLI/Error.hpp>

#include <cstdio>

#include "CommandError.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "ViewModels/ErrorConversion.h"

namespace Velmora::Cli
{
namespace
{

// Trailing breaks go first, so they leave no blank at the end. Inside the text a CR before an LF
// adds nothing and the LF adds the blank: "a\r\nb\r\n" becomes "a b", not "a  b".
std::string OneLine(const stdext::tstring& description)
{
    std::string text = stdext::to_utf8(description);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    {
        text.pop_back();
    }
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool isBreak = text[i] == '\r' || text[i] == '\n';
        if (!isBreak)
        {
            line += text[i];
        }
        else if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
        {
            line += ' ';
        }
    }
    return line;
}

} // namespace

std::string ErrorReport::FormatLine(const stdext::tstring& description,
                                    std::optional<std::int32_t> resultCode)
{
    return "velmora: " + Describe(description, resultCode);
}

std::string ErrorReport::Describe(const stdext::tstring& description, std::optional<std::int32_t> resultCode)
{
    std::string line = OneLine(description);
    if (resultCode)
    {
        // The cast keeps the bit pattern of a negative code: -2147024809 prints as 0x80070057.
        // That takes ten characters and the terminator, which fit in the buffer.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<std::uint32_t>(*resultCode));
        line += " (" + std::string(code) + ")";
    }
    return line;
}

ExitStatus ErrorReport::ReportCurrent(std::ostream& errors)
{
    using Tarvenel::ComponentModel::PresentationComException;
    using Tarvenel::ComponentModel::PresentationException;
    // Handlers are tried from top to bottom, so those that carry a result code or their own status
    // must stay above the general ones. Without an exception in flight, the bare throw ends the
    // program.
    try
    {
        throw;
    }
    catch (const CommandError& e)
    {
        errors << FormatLine(e.GetMessage(), std::nullopt) << '\n';
        return e.GetExitStatus();
    }
    catch (const PresentationComException& e)
    {
        errors << FormatLine(e.GetMessage(), e.GetResultCode()) << '\n';
    }
    catch (const PresentationException& e)
    {
        errors << FormatLine(e.GetMessage(), std::nullopt) << '\n';
    }
    catch (const Orbilex::Core::ComException& e)
    {
        errors << FormatLine(e.GetDescription(), e.GetResultCode()) << '\n';
    }
    catch (const CLI::Error& e)
    {
        errors << FormatLine(stdext::from_utf8(e.what()), std::nullopt) << '\n';
        return ExitStatus::UsageError;
    }
    catch (const std::exception& e)
    {
        errors << FormatLine(stdext::from_utf8(e.what()), std::nullopt) << '\n';
    }
    catch (...)
    {
        errors << FormatLine(std::wstring(Core::ViewModels::UnknownErrorMessage), std::nullopt) << '\n';
    }
    return ExitStatus::Failure;
}

} // namespace Velmora::Cli
