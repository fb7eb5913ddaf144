#include "DataModels/SignalToNoise.h"

#include <cmath>
#include <limits>

namespace Velmora::Core::DataModels
{

double SignalToNoise::Measure(std::span<const float> signal, std::span<const float> stored)
{
    double signalEnergy = 0.0;
    double noiseEnergy = 0.0;
    for (std::size_t i = 0; i < signal.size() && i < stored.size(); ++i)
    {
        const double difference = static_cast<double>(stored[i]) - signal[i];
        signalEnergy += static_cast<double>(signal[i]) * signal[i];
        noiseEnergy += difference * difference;
    }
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
