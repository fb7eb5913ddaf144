/*
 * Draws a waveform as SVG text, from decoded floats or from stored bytes. Both forms share the
 * same templates and differ only in the read function that turns an element into a float.
 * Rendering sets up the frame, then draws the level grid, border, wave, markers and address
 * captions. The frame maps points and values to pixels for all of these. The column reduction used
 * for long data is also offered on its own.
 */
#include "Tools/WaveformPlot.h"

#include <algorithm>
#include <cmath>

#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/PlotArea.h"
#include "Tools/SvgWriter.h"

namespace Velmora::Core::Tools
{
namespace
{

// The bottom margin holds two rows of text: the offset numbers 14 pixels below the plot and the
// address captions 32 below.
constexpr PlotArea::Margins AreaMargins{.left = 48, .right = 16, .top = 44, .bottom = 40};
constexpr float StoredScale = 128.0f;

constexpr std::string_view StyleSheet = ".grid{stroke:#e0e0e0}"
                                        ".zero{stroke:#aaa}"
                                        ".wave{fill:none;stroke:#1565c0;stroke-width:1}"
                                        ".start{stroke:#2e7d32;stroke-width:2}"
                                        ".loop{stroke:#ef6c00;stroke-width:2}"
                                        ".end{stroke:#c62828;stroke-width:2}"
                                        ".offset{stroke:#757575;stroke-dasharray:4 3}";

// The byte is reinterpreted as signed before scaling: 0x80 becomes -128 and reads as -1, 0x7F
// reads as 127 / 128 = 0.992, and 0xFF as -1 / 128.
float ReadStored(std::uint8_t byte)
{
    return static_cast<std::int8_t>(byte) / StoredScale;
}

float ReadDecoded(float value)
{
    return value;
}

// The plot area and the mapping of points and values onto it.
struct Frame : PlotArea
{
    // Must not be 0, as X divides by it. RenderValues refuses empty input before it builds a
    // frame.
    std::size_t pointCount;

    // Each point sits in the middle of its equal share of the width: with 4 points on 800 pixels,
    // point 0 lies at left + 100 and point 3 at left + 700.
    double X(double point) const { return left + width * (point + 0.5) / static_cast<double>(pointCount); }

    double Y(float value) const
    {
        // NaN is drawn on the zero line, because clamp would pass it through into the path. SVG's
        // y grows downwards, so 1 maps to the top edge and -1 to the bottom.
        const float bounded = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
        return top + height * (1.0 - bounded) / 2;
    }
};

// Splits the values into nearly equal runs and keeps the extremes of each. Empty input gives no
// columns, since the loop, and with it the division by count, is never entered.
template <class T, class Read>
std::vector<WaveformPlot::Column> MakeColumns(std::span<const T> values, int columnCount, Read read)
{
    _ThrowIfOutOfRange<std::int32_t>(columnCount, 1, SvgWriter::MaximumSize);
    const std::uint64_t pointCount = values.size();
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(columnCount), pointCount);
    std::vector<WaveformPlot::Column> columns;
    columns.reserve(count);
    for (std::uint64_t column = 0; column < count; ++column)
    {
        // Multiplying before dividing spreads the remainder: 10 points in 4 columns start at 0, 2,
        // 5 and 7. As count never exceeds pointCount, each run has at least one point and both
        // iterators can be dereferenced. The comparison goes through read because raw bytes would
        // order 0x80 above 0x7F.
        const auto [minimum, maximum] = std::minmax_element(
            values.begin() + column * pointCount / count, values.begin() + (column + 1) * pointCount / count,
            [&](T left, T right) { return read(left) < read(right); });
        columns.push_back({read(*minimum), read(*maximum)});
    }
    return columns;
}

void DrawLevelGrid(SvgWriter& svg, const Frame& frame)
{
    for (const float level : {1.0f, 0.5f, 0.0f, -0.5f, -1.0f})
    {
        frame.DrawLevelLine(svg, frame.Y(level), level == 0,
                            stdext::from_utf8(SvgWriter::FormatNumber(level)));
    }
}

template <class T, class Read>
void DrawWave(SvgWriter& svg, const Frame& frame, std::span<const T> values, Read read)
{
    std::string path;
    const auto columnCount = static_cast<int>(frame.width);
    // Up to one point per pixel, the points are joined by a single line. Beyond that, each pixel
    // column gets its own vertical stroke.
    if (values.size() <= static_cast<std::size_t>(columnCount))
    {
        for (std::size_t point = 0; point < values.size(); ++point)
        {
            SvgWriter::AppendPathPoint(path, point == 0 ? 'M' : 'L', frame.X(static_cast<double>(point)),
                                       frame.Y(read(values[point])));
        }
        // A single point still shows as a short stroke.
        if (values.size() == 1)
        {
            SvgWriter::AppendPathPoint(path, 'L', frame.X(0) + 1, frame.Y(read(values[0])));
        }
    }
    else
    {
        const auto columns = MakeColumns(values, columnCount, read);
        const std::size_t count = columns.size();
        for (std::size_t column = 0; column < count; ++column)
        {
            // Each stroke reaches back to the last point of the column before, as a line through all
            // points would, so that a steady wave draws without gaps between the columns.
            float minimum = columns[column].minimum;
            float maximum = columns[column].maximum;
            if (column > 0)
            {
                // The same boundary formula as in MakeColumns, less one: with 10 points in 4
                // columns, column 2 starts at point 5 and reaches back to point 4. Column 0 has no
                // predecessor, and the index would wrap below zero.
                const float previous = read(values[column * values.size() / count - 1]);
                minimum = std::min(minimum, previous);
                maximum = std::max(maximum, previous);
            }
            const double x = frame.left + frame.width * (static_cast<double>(column) + 0.5) / count;
            // Half a pixel either way, so that a flat column still shows.
            SvgWriter::AppendPathPoint(path, 'M', x, frame.Y(maximum) - 0.5);
            SvgWriter::AppendPathPoint(path, 'L', x, frame.Y(minimum) + 0.5);
        }
    }
    svg.AddPath(path, "wave");
}

void DrawMarker(SvgWriter& svg, const Frame& frame, std::uint32_t startAddress, std::uint32_t address,
                const stdext::tstring& label, std::string_view cssClass, double labelY,
                SvgWriter::Anchor anchor)
{
    // The first test keeps the unsigned subtraction from wrapping. With start 1000 and 500 points,
    // addresses 1000 to 1499 are drawn.
    if (address < startAddress || address - startAddress >= frame.pointCount)
    {
        return;
    }
    const double x = frame.X(address - startAddress);
    svg.AddLine(x, frame.top, x, frame.Bottom(), cssClass);
    // Moves the text 3 pixels off the line, to the side on which it is written.
    const double labelShift =
        anchor == SvgWriter::Anchor::End ? -3 : (anchor == SvgWriter::Anchor::Start ? 3 : 0);
    svg.AddText(x + labelShift, labelY, label, "label", anchor);
}

void DrawMarkers(SvgWriter& svg, const Frame& frame, const WaveformPlot::Markers& markers)
{
    const std::uint32_t start = markers.startAddress;
    for (std::size_t offset = 0; offset < markers.offsetAddresses.size(); ++offset)
    {
        DrawMarker(svg, frame, start, markers.offsetAddresses[offset], std::to_wstring(offset + 1), "offset",
                   frame.Bottom() + 14, SvgWriter::Anchor::Middle);
    }
    // The loop label sits inside the plot and the start label above it, so the two stay readable
    // when both addresses are equal. Start and End share a height but run to opposite sides of
    // their lines.
    DrawMarker(svg, frame, start, markers.loopAddress, L"Loop", "loop", frame.top + 14,
               SvgWriter::Anchor::Start);
    DrawMarker(svg, frame, start, markers.startAddress, L"Start", "start", frame.top - 6,
               SvgWriter::Anchor::Start);
    DrawMarker(svg, frame, start, markers.endAddress, L"End", "end", frame.top - 6, SvgWriter::Anchor::End);
}

template <class T, class Read>
std::string RenderValues(std::span<const T> values, const WaveformPlot::Markers& markers,
                         const PlotOptions& options, Read read)
{
    _ThrowIfFailed(values.empty() ? Orbilex::Core::E_INVALIDARG : Orbilex::Core::S_OK);
    const Frame frame{PlotArea::Inside(options, AreaMargins), values.size()};
    SvgWriter svg(options, StyleSheet);
    DrawLevelGrid(svg, frame);
    frame.DrawBorder(svg);
    DrawWave(svg, frame, values, read);
    DrawMarkers(svg, frame, markers);
    const double captionY = frame.Bottom() + 32;
    svg.AddText(frame.left, captionY, std::to_wstring(markers.startAddress), "label");
    // Widened to 64 bits so that the last address cannot wrap when the start lies near the 32-bit
    // limit.
    svg.AddText(frame.left + frame.width, captionY,
                std::to_wstring(static_cast<std::uint64_t>(markers.startAddress) + values.size() - 1),
                "label", SvgWriter::Anchor::End);
    return svg.Finish();
}

} // namespace

std::string WaveformPlot::Render(std::span<const float> values, const Markers& markers,
                                 const PlotOptions& options)
{
    return RenderValues(values, markers, options, ReadDecoded);
}

std::string WaveformPlot::Render(std::span<const std::uint8_t> storedBytes, const Markers& markers,
                                 const PlotOptions& options)
{
    return RenderValues(storedBytes, markers, options, ReadStored);
}

std::vector<WaveformPlot::Column> WaveformPlot::GetColumns(std::span<const float> values, int columnCount)
{
    return MakeColumns(values, columnCount, ReadDecoded);
}

std::vector<WaveformPlot::Column> WaveformPlot::GetColumns(std::span<const std::uint8_t> storedBytes,
                                                           int columnCount)
{
    return MakeColumns(storedBytes, columnCount, ReadStored);
}

} // namespace Velmora::Core::Tools
