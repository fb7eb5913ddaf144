/*
 * Works out the ratio, rate, length and loop point of a conversion in the constructor, so that a
 * plan can read them before Apply resamples the points with the same numbers.
 */
#include "DataModels/RateConversion.h"

#include <algorithm>
#include <cmath>

#include "DataModels/Resampler.h"

namespace Velmora::Core::DataModels
{

// loopLength must not exceed pointCount, or the unsigned subtraction wraps.
RateConversion::RateConversion(std::uint64_t pointCount, std::uint64_t loopLength, double samplingRate,
                               std::optional<double> requestedRate)
    : samplingRate(samplingRate), pointCount(pointCount), loopPoint(pointCount - loopLength),
      inputLoopPoint(loopPoint)
{
    if (!requestedRate || *requestedRate == samplingRate || pointCount == 0 || samplingRate <= 0.0)
    {
        return;
    }
    ratio = *requestedRate / samplingRate;
    isLooped = loopLength > 0;
    if (isLooped)
    {
        const std::uint64_t newLoopLength = Resampler::CountAt(loopLength, ratio);
        // From 44100 to 48000, a loop of 100 points becomes 109, so the ratio is 1.09 and the
        // stored rate 48069; a loop point of 1000 moves to 1090.
        ratio = static_cast<double>(newLoopLength) / static_cast<double>(loopLength);
        this->loopPoint = static_cast<std::uint64_t>(std::llround(static_cast<double>(loopPoint) * ratio));
        this->pointCount = this->loopPoint + newLoopLength;
    }
    else
    {
        this->pointCount = Resampler::CountAt(pointCount, ratio);
        this->loopPoint = this->pointCount;
    }
    this->samplingRate = samplingRate * ratio;
}

std::vector<float> RateConversion::Apply(std::vector<float> values) const
{
    if (IsIdentity())
    {
        return values;
    }
    return isLooped ? Resampler::ResampleLooped(values, inputLoopPoint, ratio)
                    : Resampler::Resample(values, ratio);
}

} // namespace Velmora::Core::DataModels
