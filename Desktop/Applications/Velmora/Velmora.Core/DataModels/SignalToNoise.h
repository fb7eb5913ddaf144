#pragma once

#include <cstddef>
#include <span>

namespace Velmora::Core::DataModels
{

// How far a stored sound lies from the values it was made of: 10 log10 of the values' energy over the energy
// of the difference, in dB. A long sample is measured piece by piece as it is encoded and decoded, so that
// neither it nor its stored sound is held whole.
class SignalToNoise
{
public:
    // Adds the next values of the sound and their stored values, of the same length. The sums run in the
    // order of the points, so the result does not depend on the pieces.
    void Add(std::span<const float> signal, std::span<const float> stored)
    {
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            const double value = signal[i];
            const double difference = static_cast<double>(stored[i]) - value;
            signalEnergy += value * value;
            noiseEnergy += difference * difference;
        }
    }

    // Infinity when every stored value equals its value, NaN for a silent signal.
    double GetDecibels() const;
    // The sums of the squared values and of the squared differences so far, for a measurement that weighs
    // several parts of a sound.
    double GetSignalEnergy() const { return signalEnergy; }
    double GetNoiseEnergy() const { return noiseEnergy; }

private:
    double signalEnergy = 0.0;
    double noiseEnergy = 0.0;
};

} // namespace Velmora::Core::DataModels
