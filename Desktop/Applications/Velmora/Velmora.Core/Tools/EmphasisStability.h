#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Whether a pair of emphasis coefficients can decode. The decoder undoes the pre-emphasis with the recursion
// y[n] = x[n] + c1 y[n-1] + c2 y[n-2], whose poles are the roots of z^2 - c1 z - c2: a pole on or outside the
// unit circle makes the decoded sound grow to full scale, and one close inside it rings for so long that the
// companding noise swamps the signal. New data is therefore refused such pairs; records read from a file
// may hold any pair.
class EmphasisStability
{
public:
    EmphasisStability() = delete;

    // How close to the unit circle a pole may come: 0.5 % of its radius.
    static constexpr double Margin = 0.005;

    // The largest magnitude of the recursion's two poles.
    static double GetLargestPoleRadius(double coefficient1, double coefficient2);

    // For stored coefficients (16-bit, 14 fraction bits), taken as the decoder takes them: why the pair
    // cannot decode, naming the pair ("coefficients 1.5,0: the decoder's recursion is unstable: a pole lies
    // at radius 1.5, outside the unit circle"), or none when its poles lie inside radius 1 - Margin.
    static std::optional<stdext::tstring> FindProblem(std::int16_t storedCoefficient1,
                                                      std::int16_t storedCoefficient2);
};

} // namespace Velmora::Core::Tools
