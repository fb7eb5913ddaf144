#pragma once

#include <cstdint>

#include "Orbilex/Multimedia/RiffStream.Chunk.h"

namespace Orbilex::Multimedia
{

// The root chunk "RIFF"; its data begins with the four-character form type.
class RiffStream::RiffChunk : public RiffStream::Chunk
{
public:
    static constexpr std::int64_t FormTypeSize = 4;

    // Writes the form type on a new root; on an existing one reads it and raises E_FAIL when it
    // differs, when it is cut short, or when the root's size cannot hold it.
    RiffChunk(Core::Stream& stream, std::uint32_t formType);

    std::int64_t GetOwnSize() const override;
    std::uint32_t GetFormType() const { return formType; }

private:
    std::uint32_t formType = 0;
};

} // namespace Orbilex::Multimedia
