#pragma once

#include <cstdint>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Multimedia
{

// The sample formats that a WAVE file is written in for other programs: 16-bit and 24-bit integers, which
// every sound tool reads, and 32-bit float, which keeps every value and any level above full scale.
enum class WaveBitDepth
{
    Integer16,
    Integer24,
    Float32,
};

// The sample type of a file of the depth with one or two channels; E_FAIL for another count.
inline Audio::AudioSampleType SampleTypeOf(WaveBitDepth depth, std::uint32_t channelCount)
{
    _ThrowIfFalse(channelCount == 1 || channelCount == 2);
    const bool isStereo = channelCount == 2;
    switch (depth)
    {
    case WaveBitDepth::Integer16:
        return isStereo ? Audio::AudioSampleType::Stereo16Bit : Audio::AudioSampleType::Monaural16Bit;
    case WaveBitDepth::Integer24:
        return isStereo ? Audio::AudioSampleType::Stereo24Bit : Audio::AudioSampleType::Monaural24Bit;
    case WaveBitDepth::Float32:
        break;
    }
    return isStereo ? Audio::AudioSampleType::StereoFloat : Audio::AudioSampleType::MonauralFloat;
}

} // namespace Orbilex::Multimedia
