#pragma once

#include <string>
#include <string_view>

#include "Orbilex/Core/tstring.h"
#include "Tools/PlotOptions.h"

namespace Velmora::Core::Tools
{

// A standalone SVG document written as plain text, for the plots that both shells save.
class SvgWriter
{
public:
    // The namespace name that the SVG format requires on its root element; viewers never fetch it.
    static constexpr std::string_view Namespace = "http://www.w3.org/2000/svg";

    enum class Anchor
    {
        Start,
        Middle,
        End,
    };

    static constexpr int MinimumWidth = 200;
    static constexpr int MinimumHeight = 120;
    static constexpr int MaximumSize = 100'000;

    // Opens the document with a white background, the style of text, titles and frames, the given
    // style sheet and the title, if any, centred at the top. A size outside 200 by 120 to 100,000 by
    // 100,000 pixels is refused.
    SvgWriter(const PlotOptions& options, std::string_view styleSheet);

    void AddLine(double x1, double y1, double x2, double y2, std::string_view cssClass);
    void AddRectangle(double x, double y, double width, double height, std::string_view cssClass);
    void AddText(double x, double y, const stdext::tstring& text, std::string_view cssClass,
                 Anchor anchor = Anchor::Start);
    // pathData as built by AppendPathPoint.
    void AddPath(std::string_view pathData, std::string_view cssClass);
    // Closes the document and hands it over; the writer is empty afterwards.
    std::string Finish();

    // One command of path data ("M", "L"), with a point.
    static void AppendPathPoint(std::string& pathData, char command, double x, double y);
    // Fixed point with at most two decimals and no trailing zeros, whatever the locale; values beyond
    // a billion are held there and values that are not numbers give 0.
    static std::string FormatNumber(double value);
    // UTF-8, with the characters that XML reserves written as entities and control characters as "?".
    static std::string Escape(const stdext::tstring& text);

private:
    std::string document;
};

} // namespace Velmora::Core::Tools
