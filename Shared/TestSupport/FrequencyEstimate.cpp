/*
 * Measures pitch by counting cycles between zero crossings, and compares pitches on a logarithmic
 * scale.
 */
#include "TestSupport/FrequencyEstimate.h"

#include <cmath>
#include <cstddef>

namespace Velmora::TestSupport
{

double EstimateFrequency(std::span<const float> values, double samplingRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t k = 0; k + 1 < values.size(); ++k)
    {
        if (values[k] < 0.0f && values[k + 1] >= 0.0f)
        {
            // Values of -0.25 and 0.75 at k = 10 cross at 10.25.
            const double at = static_cast<double>(k) + values[k] / (values[k] - values[k + 1]);
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    // Crossings enclose one cycle fewer: 11 of them over 1000 samples at 44100 Hz give 441 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) / (last - first) * samplingRate;
}

double Cents(double measured, double expected)
{
    return 1200.0 * std::log2(measured / expected);
}

} // namespace Velmora::TestSupport
