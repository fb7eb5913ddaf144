/*
 * Checks WaveformPlot at two levels: the lowest and highest values that GetColumns finds for each
 * share of the data, and the drawing that Render makes of them. SvgQuery reads the elements back
 * out of the SVG text, and PointX and LevelY work out independently where they should be. Short
 * data is drawn point by point and long data as one vertical stroke per column, so both ways have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Orbilex/Core/ComException.h"
#include "Tools/Tests/SvgQuery.h"
#include "Tools/WaveformPlot.h"

namespace Velmora::Core::Tools
{
namespace
{

// Coordinates are written with two decimals, which can move them by 0.005; the tolerance lies a
// little above that.
constexpr double Tolerance = 0.011;
// The plot area of a 1000 by 300 plot: 48 px left, 16 px right, 44 px top and 40 px bottom margins.
constexpr double Left = 48, Width = 936, Top = 44, Height = 216;
// The constants above hold for this size only: 1000 - 48 - 16 = 936 and 300 - 44 - 40 = 216.
const PlotOptions Wide{1000, 300, L""};

// Each point sits in the middle of its equal share of the width: point 0 of 100 lies at 48 + 936 *
// 0.5 / 100 = 52.68.
double PointX(double point, std::size_t pointCount)
{
    return Left + Width * (point + 0.5) / static_cast<double>(pointCount);
}

// SVG's y grows downwards, so 1 maps to 44 at the top, 0 to 152 and -1 to 260.
double LevelY(double value)
{
    return Top + Height * (1 - value) / 2;
}

std::vector<float> Sine(std::size_t pointCount, double period)
{
    std::vector<float> values(pointCount);
    for (std::size_t point = 0; point < pointCount; ++point)
    {
        values[point] = static_cast<float>(std::sin(2 * M_PI * static_cast<double>(point) / period));
    }
    return values;
}

TEST(WaveformPlot, ColumnsHoldTheLowestAndHighestOfTheirShare)
{
    const std::vector<float> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Ten values do not divide by three: the columns begin at 0, 3 and 6, and the last one takes
    // four values.
    const auto columns = WaveformPlot::GetColumns(values, 3);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].minimum, 0);
    EXPECT_EQ(columns[0].maximum, 2);
    EXPECT_EQ(columns[1].minimum, 3);
    EXPECT_EQ(columns[1].maximum, 5);
    EXPECT_EQ(columns[2].minimum, 6);
    EXPECT_EQ(columns[2].maximum, 9);
    EXPECT_EQ(WaveformPlot::GetColumns(values, 50).size(), 10u) << "no column without a point";

    // Stored bytes are signed and count in 128ths: 0x80 is -1, 0xFF is -1/128 and 0x40 is 0.5. The
    // first column holds two bytes and the second three.
    const std::vector<std::uint8_t> stored = {0x80, 0x7F, 0x00, 0xFF, 0x40};
    const auto storedColumns = WaveformPlot::GetColumns(stored, 2);
    ASSERT_EQ(storedColumns.size(), 2u);
    EXPECT_EQ(storedColumns[0].minimum, -1.0f);
    EXPECT_EQ(storedColumns[0].maximum, 127 / 128.0f);
    EXPECT_EQ(storedColumns[1].minimum, -1 / 128.0f);
    EXPECT_EQ(storedColumns[1].maximum, 0.5f);
}

TEST(WaveformPlot, EveryPointFallsIntoExactlyOneColumn)
{
    // None of these counts is a multiple of 936, so the columns differ in size and a wrong
    // boundary can show.
    for (const std::size_t pointCount : {937u, 1000u, 4097u, 100'003u})
    {
        // A single spike at each position must show in exactly one column.
        for (const std::size_t spike : {std::size_t{0}, pointCount / 2, pointCount - 1})
        {
            std::vector<float> values(pointCount, 0.0f);
            values[spike] = 1.0f;
            const auto columns = WaveformPlot::GetColumns(values, 936);
            int spikes = 0;
            for (const auto& column : columns)
            {
                // A point that fell between columns would give 0, and one shared by two neighbours
                // would give 2.
                spikes += column.maximum == 1.0f;
            }
            EXPECT_EQ(spikes, 1) << pointCount << " " << spike;
        }
    }
}

TEST(WaveformPlot, ShortDataIsDrawnPointByPoint)
{
    const auto values = Sine(100, 25);
    // The data begins at the first marker, 5000, so the wave still starts at the left edge. With
    // 100 points for 936 columns, each point gets a position of its own.
    const std::string svg = WaveformPlot::Render(values, {5000, 5050, 5099, {}}, Wide);
    const auto wave = SvgQuery::Find(svg, "path", "wave");
    ASSERT_EQ(wave.size(), 1u);
    const auto points = SvgQuery::ParsePath(wave[0].attributes.at("d"));
    ASSERT_EQ(points.size(), 100u);
    for (std::size_t point = 0; point < points.size(); ++point)
    {
        EXPECT_NEAR(points[point].x, PointX(static_cast<double>(point), 100), Tolerance);
        EXPECT_NEAR(points[point].y, LevelY(values[point]), Tolerance);
    }
}

TEST(WaveformPlot, LongDataIsDrawnAsOneStrokePerColumn)
{
    const auto values = Sine(100'000, 310);
    const std::string svg = WaveformPlot::Render(values, {0, 0, 99'999, {}}, Wide);
    const auto points = SvgQuery::ParsePath(SvgQuery::Find(svg, "path", "wave").at(0).attributes.at("d"));
    // Two path points per pixel column: a move to the top of the stroke and a line to its bottom.
    ASSERT_EQ(points.size(), 2 * 936u);
    const auto columns = WaveformPlot::GetColumns(values, 936);
    for (std::size_t column = 0; column < columns.size(); ++column)
    {
        const auto& top = points[2 * column];
        const auto& bottom = points[2 * column + 1];
        EXPECT_EQ(top.command, 'M');
        EXPECT_EQ(bottom.command, 'L');
        EXPECT_NEAR(top.x, Left + Width * (column + 0.5) / 936, Tolerance);
        // The stroke reaches back to the last point of the column before.
        float minimum = columns[column].minimum;
        float maximum = columns[column].maximum;
        if (column > 0)
        {
            // For column 1 this is 100000 / 936 - 1 = 105 in whole numbers, the last point of
            // column 0. Including it joins the strokes where the wave jumps between columns.
            minimum = std::min(minimum, values[column * values.size() / 936 - 1]);
            maximum = std::max(maximum, values[column * values.size() / 936 - 1]);
        }
        // Half a pixel is added at each end, so a column whose values are all equal still shows as
        // a stroke one pixel long.
        EXPECT_NEAR(top.y, LevelY(maximum) - 0.5, Tolerance);
        EXPECT_NEAR(bottom.y, LevelY(minimum) + 0.5, Tolerance);
    }
}

TEST(WaveformPlot, MarksStartLoopEndAndOffsetsInsideTheData)
{
    const auto values = Sine(1000, 100);
    // Start, loop, end and eight offsets, all counted like the start at 2000. The loop at 2900 is
    // thus point 900, and the offset 3000 lies one past the last point.
    const WaveformPlot::Markers markers{2000, 2900, 2999, {2100, 2200, 2300, 2400, 2500, 2600, 2700, 3000}};
    const std::string svg = WaveformPlot::Render(values, markers, {1000, 300, L"Piano <C4>"});
    const auto markerX = [&](const char* cssClass)
    {
        std::vector<double> positions;
        for (const auto& line : SvgQuery::Find(svg, "line", cssClass))
        {
            // Marker lines are vertical and span the whole plot area. Its edges are whole numbers,
            // so they compare exactly.
            EXPECT_EQ(line.Number("x1"), line.Number("x2"));
            EXPECT_EQ(line.Number("y1"), Top);
            EXPECT_EQ(line.Number("y2"), Top + Height);
            positions.push_back(line.Number("x1"));
        }
        return positions;
    };
    ASSERT_EQ(markerX("start").size(), 1u);
    EXPECT_NEAR(markerX("start")[0], PointX(0, 1000), Tolerance);
    ASSERT_EQ(markerX("loop").size(), 1u);
    EXPECT_NEAR(markerX("loop")[0], PointX(900, 1000), Tolerance);
    ASSERT_EQ(markerX("end").size(), 1u);
    EXPECT_NEAR(markerX("end")[0], PointX(999, 1000), Tolerance);
    const auto offsets = markerX("offset");
    ASSERT_EQ(offsets.size(), 7u) << "offset 8 lies beyond the data and is left out";
    for (std::size_t offset = 0; offset < offsets.size(); ++offset)
    {
        EXPECT_NEAR(offsets[offset], PointX(100.0 * (offset + 1), 1000), Tolerance);
    }
    std::vector<std::string> labels;
    for (const auto& label : SvgQuery::Find(svg, "text", "label"))
    {
        labels.push_back(label.text);
    }
    // Document order is part of the check: the level scale, the offset numbers, the marker names,
    // and last the positions of the first and last point.
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "0.5", "0", "-0.5", "-1", "1", "2", "3", "4", "5", "6",
                                                "7", "Loop", "Start", "End", "2000", "2999"}));
    // SvgQuery returns the text as written, so the title is compared in its escaped form.
    EXPECT_EQ(SvgQuery::Find(svg, "text", "title").at(0).text, "Piano &lt;C4&gt;");
}

TEST(WaveformPlot, StoredBytesDrawAsTheirValuesOver128)
{
    std::vector<std::uint8_t> stored;
    std::vector<float> values;
    for (int point = 0; point < 3000; ++point)
    {
        // 37 has no factor in common with 256, so 256 steps in a row meet every byte value once.
        const auto byte = static_cast<std::uint8_t>((point * 37) % 256);
        stored.push_back(byte);
        values.push_back(static_cast<std::int8_t>(byte) / 128.0f);
    }
    // Ten points take the point by point drawing and 3000 the columns, so both treat bytes and
    // floats alike.
    for (const std::size_t length : {std::size_t{10}, stored.size()})
    {
        const WaveformPlot::Markers markers{0, 5, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
        EXPECT_EQ(WaveformPlot::Render(std::span(stored).first(length), markers, Wide),
                  WaveformPlot::Render(std::span(values).first(length), markers, Wide));
    }
}

TEST(WaveformPlot, ValuesBeyondTheRangeStayInsideThePlot)
{
    // Values outside -1 to 1, infinity among them, are drawn at the nearest edge, and NaN is drawn
    // at zero.
    const std::vector<float> values = {2.0f, -3.0f, NAN, INFINITY};
    const std::string svg = WaveformPlot::Render(values, {0, 0, 3, {}}, Wide);
    const auto points = SvgQuery::ParsePath(SvgQuery::Find(svg, "path", "wave").at(0).attributes.at("d"));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].y, LevelY(1));
    EXPECT_EQ(points[1].y, LevelY(-1));
    EXPECT_EQ(points[2].y, LevelY(0));
    EXPECT_EQ(points[3].y, LevelY(1));
}

TEST(WaveformPlot, RefusesWhatItCannotDraw)
{
    // Refused are empty data, a width one below the smallest and a request for no columns.
    EXPECT_THROW(WaveformPlot::Render(std::span<const float>(), {}, Wide), Orbilex::Core::ComException);
    const std::vector<float> one = {0.5f};
    EXPECT_THROW(WaveformPlot::Render(one, {}, {199, 300, L""}), Orbilex::Core::ComException);
    EXPECT_THROW(WaveformPlot::GetColumns(one, 0), Orbilex::Core::ComException);
    const std::string svg = WaveformPlot::Render(one, {}, {200, 120, L""});
    // A path that only moves draws nothing, so even one point needs a second path point.
    EXPECT_EQ(SvgQuery::ParsePath(SvgQuery::Find(svg, "path", "wave").at(0).attributes.at("d")).size(), 2u)
        << "a single point still draws";
}

} // namespace
} // namespace Velmora::Core::Tools
