#pragma once

#include <cstdint>
#include <type_traits>

#include "Orbilex/Audio/AudioSampleInfo.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/ThrowHelpers.h"

// How frames are stored in a WAVE file's data, for the stream that reads and writes files in place and the
// writer that goes front to back.
namespace Orbilex::Multimedia::WaveStorage
{

using Audio::AudioSampleInfo;
using Audio::AudioSampleType;
using Audio::StereoSample;

// Calls visit with the std::type_identity of the storage type of one frame of the sample type.
template <class Visitor> inline decltype(auto) VisitStorageType(AudioSampleType sampleType, Visitor&& visit)
{
    switch (sampleType)
    {
    case AudioSampleType::Monaural8Bit:
        return visit(std::type_identity<std::uint8_t>{});
    case AudioSampleType::Monaural16Bit:
        return visit(std::type_identity<std::int16_t>{});
    case AudioSampleType::Monaural24Bit:
        return visit(std::type_identity<Audio::Monaural24BitSample>{});
    case AudioSampleType::Monaural32Bit:
        return visit(std::type_identity<std::int32_t>{});
    case AudioSampleType::MonauralFloat:
        return visit(std::type_identity<float>{});
    case AudioSampleType::Stereo8Bit:
        return visit(std::type_identity<StereoSample<std::uint8_t>>{});
    case AudioSampleType::Stereo16Bit:
        return visit(std::type_identity<StereoSample<std::int16_t>>{});
    case AudioSampleType::Stereo24Bit:
        return visit(std::type_identity<StereoSample<Audio::Monaural24BitSample>>{});
    case AudioSampleType::Stereo32Bit:
        return visit(std::type_identity<StereoSample<std::int32_t>>{});
    case AudioSampleType::StereoFloat:
        return visit(std::type_identity<StereoSample<float>>{});
    default:
        _ThrowException();
    }
}

template <class Storage> inline Storage ToStorage(const float& sample)
{
    return AudioSampleInfo<Storage>::template Convert<float>(sample);
}

// Stereo frames go channel by channel into a stereo format and are mixed down for a mono one.
template <class Storage> inline Storage ToStorage(const StereoSample<float>& frame)
{
    if constexpr (Audio::IsStereoSample<Storage>)
    {
        using Channel = decltype(Storage::left);
        return {ToStorage<Channel>(frame.left), ToStorage<Channel>(frame.right)};
    }
    else
    {
        return ToStorage<Storage>(AudioSampleInfo<float>::Convert<StereoSample<float>>(frame));
    }
}

} // namespace Orbilex::Multimedia::WaveStorage
