/*
 * Judges a coefficient pair by the distance of the recursion's poles from the origin. FindProblem
 * converts the stored integers, gets the larger pole radius from GetLargestPoleRadius and either
 * returns nothing or builds a message whose wording depends on whether the radius lies beyond, on
 * or just inside the unit circle.
 */
#include "Tools/EmphasisStability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Core::Tools
{
namespace
{

stdext::tstring FormatShort(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return stdext::tstring(text, text + std::char_traits<char>::length(text));
}

} // namespace

// The poles are (c1 ± sqrt(c1² + 4 c2)) / 2. For 1.5 and 0 they are 1.5 and 0, so the result is
// 1.5; for 1 and -0.5 the discriminant is -1 and the result is sqrt(0.5), about 0.707.
double EmphasisStability::GetLargestPoleRadius(double coefficient1, double coefficient2)
{
    const double discriminant = coefficient1 * coefficient1 + 4.0 * coefficient2;
    if (discriminant < 0.0)
    {
        // A complex pair: its product, -c2, is the square of the radius both poles share.
        return std::sqrt(-coefficient2);
    }
    const double root = std::sqrt(discriminant);
    return std::max(std::abs(coefficient1 + root), std::abs(coefficient1 - root)) / 2.0;
}

std::optional<stdext::tstring> EmphasisStability::FindProblem(std::int16_t storedCoefficient1,
                                                              std::int16_t storedCoefficient2)
{
    // The decoder rounds the coefficients to float before it uses them.
    using ViewModels::ToFilterCoefficient;
    const double coefficient1 = static_cast<float>(ToFilterCoefficient(storedCoefficient1));
    const double coefficient2 = static_cast<float>(ToFilterCoefficient(storedCoefficient2));
    const double radius = GetLargestPoleRadius(coefficient1, coefficient2);
    // The bound itself is excluded, so of the radii that go on from here the smallest is 1 -
    // Margin.
    if (radius < 1.0 - Margin)
    {
        return std::nullopt;
    }
    const stdext::tstring pair =
        L"coefficients " + FormatShort(coefficient1) + L"," + FormatShort(coefficient2);
    const stdext::tstring where = L"a pole lies at radius " + FormatShort(radius);
    if (radius > 1.0)
    {
        return pair + L": the decoder's recursion is unstable: " + where + L", outside the unit circle";
    }
    // The exact comparison can hold: coefficients 1 and 0 give a discriminant and root of 1, and a
    // radius of (1 + 1) / 2.
    if (radius == 1.0)
    {
        return pair + L": the decoder's recursion is unstable: " + where + L", on the unit circle";
    }
    return pair + L": the decoder's recursion is on the edge of stability: " + where +
           L", within 0.5 % of the unit circle";
}

} // namespace Velmora::Core::Tools
