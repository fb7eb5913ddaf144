#pragma once

#include <array>
#include <cstdint>

namespace Orbilex::Audio
{

// A signed 24-bit sample as the 3 little-endian bytes of a WAVE file; arrays of it pack at 3 bytes.
class Monaural24BitSample
{
public:
    constexpr Monaural24BitSample() = default;

    // Keeps bits 0 to 23 of the value; higher bits are dropped.
    constexpr explicit Monaural24BitSample(std::int32_t value)
        : bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16)}
    {
    }

    // The three bytes as a two's-complement number, its sign extended into the upper 8 bits.
    constexpr operator std::int32_t() const
    {
        const std::uint32_t unsignedValue =
            bytes[0] | (bytes[1] << 8) | (static_cast<std::uint32_t>(bytes[2]) << 16);
        return static_cast<std::int32_t>(unsignedValue ^ 0x800000u) - 0x800000;
    }

    constexpr const std::array<std::uint8_t, 3>& GetBytes() const { return bytes; }

private:
    std::array<std::uint8_t, 3> bytes{};
};

static_assert(sizeof(Monaural24BitSample) == 3 && alignof(Monaural24BitSample) == 1);

} // namespace Orbilex::Audio
