#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Tools/EmphasisStability.h"

namespace Velmora::Core::Tools
{
namespace
{

// Stored coefficients: 16384 is 1.0.
constexpr int One = 16384;

TEST(EmphasisStability, PoleRadiusOfRealAndComplexPairs)
{
    EXPECT_DOUBLE_EQ(EmphasisStability::GetLargestPoleRadius(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(EmphasisStability::GetLargestPoleRadius(1.5, 0.0), 1.5);
    EXPECT_DOUBLE_EQ(EmphasisStability::GetLargestPoleRadius(-0.9, 0.0), 0.9);
    // z^2 - z + 0.5: a complex pair of radius sqrt(0.5).
    EXPECT_DOUBLE_EQ(EmphasisStability::GetLargestPoleRadius(1.0, -0.5), std::sqrt(0.5));
    // z^2 - 1.5z + 0.56: real poles 0.8 and 0.7.
    EXPECT_NEAR(EmphasisStability::GetLargestPoleRadius(1.5, -0.56), 0.8, 1e-12);
}

// The boundary lies at radius 0.995: a single pole at c1 (c2 = 0), stepped one stored unit at a time.
TEST(EmphasisStability, RefusesPolesOnOrOutsideTheCircleAndWithinHalfAPercentOfIt)
{
    const auto boundary = static_cast<std::int16_t>(std::ceil(0.995 * One));
    EXPECT_FALSE(EmphasisStability::FindProblem(static_cast<std::int16_t>(boundary - 1), 0));
    EXPECT_FALSE(EmphasisStability::FindProblem(static_cast<std::int16_t>(-(boundary - 1)), 0));
    const auto edge = EmphasisStability::FindProblem(boundary, 0);
    ASSERT_TRUE(edge);
    EXPECT_NE(edge->find(L"edge of stability"), std::wstring::npos) << *edge;
    EXPECT_TRUE(EmphasisStability::FindProblem(static_cast<std::int16_t>(-boundary), 0));

    const auto onCircle = EmphasisStability::FindProblem(One, 0);
    ASSERT_TRUE(onCircle);
    EXPECT_EQ(*onCircle,
              L"coefficients 1,0: the decoder's recursion is unstable: a pole lies at radius 1, on "
              L"the unit circle");
    const auto outside = EmphasisStability::FindProblem(static_cast<std::int16_t>(One * 3 / 2), 0);
    ASSERT_TRUE(outside);
    EXPECT_NE(outside->find(L"coefficients 1.5,0"), std::wstring::npos) << *outside;
    EXPECT_NE(outside->find(L"outside the unit circle"), std::wstring::npos) << *outside;

    // A complex pair decays by sqrt(-c2) per point, whatever c1: c2 = -0.99 lies at 0.99499, c2 = -0.991 at
    // 0.9955.
    EXPECT_FALSE(EmphasisStability::FindProblem(One, static_cast<std::int16_t>(std::lround(-0.99 * One))));
    EXPECT_TRUE(EmphasisStability::FindProblem(One, static_cast<std::int16_t>(std::lround(-0.991 * One))));
    EXPECT_FALSE(EmphasisStability::FindProblem(0, 0));
}

} // namespace
} // namespace Velmora::Core::Tools
