#pragma once

#include <cstdint>
#include <type_traits>

#include "Orbilex/Core/Guid.h"

namespace Orbilex::Multimedia
{

// A stream format in the field order and sizes of the 40-byte extensible WAVE format record: the
// first 18 bytes are the basic format, the rest is the extension that extensionSize 22 announces.
struct WaveFormatExtensible
{
    static constexpr std::uint16_t FormatPcm = 1;
    static constexpr std::uint16_t FormatIeeeFloat = 3;
    static constexpr std::uint16_t FormatExtensible = 0xFFFE;
    static constexpr std::uint16_t ExtensibleExtensionSize = 22;

    static constexpr std::uint32_t SpeakerFrontCentre = 4;
    static constexpr std::uint32_t SpeakerFrontLeftAndRight = 3;

    static constexpr Core::Guid SubtypePcm{
        0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    static constexpr Core::Guid SubtypeIeeeFloat{
        0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

    // Integer samples in the basic form (no extension).
    static constexpr WaveFormatExtensible Pcm(std::uint16_t channelCount, std::uint32_t samplesPerSecond,
                                              std::uint16_t bitsPerSample)
    {
        const auto blockAlign = static_cast<std::uint16_t>(bitsPerSample * channelCount / 8);
        return {FormatPcm,
                channelCount,
                samplesPerSecond,
                blockAlign * samplesPerSecond,
                blockAlign,
                bitsPerSample,
                0,
                0,
                0,
                {}};
    }

    // Floating-point samples in the extensible form, centre for one channel and front left and
    // right for two, as audio engines mix.
    static constexpr WaveFormatExtensible
    IeeeFloat(std::uint16_t channelCount, std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample)
    {
        WaveFormatExtensible format = Pcm(channelCount, samplesPerSecond, bitsPerSample);
        format.formatTag = FormatExtensible;
        format.extensionSize = ExtensibleExtensionSize;
        format.validBitsPerSample = bitsPerSample;
        format.channelMask = channelCount == 1   ? SpeakerFrontCentre
                             : channelCount == 2 ? SpeakerFrontLeftAndRight
                                                 : 0;
        format.subFormat = SubtypeIeeeFloat;
        return format;
    }

    std::uint16_t formatTag = 0;
    std::uint16_t channelCount = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extensionSize = 0;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    Core::Guid subFormat{};

    // Integer samples: the PCM tag, or the extensible tag with the PCM sub-format.
    constexpr bool IsPcm() const
    {
        return formatTag == FormatPcm || (formatTag == FormatExtensible && subFormat == SubtypePcm);
    }

    // Floating-point samples: the float tag, or the extensible tag with the float sub-format.
    constexpr bool IsIeeeFloat() const
    {
        return formatTag == FormatIeeeFloat ||
               (formatTag == FormatExtensible && subFormat == SubtypeIeeeFloat);
    }

    friend constexpr bool operator==(const WaveFormatExtensible&, const WaveFormatExtensible&) = default;
};

static_assert(sizeof(WaveFormatExtensible) == 40 && std::is_trivially_copyable_v<WaveFormatExtensible>);

} // namespace Orbilex::Multimedia
