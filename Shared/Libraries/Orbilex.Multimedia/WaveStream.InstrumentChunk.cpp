/*
 * Ties the instrument fields to the data of an inst chunk, and keeps the byte count that
 * InitializeContents returns when it sets them up.
 */
#include "Orbilex/Multimedia/WaveStream.InstrumentChunk.h"

namespace Orbilex::Multimedia
{

WaveStream::InstrumentChunk::InstrumentChunk(Chunk* parent, Core::Stream& stream)
    : Chunk(parent, stream, MakeFourCC("inst"))
{
    bytesPresent = InitializeContents(&fields, sizeof(fields), sizeof(fields));
}

WaveStream::InstrumentChunk::~InstrumentChunk()
{
    CompleteQuietly();
}

void WaveStream::InstrumentChunk::WriteContents()
{
    RewriteData(sizeof(fields), &fields);
}

} // namespace Orbilex::Multimedia
