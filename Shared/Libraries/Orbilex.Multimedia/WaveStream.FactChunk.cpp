/*
 * Ties the sample count to the data of a fact chunk: the constructor hands the field to
 * InitializeContents, and WriteContents rewrites it.
 */
#include "Orbilex/Multimedia/WaveStream.FactChunk.h"

namespace Orbilex::Multimedia
{

WaveStream::FactChunk::FactChunk(Chunk* parent, Core::Stream& stream)
    : Chunk(parent, stream, MakeFourCC("fact"))
{
    InitializeContents(&sampleCount, sizeof(sampleCount), sizeof(sampleCount));
}

WaveStream::FactChunk::~FactChunk()
{
    // Called here because this class's members and overrides are gone once the base destructor
    // runs.
    CompleteQuietly();
}

void WaveStream::FactChunk::WriteContents()
{
    RewriteData(sizeof(sampleCount), &sampleCount);
}

} // namespace Orbilex::Multimedia
