/*
 * Ties a sampler header and at most one loop to a smpl chunk; bytesPresent later tells whether the
 * loop was there.
 */
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"

namespace Orbilex::Multimedia
{

WaveStream::SamplerChunk::SamplerChunk(Chunk* parent, Core::Stream& stream, bool hasLoop)
    : Chunk(parent, stream, MakeFourCC("smpl"))
{
    contents.header.loopCount = hasLoop ? 1 : 0;
    bytesPresent = InitializeContents(&contents, hasLoop ? sizeof(contents) : HeaderSize, sizeof(contents));
}

WaveStream::SamplerChunk::~SamplerChunk()
{
    CompleteQuietly();
}

std::optional<WaveStream::SamplerChunk::Loop> WaveStream::SamplerChunk::GetFirstLoop() const
{
    // A count above zero does not prove that the loop record is there: the chunk may end after its
    // header.
    if (contents.header.loopCount == 0 || bytesPresent < sizeof(contents))
    {
        return std::nullopt;
    }
    return contents.firstLoop;
}

void WaveStream::SamplerChunk::WriteContents()
{
    RewriteData(sizeof(contents), &contents);
}

} // namespace Orbilex::Multimedia
