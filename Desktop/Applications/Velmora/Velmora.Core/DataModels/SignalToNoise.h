#pragma once

#include <span>

namespace Velmora::Core::DataModels
{

// How far a stored sound lies from the values it was made of.
class SignalToNoise
{
public:
    SignalToNoise() = delete;

    // 10 log10 of the signal's energy over the energy of the difference, in dB: infinity when they are
    // equal, NaN for a silent signal. The spans have the same length.
    static double Measure(std::span<const float> signal, std::span<const float> stored);
};

} // namespace Velmora::Core::DataModels
