#pragma once

#include <span>
#include <string>

#include "Tools/PlotOptions.h"

namespace Velmora::Core::Tools
{

// An SVG plot of the emphasis filter's magnitude response: decibels over a logarithmic frequency
// axis with a decibel grid, a line at every decade (labelled) and fainter lines at its multiples.
class FilterResponsePlot
{
public:
    // The decibel range of the grid and the distance of its lines.
    struct Scale
    {
        double bottom;
        double top;
        double step;
    };

    // decibels holds the response at points spaced evenly on a logarithmic scale from
    // lowestFrequency to highestFrequency, both included (the filter model's 256 points run from
    // 10 Hz to half the sampling rate). At least two points; 0 < lowest < highest, both finite;
    static std::string Render(std::span<const double> decibels, double lowestFrequency,
                              double highestFrequency, const PlotOptions& options);

    // Whole steps of 1, 2, 3, 6, 10, 12, 20 or 30 dB around the finite values, the smallest step that
    // needs no more than eight of them; at least 12 dB, centred on the values, and at most 120 dB
    // down from the highest value (values below are drawn at the bottom edge).
    static Scale ChooseScale(std::span<const double> decibels);
};

} // namespace Velmora::Core::Tools
