#pragma once

#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// The "data" chunk: interleaved frames in the layout of the audio sample types.
class WaveStream::DataChunk : public RiffStream::Chunk
{
public:
    DataChunk(Chunk* parent, Core::Stream& stream) : Chunk(parent, stream, MakeFourCC("data")) {}
};

} // namespace Orbilex::Multimedia
