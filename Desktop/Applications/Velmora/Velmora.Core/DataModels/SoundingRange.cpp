/*
 * Takes the loudest finite level, derives a threshold from it, then searches from both ends for
 * the outermost points reaching it.
 */
#include "DataModels/SoundingRange.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Core::DataModels
{
namespace
{
constexpr double PreRollSeconds = 0.005;
}

std::optional<SoundingRange> SoundingRange::Find(std::span<const float> levels, double decibels)
{
    float peak = 0.0f;
    for (const float level : levels)
    {
        // An infinite peak would put the threshold above every finite level.
        peak = std::isfinite(level) ? std::max(peak, level) : peak;
    }
    if (!(peak > 0.0f))
    {
        return std::nullopt;
    }
    // 60 or -60 gives a factor of 0.001: a peak of 0.5 sets 0.0005.
    const auto threshold = static_cast<float>(peak * std::pow(10.0, -std::abs(decibels) / 20.0));
    const auto isSounding = [threshold](float level) { return std::isfinite(level) && level >= threshold; };
    const auto first = std::find_if(levels.begin(), levels.end(), isSounding);
    const auto last = std::find_if(levels.rbegin(), levels.rend(), isSounding);
    // With 10 levels, a reverse search that stops at rbegin + 2 gives 10 - 2 - 1 = 7.
    return SoundingRange{static_cast<std::uint64_t>(first - levels.begin()),
                         static_cast<std::uint64_t>(levels.rend() - last - 1)};
}

std::uint64_t SoundingRange::PreRollPoints(double samplingRate)
{
    // 240 points at 48000 Hz.
    return static_cast<std::uint64_t>(std::lround(PreRollSeconds * samplingRate));
}

} // namespace Velmora::Core::DataModels
