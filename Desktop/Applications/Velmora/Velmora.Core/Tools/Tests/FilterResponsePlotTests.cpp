/*
 * Checks the plot of a filter's response by reading the rendered SVG text back through SvgQuery
 * and comparing coordinates, labels and line counts with values worked out here. The expected
 * curve comes from a formula of its own, so an error in the filter model cannot hide one in the
 * plot; a later test then joins the real model to the renderer. ChooseScale is tested apart from
 * the drawing, and the last test pins which arguments are refused and with which kind of
 * exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "DataModels/EmphasisFilterDataModel.h"
#include "Orbilex/Core/OutOfRangeException.h"
#include "Tools/FilterResponsePlot.h"
#include "Tools/Tests/SvgQuery.h"

namespace Velmora::Core::Tools
{
namespace
{

// In pixels. Coordinates are written with at most two decimals, so rounding alone can move one by
// 0.005.
constexpr double Tolerance = 0.011;

// |1 - a1 e^-jw| in dB at 256 points from 10 Hz to half of 48 kHz, written here from the filter's
// definition rather than taken from the filter model.
std::vector<double> FirstOrderResponse(double a1)
{
    std::vector<double> decibels;
    for (int point = 0; point < 256; ++point)
    {
        // Equal steps on a logarithmic scale: point 0 gives 10 Hz and point 255 gives 10 * 2400 =
        // 24000 Hz.
        const double frequency = 10 * std::pow(24000.0 / 10, point / 255.0);
        const double omega = 2 * std::numbers::pi * frequency / 48000;
        // With a1 = 1 the last point has omega = pi, so the magnitude is |1 + 1| = 2, or 6.02 dB;
        // at 10 Hz it is about omega itself, 0.00131, or -57.66 dB.
        decibels.push_back(20 * std::log10(std::abs(1.0 - a1 * std::polar(1.0, -omega))));
    }
    return decibels;
}

// A flat curve still gets 12 dB of height, and deep ones are cut 120 dB below the top: -500 to 400
// gives 280 to 400. Values that are not finite are passed over, so two NANs give the same scale as
// zeros, and the infinities beside 1 and 2 do not stretch theirs.
TEST(FilterResponsePlot, ChoosesAGridAroundTheValues)
{
    const struct
    {
        std::vector<double> decibels;
        double bottom, top, step;
    } cases[] = {
        {{0, 0, 0}, -6, 6, 2},    {{-57.66, 6.02}, -60, 10, 10}, {{3.52, -6.02}, -8, 6, 2},
        {{-200, 0}, -120, 0, 20}, {{NAN, NAN}, -6, 6, 2},        {{1, INFINITY, -INFINITY, 2}, -6, 8, 2},
        {{-1, 30}, -6, 30, 6},    {{-500, 400}, 280, 400, 20},
    };
    for (const auto& testCase : cases)
    {
        const auto scale = FilterResponsePlot::ChooseScale(testCase.decibels);
        EXPECT_EQ(scale.bottom, testCase.bottom) << testCase.decibels[0];
        EXPECT_EQ(scale.top, testCase.top) << testCase.decibels[0];
        EXPECT_EQ(scale.step, testCase.step) << testCase.decibels[0];
    }
}

TEST(FilterResponsePlot, DrawsTheCurveOverLabelledDecades)
{
    const auto decibels = FirstOrderResponse(1.0);
    const std::string svg = FilterResponsePlot::Render(decibels, 10, 24000, {800, 400, L"a1 = 1 & a2 = 0"});
    // The plot area: 64 px left, 16 px right, 32 px top and 40 px bottom margins; -60 to 10 dB.
    const double left = 64, width = 720, top = 32, height = 328;
    // The frequency axis is logarithmic over a ratio of 2400: 100 Hz lies at 64 + 720 * 0.2958,
    // about 277.
    const auto x = [&](double frequency)
    { return left + width * std::log(frequency / 10) / std::log(2400.0); };
    // Pixels grow downwards, so 10 dB lies at 32, 0 dB at 32 + 328 * 10 / 70 = 78.86 and -60 dB at
    // 360, where lower levels are held.
    const auto y = [&](double level) { return top + height * (10 - std::max(level, -60.0)) / 70; };

    const auto curve = SvgQuery::Find(svg, "path", "curve");
    ASSERT_EQ(curve.size(), 1u);
    const auto points = SvgQuery::ParsePath(curve[0].attributes.at("d"));
    ASSERT_EQ(points.size(), 256u);
    for (std::size_t point = 0; point < points.size(); ++point)
    {
        EXPECT_EQ(points[point].command, point == 0 ? 'M' : 'L');
        // The response is sampled evenly in the logarithm of frequency, so neighbouring points lie
        // the same 720 / 255 pixels apart.
        EXPECT_NEAR(points[point].x, left + width * point / 255.0, Tolerance) << point;
        EXPECT_NEAR(points[point].y, y(decibels[point]), Tolerance) << point;
    }

    std::vector<std::string> labels;
    for (const auto& label : SvgQuery::Find(svg, "text", "label"))
    {
        labels.push_back(label.text);
    }
    // The order counts too: frequencies from left to right, then levels from bottom to top.
    EXPECT_EQ(labels, (std::vector<std::string>{"10 Hz", "100 Hz", "1 kHz", "10 kHz", "-60 dB", "-50 dB",
                                                "-40 dB", "-30 dB", "-20 dB", "-10 dB", "0 dB", "10 dB"}));
    const auto grid = SvgQuery::Find(svg, "line", "grid");
    // Four decades and seven levels: the scale has eight levels, but the one at 0 dB is drawn with
    // the class "zero" instead. The loop below relies on the decades coming first.
    ASSERT_EQ(grid.size(), 4u + 7u);
    for (int decade = 0; decade < 4; ++decade)
    {
        EXPECT_NEAR(grid[decade].Number("x1"), x(10 * std::pow(10.0, decade)), Tolerance);
    }
    // 20 to 90 Hz, 200 to 900 Hz, 2 to 9 kHz and 20 kHz.
    EXPECT_EQ(SvgQuery::Find(svg, "line", "minor").size(), 25u);
    const auto zero = SvgQuery::Find(svg, "line", "zero");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_NEAR(zero[0].Number("y1"), y(0), Tolerance);
    // SvgQuery gives the text as it stands in the document, so the ampersand is expected in its
    // escaped form.
    EXPECT_EQ(SvgQuery::Find(svg, "text", "title").at(0).text, "a1 = 1 &amp; a2 = 0");
}

TEST(FilterResponsePlot, DrawsTheFilterModelsResponse)
{
    DataModels::EmphasisFilterDataModel model;
    // A stored 16384 is 1.0, so the model should give the same first-order response as a1 = 1
    // above.
    model.SetCoefficient1(16384);
    const std::string svg =
        FilterResponsePlot::Render(model.GetSpectra(), 10, model.GetSamplingRate() / 2, {});
    const auto points = SvgQuery::ParsePath(SvgQuery::Find(svg, "path", "curve").at(0).attributes.at("d"));
    ASSERT_EQ(points.size(), DataModels::EmphasisFilterDataModel::PointCount);
    // About -57.66 dB at 10 Hz and 6.02 dB at 24 kHz on a grid from -60 to 10 dB.
    const double top = 32, height = 328;
    // The level is rounded to two decimals here, and at about 4.7 pixels per decibel that alone
    // can shift the point by 0.02, hence the wider tolerance.
    EXPECT_NEAR(points.front().y, top + height * (10 + 57.66) / 70, 0.05);
    EXPECT_NEAR(points.back().y, top + height * (10 - 6.0206) / 70, Tolerance);
}

TEST(FilterResponsePlot, RefusesWhatItCannotDraw)
{
    const std::vector<double> two = {0, 0};
    const std::vector<double> one = {0};
    // The result code is checked as well as the type, since a ComException can carry other codes.
    // An exception of an unrelated type leaves the lambda and fails the test.
    const auto expectInvalid = [](auto&& render)
    {
        try
        {
            render();
            ADD_FAILURE() << "no exception";
        }
        catch (const Orbilex::Core::ComException& exception)
        {
            EXPECT_EQ(exception.GetResultCode(), Orbilex::Core::E_INVALIDARG);
        }
    };
    // In turn: a single value, which makes no line; a lower end of 0, which has no logarithm; a
    // range without width; and upper ends that are not finite.
    expectInvalid([&] { FilterResponsePlot::Render(one, 10, 24000, {}); });
    expectInvalid([&] { FilterResponsePlot::Render(two, 0, 24000, {}); });
    expectInvalid([&] { FilterResponsePlot::Render(two, 100, 100, {}); });
    expectInvalid([&] { FilterResponsePlot::Render(two, 10, NAN, {}); });
    expectInvalid([&] { FilterResponsePlot::Render(two, 10, INFINITY, {}); });
    // One pixel below the smallest width, then one below the smallest height; the exact minimum of
    // 200 by 120 must still draw.
    EXPECT_THROW(FilterResponsePlot::Render(two, 10, 24000, {199, 400, L""}),
                 Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(FilterResponsePlot::Render(two, 10, 24000, {800, 119, L""}),
                 Orbilex::Core::OutOfRangeException);
    EXPECT_NO_THROW(FilterResponsePlot::Render(two, 10, 24000, {200, 120, L""}));
}

} // namespace
} // namespace Velmora::Core::Tools
