#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteBuilder.h"

namespace Orbilex::Multimedia::Testing
{

// Byte-built pieces of WAVE files for the tests that read them.

constexpr std::uint16_t TagPcm = 1;
constexpr std::uint16_t TagIeeeFloat = 3;
constexpr std::uint16_t TagExtensible = 0xFFFE;

// The sub-format identifiers in file order; the first byte is the plain tag they stand for.
inline std::vector<std::uint8_t> SubFormat(std::uint8_t tag)
{
    return {tag, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
}

// The 16 fields every format chunk begins with.
inline std::vector<std::uint8_t> Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                        std::uint16_t blockAlign, std::uint16_t bits)
{
    return ByteBuilder()
        .U16(tag)
        .U16(channels)
        .U32(rate)
        .U32(rate * blockAlign)
        .U16(blockAlign)
        .U16(bits)
        .Get();
}

inline std::vector<std::uint8_t> PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    return Format(TagPcm, channels, rate, static_cast<std::uint16_t>(channels * bits / 8), bits);
}

// The whole 40-byte extensible record.
inline std::vector<std::uint8_t> ExtensibleFormat(std::uint16_t channels, std::uint32_t rate,
                                                  std::uint16_t bits, std::uint8_t subFormatTag)
{
    return ByteBuilder()
        .Bytes(Format(TagExtensible, channels, rate, static_cast<std::uint16_t>(channels * bits / 8), bits))
        .U16(22)
        .U16(bits)
        .U32(channels == 1 ? 4 : 3)
        .Bytes(SubFormat(subFormatTag))
        .Get();
}

// A chunk with its declared size (the payload's own unless given) and no pad byte.
inline std::vector<std::uint8_t> ChunkOf(std::string_view id, const std::vector<std::uint8_t>& payload)
{
    return ByteBuilder().Header(id, static_cast<std::uint32_t>(payload.size())).Bytes(payload).Get();
}

inline std::vector<std::uint8_t> ChunkOf(std::string_view id, std::uint32_t declaredSize,
                                         const std::vector<std::uint8_t>& payload)
{
    return ByteBuilder().Header(id, declaredSize).Bytes(payload).Get();
}

// A RIFF "WAVE" chunk around the given chunks, its size counting them all.
inline std::vector<std::uint8_t> WaveFile(const std::vector<std::vector<std::uint8_t>>& chunks)
{
    ByteBuilder body;
    body.Text("WAVE");
    for (const std::vector<std::uint8_t>& chunk : chunks)
    {
        body.Bytes(chunk);
    }
    return ByteBuilder().Header("RIFF", static_cast<std::uint32_t>(body.Size())).Bytes(body.Get()).Get();
}

} // namespace Orbilex::Multimedia::Testing
