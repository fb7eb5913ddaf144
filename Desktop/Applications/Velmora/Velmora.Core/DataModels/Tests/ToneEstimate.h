#pragma once

#include <cmath>
#include <optional>
#include <vector>

// The pitch of exported and imported tones, estimated from the points alone.
namespace Velmora::Core::DataModels::Testing
{

// Cycles per point of a sine, from its first and last rising zero crossings, placed between points.
inline double CyclesPerPoint(const std::vector<float>& values)
{
    std::optional<double> first;
    double last = 0.0;
    int crossings = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
    {
        if (values[i - 1] < 0.0f && values[i] >= 0.0f)
        {
            const double at = static_cast<double>(i - 1) + values[i - 1] / (values[i - 1] - values[i]);
            first = first.value_or(at);
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) / (last - *first) : 0.0;
}

inline double Cents(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

} // namespace Velmora::Core::DataModels::Testing
