/*
 * Chooses the rate of an exported file and decides whether the points must be resampled to reach
 * it. ConversionFor asks FileRateFor for the rate and then passes a target to RateConversion only
 * if the sample would be audibly off at that rate.
 */
#include "DataModels/ExportRate.h"

#include <array>
#include <cmath>

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::array<std::int32_t, 4> StandardRates{32000, 44100, 48000, 96000};
constexpr std::int32_t DefaultRate = 48000;
// A sample within this of the file's rate plays in tune without resampling.
constexpr double ToleranceCents = 1.0;

double CentsBetween(double rate, double reference)
{
    return std::abs(1200.0 * std::log2(rate / reference));
}

// Only a strictly nearer entry replaces the current choice.
template <class Distance> std::int32_t Nearest(double samplingRate, Distance distance)
{
    // Starting from the default makes it win ties, and it also remains for a NaN rate, whose
    // comparisons are all false.
    std::int32_t choice = DefaultRate;
    for (const std::int32_t candidate : StandardRates)
    {
        if (distance(candidate, samplingRate) < distance(choice, samplingRate))
        {
            choice = candidate;
        }
    }
    return choice;
}

} // namespace

std::int32_t ExportRate::FileRateFor(double samplingRate) const
{
    switch (kind)
    {
    case Kind::Given:
        return rate;
    case Kind::Standard:
        // Cents and hertz can disagree: 70000 Hz is nearer to 96000 in cents but nearer to 48000
        // in hertz.
        return Nearest(samplingRate, [](double a, double b) { return CentsBetween(a, b); });
    case Kind::Unresampled:
        break;
    }
    return Nearest(samplingRate, [](double a, double b) { return std::abs(a - b); });
}

RateConversion ExportRate::ConversionFor(double samplingRate, std::uint64_t pointCount,
                                         std::uint64_t loopLength) const
{
    const double fileRate = FileRateFor(samplingRate);
    // A sample at 31990 Hz is 0.54 cents from 32000, so its points stay as they are.
    const bool isInTune = kind == Kind::Unresampled || CentsBetween(samplingRate, fileRate) <= ToleranceCents;
    return RateConversion(pointCount, loopLength, samplingRate,
                          isInTune ? std::nullopt : std::optional<double>(fileRate));
}

} // namespace Velmora::Core::DataModels
