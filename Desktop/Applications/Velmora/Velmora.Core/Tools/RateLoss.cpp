/*
 * Sums the power of windowed frames per frequency bin once, in the constructor, so that
 * GetDecibelsAt can be asked about many rates without another transform. The sums are not divided
 * by the number of frames, because only the ratio of two of them is used.
 */
#include "Tools/RateLoss.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <numeric>

#include "Orbilex/Mathematics/FourierTransform.h"

namespace Velmora::Core::Tools
{
namespace
{

// 2048 points resolve 23 Hz at 48 kHz, finer than the steps between the rates a plan chooses from.
constexpr std::size_t FrameSize = 2048;
// Hann windows half a frame apart add up to one where two frames overlap.
constexpr std::size_t Hop = FrameSize / 2;

} // namespace

// The spectrum of real input mirrors itself above the middle, so the 1025 bins from 0 Hz to the
// Nyquist frequency are enough.
RateLoss::RateLoss(std::span<const std::vector<float>> channels, double samplingRate)
    : samplingRate(samplingRate), power(FrameSize / 2 + 1, 0.0)
{
    using Transform = Orbilex::Mathematics::FourierTransform<double>;
    Transform transform(FrameSize, Transform::Direction::Forward);
    std::vector<double> window(FrameSize);
    for (std::size_t i = 0; i < FrameSize; ++i)
    {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / FrameSize);
    }
    std::vector<std::complex<double>> frame(FrameSize);
    std::vector<std::complex<double>> spectrum(FrameSize);
    for (const std::vector<float>& values : channels)
    {
        // A sound shorter than a frame is one frame, padded with silence.
        for (std::size_t start = 0; start == 0 || start + FrameSize <= values.size(); start += Hop)
        {
            for (std::size_t i = 0; i < FrameSize; ++i)
            {
                frame[i] = start + i < values.size() ? window[i] * values[start + i] : 0.0;
            }
            transform.Process(frame, spectrum);
            for (std::size_t k = 0; k < power.size(); ++k)
            {
                power[k] += std::norm(spectrum[k]);
            }
        }
    }
}

double RateLoss::GetDecibelsAt(double rate) const
{
    const double binWidth = samplingRate / FrameSize;
    // At 48 kHz a bin is 23.4375 Hz wide. For a rate of 32000, 16000 / 23.4375 is 682.67, so bin
    // 683 is the first lost. For 48000 it is 1025, one past the last bin, and nothing is lost.
    const auto firstLost = static_cast<std::size_t>(std::floor(rate / 2.0 / binWidth)) + 1;
    const double total = std::accumulate(power.begin(), power.end(), 0.0);
    const double lost =
        firstLost < power.size()
            ? std::accumulate(power.begin() + static_cast<std::ptrdiff_t>(firstLost), power.end(), 0.0)
            : 0.0;
    // Written as negations so that NaN also ends here, before the division and the logarithm.
    if (!(lost > 0.0) || !(total > 0.0))
    {
        return -std::numeric_limits<double>::infinity();
    }
    return 10.0 * std::log10(lost / total);
}

} // namespace Velmora::Core::Tools
