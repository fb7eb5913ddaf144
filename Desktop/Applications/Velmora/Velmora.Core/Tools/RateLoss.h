#pragma once

#include <span>
#include <vector>

namespace Velmora::Core::Tools
{

// How much of a sound's energy lies above the Nyquist frequency of a lower sampling rate, which resampling
// to that rate removes: the sound's power spectrum is averaged over overlapping Hann-windowed frames of all
// its channels, and the share of its energy above half the rate is given in dB.
class RateLoss
{
public:
    RateLoss(std::span<const std::vector<float>> channels, double samplingRate);

    // 10 log10 of the energy above rate / 2 over the whole energy; minus infinity when nothing lies above,
    // as for the sound's own rate and above, or for silence.
    double GetDecibelsAt(double rate) const;

private:
    double samplingRate;
    // The averaged power of each bin from 0 Hz to the Nyquist frequency.
    std::vector<double> power;
};

} // namespace Velmora::Core::Tools
