#pragma once

namespace Orbilex::Audio
{

// One stereo frame; an array of it is the interleaved layout of a WAVE file or a device buffer.
template <class T> struct StereoSample
{
    T left{};
    T right{};

    friend constexpr bool operator==(const StereoSample&, const StereoSample&) = default;
};

template <class T> inline constexpr bool IsStereoSample = false;
template <class Channel> inline constexpr bool IsStereoSample<StereoSample<Channel>> = true;

} // namespace Orbilex::Audio
