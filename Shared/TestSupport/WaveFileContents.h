#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"

namespace Velmora::TestSupport
{

// A WAVE file read whole, as the tests of the programs' exports check it: the rate, the channel count, the
// frames (a mono file's in the left side) and what its sampler chunk says, when it has one.
struct WaveFileContents
{
    std::int32_t rate = 0;
    std::uint32_t channelCount = 0;
    std::vector<Orbilex::Audio::StereoSample<float>> frames;
    std::optional<std::uint32_t> unityNote;
    std::optional<Orbilex::Multimedia::WaveStream::SamplerChunk::Loop> loop;

    // Raises the reader's ComException for a file that is not a WAVE file it reads.
    static WaveFileContents Read(const std::filesystem::path& path);
};

} // namespace Velmora::TestSupport
