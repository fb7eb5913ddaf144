#pragma once

#include <cstddef>
#include <iterator>
#include <span>

namespace Velmora::Core::DataModels
{

// How far a stored sound lies from the values it was made of: 10 log10 of the values' energy over the energy
// of the difference, in dB. The decoder writes the stored sound straight into it, piece by piece for a long
// sample, so that no copy of the stored sound is held.
class SignalToNoise
{
public:
    // An output iterator for the decoder: each value written is compared with the next value of a piece.
    class Writer
    {
    public:
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;

        Writer(SignalToNoise& owner, std::span<const float> signal) : owner(&owner), signal(signal) {}
        Writer& operator*() { return *this; }
        Writer& operator=(float stored)
        {
            if (position < signal.size())
            {
                owner->Add(signal[position++], stored);
            }
            return *this;
        }
        Writer& operator++() { return *this; }
        Writer operator++(int) { return *this; }

    private:
        SignalToNoise* owner;
        std::span<const float> signal;
        std::size_t position = 0;
    };

    // Measures the stored values of the next piece of the sound, which must outlive the writer. The sums
    // run in the order of the points, so the result does not depend on the pieces.
    Writer Measure(std::span<const float> signal) { return Writer(*this, signal); }
    // Infinity when every stored value equals its value, NaN for a silent signal.
    double GetDecibels() const;
    // The sums of the squared values and of the squared differences so far, for a measurement that weighs
    // several parts of a sound.
    double GetSignalEnergy() const { return signalEnergy; }
    double GetNoiseEnergy() const { return noiseEnergy; }

private:
    // Inline, so that the decoder's loop does not call out for every point.
    void Add(double value, float stored)
    {
        const double difference = static_cast<double>(stored) - value;
        signalEnergy += value * value;
        noiseEnergy += difference * difference;
    }

    double signalEnergy = 0.0;
    double noiseEnergy = 0.0;
};

} // namespace Velmora::Core::DataModels
