#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace Orbilex::Mathematics
{

// Linear interpolation into a sequence at a fractional position held inside the sequence. The sequence
// is not owned: its owner keeps it alive and may change its contents and length between calls.
template <class T> class Interpolator
{
public:
    explicit Interpolator(const std::vector<T>& values) : values(&values) {}

    // A position that is not a number gives 0, and a sequence of one value that value, so nothing is
    // ever read outside the sequence.
    T operator()(double position) const
    {
        const std::vector<T>& sequence = *values;
        if (sequence.empty() || std::isnan(position))
        {
            return T{};
        }
        if (sequence.size() == 1)
        {
            return sequence.front();
        }
        const std::size_t last = sequence.size() - 1;
        const double clamped = position < 0.0                         ? 0.0
                               : position > static_cast<double>(last) ? static_cast<double>(last)
                                                                      : position;
        // The final value is reached from the last two values with fraction 1.
        std::size_t index = static_cast<std::size_t>(clamped);
        if (index == last)
        {
            index = last - 1;
        }
        const double fraction = clamped - static_cast<double>(index);
        return static_cast<T>(static_cast<double>(sequence[index]) * (1.0 - fraction) +
                              static_cast<double>(sequence[index + 1]) * fraction);
    }

private:
    const std::vector<T>* values;
};

} // namespace Orbilex::Mathematics
