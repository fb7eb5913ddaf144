#pragma once

#include "Orbilex/Multimedia/RiffStream.Chunk.h"

namespace Orbilex::Multimedia
{

// A top-level "INFO" chunk; its data is kept as it is.
class RiffStream::InfoChunk : public RiffStream::Chunk
{
public:
    InfoChunk(Chunk* parent, Core::Stream& stream) : Chunk(parent, stream, MakeFourCC("INFO")) {}
};

} // namespace Orbilex::Multimedia
