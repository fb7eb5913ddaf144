#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Mathematics
{

// A geometric progression of count values from first to last: the points of a logarithmic axis.
class ExponentialIndex
{
public:
    // Both values must be positive, as their logarithms are taken.
    ExponentialIndex(std::uint64_t count, double first, double last)
        : count(count), logFirst(std::log(first)), logLast(std::log(last))
    {
        _ThrowIfFalse(first > 0.0 && last > 0.0);
    }

    // A progression of one value holds only the first.
    double operator()(std::uint64_t index) const
    {
        const double step = count > 1 ? (logLast - logFirst) / static_cast<double>(count - 1) : 0.0;
        return std::exp(static_cast<double>(index) * step + logFirst);
    }

private:
    std::uint64_t count;
    double logFirst;
    double logLast;
};

} // namespace Orbilex::Mathematics
