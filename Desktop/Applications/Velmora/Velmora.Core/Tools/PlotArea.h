#pragma once

#include "Orbilex/Core/tstring.h"
#include "Tools/PlotOptions.h"
#include "Tools/SvgWriter.h"

namespace Velmora::Core::Tools
{

// The rectangle a plot draws its data in, inside the margins that its labels take.
struct PlotArea
{
    struct Margins
    {
        double left;
        double right;
        double top;
        double bottom;
    };

    double left;
    double top;
    double width;
    double height;

    static PlotArea Inside(const PlotOptions& options, const Margins& margins)
    {
        return {margins.left, margins.top, options.width - margins.left - margins.right,
                options.height - margins.top - margins.bottom};
    }

    double Bottom() const { return top + height; }

    void DrawBorder(SvgWriter& svg) const { svg.AddRectangle(left, top, width, height, "frame"); }

    // A level line across the area at y, with its label to the left of it.
    void DrawLevelLine(SvgWriter& svg, double y, bool isZero, const stdext::tstring& label) const
    {
        svg.AddLine(left, y, left + width, y, isZero ? "zero" : "grid");
        svg.AddText(left - 6, y + 4, label, "label", SvgWriter::Anchor::End);
    }
};

} // namespace Velmora::Core::Tools
