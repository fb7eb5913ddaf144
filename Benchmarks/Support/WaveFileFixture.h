#pragma once

#include "Orbilex/Core/tstring.h"

namespace Velmora::Benchmarks
{

// The WAVE files that the import benchmarks read: stereo, 24-bit, two tones a fifth apart, one in each
// channel.
class WaveFileFixture
{
public:
    static constexpr int SamplingRate = 44100;

    WaveFileFixture() = delete;

    static void WriteTwoTones(const stdext::tstring& path, int seconds, int samplingRate = SamplingRate);
};

} // namespace Velmora::Benchmarks
