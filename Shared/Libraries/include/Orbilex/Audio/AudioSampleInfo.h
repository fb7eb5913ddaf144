#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "Orbilex/Audio/Monaural24BitSample.h"
#include "Orbilex/Audio/StereoSample.h"

namespace Orbilex::Audio
{

// AudioSampleInfo<T>::Convert<U>(source) turns one sample or frame of type U into type T. Only the
// pairs specialised below exist; asking for any other pair is a compile error. Float is full-scale
// at +-1.0 and each integer format is scaled by a power of two, so these are exact except for the
// rounding of float to integer.
template <class T> class AudioSampleInfo;

namespace Detail
{
// Clamps to [minimum, maximum]; a NaN, which compares false with everything, gives the minimum.
inline double Clamp(double value, double minimum, double maximum)
{
    if (!(value >= minimum))
    {
        return minimum;
    }
    return value > maximum ? maximum : value;
}

// The narrow formats round first (half away from zero) and clamp the integer afterwards.
template <class Integer> Integer RoundThenClamp(float scaled, double minimum, double maximum)
{
    return static_cast<Integer>(Clamp(std::round(scaled), minimum, maximum));
}
} // namespace Detail

template <> class AudioSampleInfo<std::uint8_t>
{
public:
    template <class U> static std::uint8_t Convert(const U& source) = delete;
};

template <> class AudioSampleInfo<std::int16_t>
{
public:
    template <class U> static std::int16_t Convert(const U& source) = delete;
};

template <> class AudioSampleInfo<Monaural24BitSample>
{
public:
    template <class U> static Monaural24BitSample Convert(const U& source) = delete;
};

template <> class AudioSampleInfo<std::int32_t>
{
public:
    template <class U> static std::int32_t Convert(const U& source) = delete;
};

template <> class AudioSampleInfo<float>
{
public:
    template <class U> static float Convert(const U& source) = delete;
};

namespace Detail
{
template <class T, class U>
concept Convertible = requires(const U& source)
{
    AudioSampleInfo<T>::template Convert<U>(source);
};

template <class Channel, class U>
concept MonoToStereo = !IsStereoSample<U> && Convertible<Channel, U>;

template <class Channel, class U>
concept StereoToStereoFloat =
    std::is_same_v<Channel, float> && IsStereoSample<U> && Convertible<float, decltype(U::left)>;
} // namespace Detail

template <class Channel> class AudioSampleInfo<StereoSample<Channel>>
{
public:
    // Mono to stereo: the mono conversion of the one value, in both channels.
    template <class U>
    static StereoSample<Channel> Convert(const U& source) requires Detail::MonoToStereo<Channel, U>
    {
        const Channel value = AudioSampleInfo<Channel>::template Convert<U>(source);
        return {value, value};
    }

    // Stereo to stereo float: each channel on its own, left to left and right to right.
    template <class U>
    static StereoSample<Channel> Convert(const U& source) requires Detail::StereoToStereoFloat<Channel, U>
    {
        using SourceChannel = decltype(U::left);
        return {AudioSampleInfo<float>::template Convert<SourceChannel>(source.left),
                AudioSampleInfo<float>::template Convert<SourceChannel>(source.right)};
    }
};

// From the working format to the integer formats.

template <> inline std::uint8_t AudioSampleInfo<std::uint8_t>::Convert<float>(const float& source)
{
    return static_cast<std::uint8_t>(Detail::Clamp(std::round(source * 128.0f) + 128.0f, 0.0, 255.0));
}

template <> inline std::int16_t AudioSampleInfo<std::int16_t>::Convert<float>(const float& source)
{
    return Detail::RoundThenClamp<std::int16_t>(source * 32768.0f, -32768.0, 32767.0);
}

template <>
inline Monaural24BitSample AudioSampleInfo<Monaural24BitSample>::Convert<float>(const float& source)
{
    return Monaural24BitSample(
        Detail::RoundThenClamp<std::int32_t>(source * 8388608.0f, -8388608.0, 8388607.0));
}

// The 32-bit format clamps the double first and rounds afterwards.
template <> inline std::int32_t AudioSampleInfo<std::int32_t>::Convert<float>(const float& source)
{
    return static_cast<std::int32_t>(
        std::round(Detail::Clamp(static_cast<double>(source) * 2147483648.0, -2147483648.0, 2147483647.0)));
}

// From the integer formats to the working format.

template <> inline float AudioSampleInfo<float>::Convert<std::uint8_t>(const std::uint8_t& source)
{
    return static_cast<float>(source - 128) * 0.0078125f;
}

template <> inline float AudioSampleInfo<float>::Convert<std::int16_t>(const std::int16_t& source)
{
    return static_cast<float>(static_cast<double>(source) * 3.0517578125e-05);
}

template <>
inline float AudioSampleInfo<float>::Convert<Monaural24BitSample>(const Monaural24BitSample& source)
{
    return static_cast<float>(static_cast<std::int32_t>(source)) * 1.1920928955078125e-07f;
}

template <> inline float AudioSampleInfo<float>::Convert<std::int32_t>(const std::int32_t& source)
{
    return static_cast<float>(source) * 4.656612873077393e-10f;
}

template <> inline float AudioSampleInfo<float>::Convert<float>(const float& source)
{
    return source;
}

// Stereo to mono: the average of the two channels.

template <>
inline float
AudioSampleInfo<float>::Convert<StereoSample<std::uint8_t>>(const StereoSample<std::uint8_t>& source)
{
    return static_cast<float>(source.left + source.right - 256) * 0.00390625f;
}

template <>
inline float
AudioSampleInfo<float>::Convert<StereoSample<std::int16_t>>(const StereoSample<std::int16_t>& source)
{
    return static_cast<float>(source.left + source.right) * 1.52587890625e-05f;
}

template <>
inline float AudioSampleInfo<float>::Convert<StereoSample<Monaural24BitSample>>(
    const StereoSample<Monaural24BitSample>& source)
{
    return static_cast<float>(static_cast<std::int32_t>(source.left) +
                              static_cast<std::int32_t>(source.right)) *
           5.960464477539063e-08f;
}

template <>
inline float
AudioSampleInfo<float>::Convert<StereoSample<std::int32_t>>(const StereoSample<std::int32_t>& source)
{
    return static_cast<float>(static_cast<std::int64_t>(source.left) + source.right) *
           2.3283064365386963e-10f;
}

template <>
inline float AudioSampleInfo<float>::Convert<StereoSample<float>>(const StereoSample<float>& source)
{
    return static_cast<float>((static_cast<double>(source.left) + source.right) * 0.5);
}

} // namespace Orbilex::Audio
