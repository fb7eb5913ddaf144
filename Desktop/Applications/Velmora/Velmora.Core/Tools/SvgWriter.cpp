/*
 * Builds an SVG picture as one growing UTF-8 string. The constructor writes the head, styles,
 * white background and title, the Add methods append elements in call order, so later ones are
 * drawn over earlier ones, and Finish closes the document and hands it over. Numbers pass through
 * FormatNumber, and text content through Escape.
 */
#include "Tools/SvgWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::Tools
{
namespace
{

constexpr double TitleBaseline = 18;

// Placed ahead of the caller's style sheet, so that a caller's rule of equal weight overrides it.
constexpr std::string_view CommonStyleSheet = "text{font-family:sans-serif;font-size:12px;fill:#333}"
                                              ".title{font-size:14px;font-weight:bold}"
                                              ".frame{fill:none;stroke:#666}";

std::string_view AnchorName(SvgWriter::Anchor anchor)
{
    switch (anchor)
    {
    case SvgWriter::Anchor::Middle:
        return "middle";
    case SvgWriter::Anchor::End:
        return "end";
    default:
        return "start";
    }
}

} // namespace

// The size is checked before it goes into the markup. The view box has the same size, so one
// drawing unit is one pixel: in a picture 800 wide the title is centred at 400.
SvgWriter::SvgWriter(const PlotOptions& options, std::string_view styleSheet)
{
    _ThrowIfOutOfRange<std::int32_t>(options.width, MinimumWidth, MaximumSize);
    _ThrowIfOutOfRange<std::int32_t>(options.height, MinimumHeight, MaximumSize);
    const std::string width = std::to_string(options.width);
    const std::string height = std::to_string(options.height);
    document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"" +
               std::string(Namespace) + "\" width=\"" + width + "\" height=\"" + height +
               "\" viewBox=\"0 0 " + width + " " + height + "\">\n<style>" + std::string(CommonStyleSheet) +
               std::string(styleSheet) + "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    if (!options.title.empty())
    {
        AddText(options.width / 2.0, TitleBaseline, options.title, "title", Anchor::Middle);
    }
}

void SvgWriter::AddLine(double x1, double y1, double x2, double y2, std::string_view cssClass)
{
    document += "<line class=\"" + std::string(cssClass) + "\" x1=\"" + FormatNumber(x1) + "\" y1=\"" +
                FormatNumber(y1) + "\" x2=\"" + FormatNumber(x2) + "\" y2=\"" + FormatNumber(y2) + "\"/>\n";
}

void SvgWriter::AddRectangle(double x, double y, double width, double height, std::string_view cssClass)
{
    document += "<rect class=\"" + std::string(cssClass) + "\" x=\"" + FormatNumber(x) + "\" y=\"" +
                FormatNumber(y) + "\" width=\"" + FormatNumber(width) + "\" height=\"" +
                FormatNumber(height) + "\"/>\n";
}

void SvgWriter::AddText(double x, double y, const stdext::tstring& text, std::string_view cssClass,
                        Anchor anchor)
{
    document += "<text class=\"" + std::string(cssClass) + "\" x=\"" + FormatNumber(x) + "\" y=\"" +
                FormatNumber(y) + "\" text-anchor=\"" + std::string(AnchorName(anchor)) + "\">" +
                Escape(text) + "</text>\n";
}

// The path data is inserted unchanged; AppendPathPoint builds it point by point.
void SvgWriter::AddPath(std::string_view pathData, std::string_view cssClass)
{
    document += "<path class=\"" + std::string(cssClass) + "\" d=\"" + std::string(pathData) + "\"/>\n";
}

// Moves the text out instead of copying it, so this has to be the last call on the writer.
std::string SvgWriter::Finish()
{
    document += "</svg>\n";
    return std::move(document);
}

// Needs no blank between points, because the command letter separates them: 'L', 10 and 2.5 append
// "L10 2.5".
void SvgWriter::AppendPathPoint(std::string& pathData, char command, double x, double y)
{
    pathData += command;
    pathData += FormatNumber(x);
    pathData += ' ';
    pathData += FormatNumber(y);
}

// Gives at most two decimals and no trailing zeros: 12.504 becomes "12.5" and 3 becomes "3".
// to_chars ignores the locale, so the decimal sign stays a point, as SVG requires.
std::string SvgWriter::FormatNumber(double value)
{
    // Screen positions and axis values; the bound keeps the text short and the buffer large enough.
    constexpr double Limit = 1e9;
    // Infinities and NaN have no SVG notation and become 0.
    const double bounded = std::isfinite(value) ? std::clamp(value, -Limit, Limit) : 0.0;
    const double rounded = std::round(bounded * 100.0) / 100.0;
    std::array<char, 32> text{};
    // A small negative value such as -0.001 rounds to negative zero, which would print with a
    // minus sign; the comparison replaces it with plain zero.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), rounded == 0.0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 2);
    std::string number(text.data(), result.ptr);
    // Two decimals are present at this stage, so the loop stops at the point at the latest and the
    // zeros of 100 survive.
    while (number.back() == '0')
    {
        number.pop_back();
    }
    if (number.back() == '.')
    {
        number.pop_back();
    }
    return number;
}

// Works on UTF-8 bytes. The bytes of characters outside ASCII are 0x80 or higher and pass
// unchanged; the unsigned cast keeps them from counting as negative and so as control characters.
std::string SvgWriter::Escape(const stdext::tstring& text)
{
    std::string escaped;
    for (const char character : stdext::to_utf8(text))
    {
        switch (character)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            // XML has no room for control characters other than tab and line breaks.
            const bool isControl = static_cast<unsigned char>(character) < 0x20 && character != '\t' &&
                                   character != '\n' && character != '\r';
            escaped += isControl ? '?' : character;
        }
    }
    return escaped;
}

} // namespace Velmora::Core::Tools
