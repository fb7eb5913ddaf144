/*
 * Turns the two energy sums into decibels, with zero sums answered before the division.
 */
#include "DataModels/SignalToNoise.h"

#include <cmath>
#include <limits>

namespace Velmora::Core::DataModels
{

double SignalToNoise::GetDecibels() const
{
    // Tested first: silence stored exactly is NaN, not infinity.
    if (signalEnergy == 0.0)
    {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (noiseEnergy == 0.0)
    {
        return std::numeric_limits<double>::infinity();
    }
    return 10.0 * std::log10(signalEnergy / noiseEnergy);
}

} // namespace Velmora::Core::DataModels
