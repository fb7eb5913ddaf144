/*
 * Checks that ExponentialIndex spaces its values by a constant factor between two positive ends
 * and refuses other ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Mathematics/ExponentialIndex.h"

namespace Orbilex::Mathematics
{
namespace
{

TEST(ExponentialIndex, RunsGeometricallyFromFirstToLast)
{
    const ExponentialIndex index(256, 0.05, 128.0);
    EXPECT_NEAR(index(0), 0.05, 1e-15);
    EXPECT_NEAR(index(255), 128.0, 1e-12);
    const double factor = index(1) / index(0);
    // 256 values have 255 steps between them, so the factor is 2560 to the power 1/255, about
    // 1.031.
    EXPECT_NEAR(factor, std::pow(128.0 / 0.05, 1.0 / 255.0), 1e-14);
    for (std::uint64_t i = 1; i < 256; ++i)
    {
        EXPECT_NEAR(index(i) / index(i - 1), factor, 1e-12) << i;
    }
}

TEST(ExponentialIndex, FallingProgressionAndSingleValue)
{
    const ExponentialIndex falling(3, 100.0, 1.0);
    EXPECT_NEAR(falling(1), 10.0, 1e-12);
    EXPECT_NEAR(falling(2), 1.0, 1e-14);
    // With a single value there is no step to take, so the last value, 80, has no effect.
    EXPECT_NEAR(ExponentialIndex(1, 20.0, 80.0)(0), 20.0, 1e-13);
}

TEST(ExponentialIndex, ValuesThatAreNotPositiveAreRefused)
{
    // NaN fails every ordered comparison, so a plain test for value <= 0 would let it through.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    for (const double bad : {0.0, -1.0, NaN})
    {
        EXPECT_THROW(ExponentialIndex(10, bad, 1.0), Core::ComException) << bad;
        EXPECT_THROW(ExponentialIndex(10, 1.0, bad), Core::ComException) << bad;
    }
}

} // namespace
} // namespace Orbilex::Mathematics
