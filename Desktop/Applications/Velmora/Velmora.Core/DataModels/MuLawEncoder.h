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
// of adjacent floats; each cell holds the byte at its start and at most one exact decision threshold. The
// cell's entry is (byte << CellShift) + (cell size − threshold's offset in the cell) − the cell's start,
// modulo 2^32, so adding the magnitude leaves the byte above CellShift, carried up by one exactly when the
// magnitude reaches the threshold: an add and a shift, in a form that vector code can gather. The byte of
// −v is the negated byte of v.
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
        const std::uint32_t code = EncodeMagnitude(clamped);
        const std::uint32_t negative = 0u - (bits >> SignShift);
        return static_cast<std::int8_t>((code ^ negative) - negative);
    }

    // The straightforward evaluation with one logarithm, under the same treatment of NaN and of values
    // beyond ±1.
    static std::int8_t EncodeReference(float value);

    // Entry k − 1 is the smallest float that encodes to byte k, for k from 1 to 127.
    static std::span<const float, ThresholdCount> GetThresholds();

    static constexpr std::uint32_t MagnitudeMask = 0x7FFFFFFFu;
    static constexpr std::uint32_t OneBits = 0x3F800000u;
    static constexpr int CellShift = 18;
    static constexpr std::size_t CellCount = (OneBits >> CellShift) + 1u;

    // The byte of a magnitude pattern in [0, OneBits].
    std::uint32_t EncodeMagnitude(std::uint32_t magnitude) const noexcept
    {
        return (cells[magnitude >> CellShift] + magnitude) >> CellShift;
    }

    // The cell entries, for code that does the same lookup on several values at once.
    const std::uint32_t* GetCells() const noexcept { return cells.data(); }

private:
    static constexpr std::uint32_t InfinityBits = 0x7F800000u;
    static constexpr int SignShift = 31;

    struct Tables;
    static const Tables& GetTables();

    // 16 KiB: within the first-level cache.
    std::span<const std::uint32_t, CellCount> cells;
};

} // namespace Velmora::Core::DataModels
