#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Audio
{

// The PCM sample formats the system reads, writes and plays. The 64-bit members exist only
// for the two queries below: nothing stores, converts, reads or writes them.
enum class AudioSampleType : std::uint32_t
{
    Monaural8Bit = 1,
    Monaural16Bit = 2,
    Monaural24Bit = 3,
    Monaural32Bit = 4,
    MonauralFloat = 5,
    Monaural64Bit = 6,
    Stereo8Bit = 7,
    Stereo16Bit = 8,
    Stereo24Bit = 9,
    Stereo32Bit = 10,
    StereoFloat = 11,
    Stereo64Bit = 12,
};

namespace Detail
{
inline std::uint32_t ValidAudioSampleTypeValue(AudioSampleType audioSampleType)
{
    const auto value = static_cast<std::uint32_t>(audioSampleType);
    if (value < static_cast<std::uint32_t>(AudioSampleType::Monaural8Bit) ||
        value > static_cast<std::uint32_t>(AudioSampleType::Stereo64Bit))
    {
        _ThrowException();
    }
    return value;
}
} // namespace Detail

// 1 for the mono members, 2 for the stereo ones; E_UNEXPECTED for any other value.
inline std::uint32_t GetAudioSampleChannelCount(AudioSampleType audioSampleType)
{
    const std::uint32_t value = Detail::ValidAudioSampleTypeValue(audioSampleType);
    return value <= static_cast<std::uint32_t>(AudioSampleType::Monaural64Bit) ? 1 : 2;
}

// Bits of one channel's sample; E_UNEXPECTED for any value outside the members.
inline std::uint32_t GetAudioSampleBitCount(AudioSampleType audioSampleType)
{
    constexpr std::uint32_t bitCounts[] = {8, 16, 24, 32, 32, 64};
    const std::uint32_t value = Detail::ValidAudioSampleTypeValue(audioSampleType);
    return bitCounts[(value - 1) % std::size(bitCounts)];
}

} // namespace Orbilex::Audio
