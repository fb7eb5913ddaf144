#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/Stream.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// A WAVE file written front to back for a frame count known before the first frame. The headers carry their
// final sizes, so nothing is written twice and the stream may be a pipe or a terminal, which cannot go
// back. The layout is that of a new WaveStream: a format, a fact and a data chunk, then a "smpl" chunk
// when one is given (after a pad byte when the data is of odd size).
class WaveWriter
{
public:
    struct Sampler
    {
        WaveStream::SamplerChunk::Header header;
        std::optional<WaveStream::SamplerChunk::Loop> loop;
    };

    // Writes the headers. The refusals of FormatChunk::Describe, and E_FAIL when the frames would not fit
    // the chunk sizes' 32 bits.
    WaveWriter(Core::Stream& stream, std::int32_t samplingRate, Audio::AudioSampleType sampleType,
               std::uint64_t frameCount, std::optional<Sampler> sampler = std::nullopt);
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    // Appends frames in the file's format, as WaveStream::Write converts them; E_FAIL past the frame count.
    template <WaveFrame T> void Write(std::uint64_t count, const T* frames);
    // After the last frame: the pad byte and the sampler chunk. E_FAIL when fewer frames came than announced.
    void Finish();

private:
    Core::Stream& stream;
    Audio::AudioSampleType sampleType;
    std::uint64_t frameCount;
    std::uint64_t dataSize;
    std::uint64_t writtenCount = 0;
    std::optional<Sampler> sampler;
};

} // namespace Orbilex::Multimedia
