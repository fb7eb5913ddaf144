/*
 * Checks Interpolator's reading of a sequence at fractional positions: linear between neighbours,
 * held at the end values outside, and zero for an empty sequence or a NaN position. The
 * interpolator is built once and the vector changed afterwards, so the tests also fix that it
 * follows its owner's data.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Orbilex/Mathematics/Interpolator.h"

namespace Orbilex::Mathematics
{
namespace
{

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Interpolator, LinearBetweenNeighboursAndClampedAtTheEnds)
{
    struct Case
    {
        double position;
        double expected;
    };
    const std::vector<double> values{0.0, 10.0, 20.0, 30.0};
    const Interpolator<double> interpolate(values);
    // Position 2.25 gives 20 + 0.25 * 10 = 22.5. Position 3.0 is the last index and has no right
    // neighbour to read.
    for (const Case& c : {Case{2.25, 22.5}, Case{-3.0, 0.0}, Case{7.0, 30.0}, Case{3.0, 30.0}, Case{0.0, 0.0},
                          Case{0.5, 5.0}, Case{2.999, 29.99}, Case{Infinity, 30.0}, Case{-Infinity, 0.0}})
    {
        EXPECT_NEAR(interpolate(c.position), c.expected, 1e-12) << c.position;
    }
}

TEST(Interpolator, FloatSequence)
{
    const std::vector<float> values{-1.0f, 1.0f, 0.5f};
    const Interpolator<float> interpolate(values);
    EXPECT_EQ(interpolate(0.25), -0.5f);
    EXPECT_EQ(interpolate(1.5), 0.75f);
    EXPECT_EQ(interpolate(2.0), 0.5f);
}

TEST(Interpolator, FollowsTheOwnersChangesOfLength)
{
    std::vector<double> values{0.0, 10.0};
    const Interpolator<double> interpolate(values);
    EXPECT_EQ(interpolate(5.0), 10.0);
    // Growing may move the elements, so a pointer to them kept from construction would be stale
    // here. Position 1.5 then gives 10 + 0.5 * 30 = 25.
    values.push_back(40.0);
    EXPECT_EQ(interpolate(1.5), 25.0);
    values.assign({-2.0, 2.0});
    EXPECT_EQ(interpolate(5.0), 2.0);
}

TEST(Interpolator, FewerThanTwoValuesOrNoNumberNeverReadOutside)
{
    std::vector<double> values;
    const Interpolator<double> interpolate(values);
    for (const double position : {0.0, 1.0, -1.0, NaN})
    {
        EXPECT_EQ(interpolate(position), 0.0) << position;
    }
    values.push_back(4.5);
    for (const double position : {0.0, 0.7, 3.0, -1.0, Infinity})
    {
        EXPECT_EQ(interpolate(position), 4.5) << position;
    }
    // NaN gives zero even where every number gives the single value.
    EXPECT_EQ(interpolate(NaN), 0.0);
    values.assign({1.0, 2.0, 3.0});
    EXPECT_EQ(interpolate(NaN), 0.0);
}

} // namespace
} // namespace Orbilex::Mathematics
