#pragma once

#include <cstddef>
#include <iterator>
#include <span>

namespace Velmora::Core::DataModels
{

// How far a stored sound lies from the values it was made of: 10 log10 of the values' energy over the energy
// of the difference, in dB. The decoder writes the stored sound straight into it, so that no second copy of
// a long sample is held.
class SignalToNoise
{
public:
    // An output iterator for the decoder: each value written is compared with the value at its place.
    class Writer
    {
    public:
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;

        explicit Writer(SignalToNoise& owner) : owner(&owner) {}
        Writer& operator*() { return *this; }
        Writer& operator=(float stored)
        {
            owner->Add(stored);
            return *this;
        }
        Writer& operator++() { return *this; }
        Writer operator++(int) { return *this; }

    private:
        SignalToNoise* owner;
    };

    // The values the stored sound was encoded from; they must outlive the measurement.
    explicit SignalToNoise(std::span<const float> signal) : signal(signal) {}

    Writer GetWriter() { return Writer(*this); }
    // Infinity when every stored value equals its value, NaN for a silent signal.
    double GetDecibels() const;
    // The sums of the squared values and of the squared differences so far, for a measurement that weighs
    // several parts of a sound.
    double GetSignalEnergy() const { return signalEnergy; }
    double GetNoiseEnergy() const { return noiseEnergy; }

private:
    // Inline, so that the decoder's loop does not call out for every point.
    void Add(float stored)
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

    std::span<const float> signal;
    std::size_t position = 0;
    double signalEnergy = 0.0;
    double noiseEnergy = 0.0;
};

} // namespace Velmora::Core::DataModels
