#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Velmora::Core::DataModels
{

// Compands a filtered sample value to the byte that "SAMPLE.IMG" stores, exactly as
// lround(EncodeMuLaw(300, value) × 127) does, without a logarithm per point.
//
// Non-negative floats are ordered like their bit patterns, so the high bits of the magnitude pick a cell
// of adjacent floats; each cell holds the byte at its start and at most one exact decision threshold, so
// an integer comparison with that threshold gives the byte. The byte of −v is the negated byte of v.
class MuLawEncoder
{
public:
    static constexpr int ThresholdCount = 127;

    // Binds to the shared tables, which the first encoder in the process builds.
    MuLawEncoder();

    // NaN encodes as 0; values beyond ±1, infinities included, as ±127.
    std::int8_t Encode(float value) const noexcept
    {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        const std::uint32_t magnitude = bits & MagnitudeMask;
        // NaN takes the pattern of 0, everything beyond 1 that of 1.
        const std::uint32_t clamped = magnitude > InfinityBits ? 0u : std::min(magnitude, OneBits);
        const std::uint32_t cell = clamped >> CellShift;
        const std::uint32_t code = cellBytes[cell] + (clamped >= cellThresholds[cell] ? 1u : 0u);
        const std::uint32_t negative = 0u - (bits >> SignShift);
        return static_cast<std::int8_t>((code ^ negative) - negative);
    }

    // The straightforward evaluation with one logarithm, under the same treatment of NaN and of values
    // beyond ±1.
    static std::int8_t EncodeReference(float value);

    // Entry k − 1 is the smallest float that encodes to byte k, for k from 1 to 127.
    static std::span<const float, ThresholdCount> GetThresholds();

private:
    static constexpr std::uint32_t MagnitudeMask = 0x7FFFFFFFu;
    static constexpr std::uint32_t InfinityBits = 0x7F800000u;
    static constexpr std::uint32_t OneBits = 0x3F800000u;
    static constexpr int SignShift = 31;
    static constexpr int CellShift = 18;
    static constexpr std::size_t CellCount = (OneBits >> CellShift) + 1u;

    struct Tables;
    static const Tables& GetTables();

    // Per cell: the byte at its start, and the pattern of its threshold (all ones when it holds none).
    // Two arrays keep both within the first-level cache.
    std::span<const std::uint8_t, CellCount> cellBytes;
    std::span<const std::uint32_t, CellCount> cellThresholds;
};

} // namespace Velmora::Core::DataModels
