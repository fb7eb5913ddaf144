#pragma once

#include <cstdint>

#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// The "fact" chunk: the number of frames in the data chunk, as its 4 data bytes.
class WaveStream::FactChunk : public RiffStream::Chunk
{
public:
    FactChunk(Chunk* parent, Core::Stream& stream);
    ~FactChunk() override;

    std::uint32_t GetSampleCount() const { return sampleCount; }
    // Kept in memory; the file follows when the chunk is completed.
    void SetSampleCount(std::uint32_t count) { sampleCount = count; }

protected:
    void WriteContents() override;

private:
    std::uint32_t sampleCount = 0;
};

} // namespace Orbilex::Multimedia
