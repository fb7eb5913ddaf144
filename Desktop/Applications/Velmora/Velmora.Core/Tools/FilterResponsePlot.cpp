/*
 * Draws a level curve over a logarithmic frequency axis as SVG text. Render checks its input, lets
 * ChooseScale pick the level range from the data and puts both into a Frame, which the drawing
 * functions share to turn frequencies and levels into coordinates. The grids go in before the
 * border and the curve, since SVG paints later elements over earlier ones.
 */
#include "Tools/FilterResponsePlot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/PlotArea.h"
#include "Tools/SvgWriter.h"

namespace Velmora::Core::Tools
{
namespace
{

// The bottom margin has to hold the frequency labels, which DrawFrequencyGrid places 16 below the
// plot area.
constexpr PlotArea::Margins AreaMargins{.left = 64, .right = 16, .top = 32, .bottom = 40};
constexpr double MinimumRange = 12;
constexpr double MaximumRange = 120;
constexpr double MaximumLines = 8;
// The tenth multiple is the first line of the next decade, so stopping at nine avoids drawing it
// twice.
constexpr int MultiplesPerDecade = 9;

constexpr std::string_view StyleSheet = ".grid{stroke:#ccc}"
                                        ".minor{stroke:#eee}"
                                        ".zero{stroke:#888}"
                                        ".curve{fill:none;stroke:#1565c0;stroke-width:2}";

// The plot area and the mapping of frequency and level onto it.
struct Frame : PlotArea
{
    double lowestFrequency;
    double highestFrequency;
    FilterResponsePlot::Scale scale;

    // Equal ratios take equal widths: on an axis from 10 to 10000 Hz, 100 Hz lies a third of the
    // way across. The two ends must be positive and differ, which Render ensures.
    double X(double frequency) const
    {
        return left +
               width * std::log(frequency / lowestFrequency) / std::log(highestFrequency / lowestFrequency);
    }

    // Vertical coordinates grow downwards, so the highest level maps to the top edge; on a scale
    // from -12 to 12, 0 dB falls halfway. Levels above the scale are held at the top edge.
    double Y(double decibels) const
    {
        // Not a number, and minus infinity, go to the bottom edge.
        const double level = decibels > scale.bottom ? std::min(decibels, scale.top) : scale.bottom;
        return top + height * (scale.top - level) / (scale.top - scale.bottom);
    }
};

stdext::tstring FormatFrequency(double frequency)
{
    const bool isKilohertz = frequency >= 1000;
    return stdext::from_utf8(SvgWriter::FormatNumber(isKilohertz ? frequency / 1000 : frequency)) +
           (isKilohertz ? L" kHz" : L" Hz");
}

void DrawLevelGrid(SvgWriter& svg, const Frame& frame)
{
    // The range is a whole number of steps, and rounding keeps a quotient a hair below it from
    // losing the top line.
    const int lineCount =
        static_cast<int>(std::lround((frame.scale.top - frame.scale.bottom) / frame.scale.step));
    for (int line = 0; line <= lineCount; ++line)
    {
        const double level = frame.scale.bottom + line * frame.scale.step;
        // ChooseScale gives whole-number bounds and steps, so the level at zero is exactly 0 and
        // the comparison finds it.
        frame.DrawLevelLine(svg, frame.Y(level), level == 0,
                            stdext::from_utf8(SvgWriter::FormatNumber(level)) + L" dB");
    }
}

void DrawFrequencyGrid(SvgWriter& svg, const Frame& frame)
{
    const double bottom = frame.Bottom();
    // A little slack so that a decade that the range ends on still counts.
    const double slack = 1e-9;
    // Starts at the power of ten at or below the lowest frequency: an axis from 20 Hz starts at
    // 10, and the multiples that lie below 20 are skipped inside.
    for (double decade = std::pow(10.0, std::floor(std::log10(frame.lowestFrequency)));
         decade <= frame.highestFrequency * (1 + slack); decade *= 10)
    {
        for (int multiple = 1; multiple <= MultiplesPerDecade; ++multiple)
        {
            const double frequency = decade * multiple;
            if (frequency < frame.lowestFrequency * (1 - slack) ||
                frequency > frame.highestFrequency * (1 + slack))
            {
                continue;
            }
            // The slack admits a frequency slightly beyond the range, and the clamp then puts its
            // line on the edge instead of outside it.
            const double x = frame.X(std::clamp(frequency, frame.lowestFrequency, frame.highestFrequency));
            svg.AddLine(x, frame.top, x, bottom, multiple == 1 ? "grid" : "minor");
            if (multiple == 1)
            {
                svg.AddText(x, bottom + 16, FormatFrequency(frequency), "label", SvgWriter::Anchor::Middle);
            }
        }
    }
}

// The points are already evenly spaced in the logarithm of frequency, so the index alone gives the
// horizontal position, from the left edge for the first to the right edge for the last. One point
// would divide zero by zero, which is why Render demands two.
void DrawCurve(SvgWriter& svg, const Frame& frame, std::span<const double> decibels)
{
    const double lastPoint = static_cast<double>(decibels.size() - 1);
    std::string path;
    for (std::size_t point = 0; point < decibels.size(); ++point)
    {
        const double x = frame.left + frame.width * static_cast<double>(point) / lastPoint;
        SvgWriter::AppendPathPoint(path, point == 0 ? 'M' : 'L', x, frame.Y(decibels[point]));
    }
    svg.AddPath(path, "curve");
}

} // namespace

std::string FilterResponsePlot::Render(std::span<const double> decibels, double lowestFrequency,
                                       double highestFrequency, const PlotOptions& options)
{
    const bool frequenciesValid = std::isfinite(lowestFrequency) && std::isfinite(highestFrequency) &&
                                  lowestFrequency > 0 && highestFrequency > lowestFrequency;
    _ThrowIfFailed(frequenciesValid && decibels.size() >= 2 ? Orbilex::Core::S_OK
                                                            : Orbilex::Core::E_INVALIDARG);
    const Frame frame{PlotArea::Inside(options, AreaMargins), lowestFrequency, highestFrequency,
                      ChooseScale(decibels)};
    SvgWriter svg(options, StyleSheet);
    DrawFrequencyGrid(svg, frame);
    DrawLevelGrid(svg, frame);
    frame.DrawBorder(svg);
    DrawCurve(svg, frame, decibels);
    return svg.Finish();
}

FilterResponsePlot::Scale FilterResponsePlot::ChooseScale(std::span<const double> decibels)
{
    // Starting from opposite infinities makes lowest stay above highest when no level is finite.
    // The range then becomes 0 to 0, and the minimum range widens it to -6 to 6.
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const double level : decibels)
    {
        if (std::isfinite(level))
        {
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
    }
    if (lowest > highest)
    {
        lowest = highest = 0;
    }
    // Keeps a deep notch from flattening the rest of the curve: levels from -300 to 0 give a range
    // from -120 to 0.
    lowest = std::max(lowest, highest - MaximumRange);
    if (highest - lowest < MinimumRange)
    {
        const double middle = (highest + lowest) / 2;
        lowest = middle - MinimumRange / 2;
        highest = middle + MinimumRange / 2;
    }
    constexpr std::array<double, 8> Steps = {1, 2, 3, 6, 10, 12, 20, 30};
    // The search stops before the last entry, so when nothing earlier fits it yields the last step
    // and not an iterator past the end. A range of 12 dB takes step 2, since 12 / 1 exceeds eight
    // and 12 / 2 does not.
    const double step =
        *std::find_if(Steps.begin(), Steps.end() - 1,
                      [&](double candidate) { return (highest - lowest) / candidate <= MaximumLines; });
    // Rounding outwards to multiples of the step keeps the chosen range inside the grid and puts a
    // line at 0 dB whenever the scale spans it. Levels from 1 to 15 take step 2 and a scale from 0
    // to 16.
    return {std::floor(lowest / step) * step, std::ceil(highest / step) * step, step};
}

} // namespace Velmora::Core::Tools
