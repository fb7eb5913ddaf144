#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Tools/PlotOptions.h"

namespace Velmora::Core::Tools
{

// An SVG plot of a sample's waveform with its start, loop, end and eight offset addresses marked.
// Data longer than the plot is wide is drawn as one stroke per pixel column from its lowest to its
// highest value, reaching back to the last point of the column before so that the strokes join.
class WaveformPlot
{
public:
    struct Markers
    {
        std::uint32_t startAddress = 0;
        std::uint32_t loopAddress = 0;
        std::uint32_t endAddress = 0;
        std::array<std::uint32_t, 8> offsetAddresses{};
    };

    struct Column
    {
        float minimum;
        float maximum;
    };

    // values[i] is the decoded point at address markers.startAddress + i, from -1 to 1 (values beyond
    // are drawn at the edge). At least one value; a plot of at least 200 by 120 pixels. A marker that
    // lies outside the values is left out.
    static std::string Render(std::span<const float> values, const Markers& markers,
                              const PlotOptions& options);
    // The bytes as "SAMPLE.IMG" stores them, each read as a signed value and drawn as value / 128.
    static std::string Render(std::span<const std::uint8_t> storedBytes, const Markers& markers,
                              const PlotOptions& options);

    // Column c of columnCount holds the lowest and highest of the values from c * n / columnCount up to
    // (c + 1) * n / columnCount - 1, n being the number of values; at most n columns, so none is empty.
    static std::vector<Column> GetColumns(std::span<const float> values, int columnCount);
    static std::vector<Column> GetColumns(std::span<const std::uint8_t> storedBytes, int columnCount);
};

} // namespace Velmora::Core::Tools
