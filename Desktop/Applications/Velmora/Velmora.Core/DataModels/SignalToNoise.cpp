#include "DataModels/SignalToNoise.h"

#include <cmath>
#include <limits>

namespace Velmora::Core::DataModels
{

void SignalToNoise::Add(float stored)
{
    if (position >= signal.size())
    {
        return;
    }
    const double value = signal[position++];
    const double difference = static_cast<double>(stored) - value;
    signalEnergy += value * value;
    noiseEnergy += difference * difference;
}

double SignalToNoise::GetDecibels() const
{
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
