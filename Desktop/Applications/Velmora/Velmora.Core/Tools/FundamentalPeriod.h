#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Velmora::Core::Tools
{

// The period of a sound's fundamental, in points and fractions of a point, from its autocorrelation: the
// shortest lag at which the sound nearly repeats, measured again over as many periods as the stretch holds so
// that a loop of many periods still ends within a point of a whole number of them.
class FundamentalPeriod
{
public:
    // The lowest and highest fundamentals looked for.
    static constexpr double LowestHertz = 25.0;
    static constexpr double HighestHertz = 5000.0;
    // The least normalised correlation at the period for the sound to count as having a fundamental.
    static constexpr double MinimumCorrelation = 0.8;

    // Over the points first to last (inclusive) of the channels, the sides of one sound; none for noise, a
    // chord of unrelated tones or a stretch too short to hold three periods.
    static std::optional<double> Find(std::span<const std::vector<float>> channels, std::size_t first,
                                      std::size_t last, double samplingRate);
};

} // namespace Velmora::Core::Tools
