#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Velmora::Core::DataModels
{

// The stretch of a sound between its first and last points that are not silence, for trimming.
struct SoundingRange
{
    // Points are sounding when they reach this many decibels below the loudest; the sign does not matter.
    static constexpr double DefaultDecibels = 60.0;

    std::uint64_t first;
    std::uint64_t last;

    // Of each point's absolute level (values that are no number count as silence); none when every
    // point is silent.
    static std::optional<SoundingRange> Find(std::span<const float> levels, double decibels);
    // The points before a first sounding point that a trim keeps, so that an attack is not cut: 5 ms.
    static std::uint64_t PreRollPoints(double samplingRate);
};

} // namespace Velmora::Core::DataModels
