#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Core/Stream.h"

namespace Velmora::Core::Tools
{

// Finds a chunk at the top level of a RIFF "WAVE" stream without the WAVE reader, so that what it refuses
// can still be looked at: the walk starts at the stream's beginning, skips each chunk with its pad byte
// after an odd size, and stops at the end of the RIFF chunk or of the stream, whichever comes first.
class RiffChunkFinder
{
public:
    struct Chunk
    {
        std::int64_t dataPosition;
        std::uint32_t size;
    };

    RiffChunkFinder() = delete;

    // Whether the stream begins with a RIFF header of form type "WAVE".
    static bool IsWave(Orbilex::Core::Stream& stream);
    // The first chunk of the id ("smpl" as 0x6C706D73); none when the stream is no RIFF "WAVE" stream or
    // holds no such chunk.
    static std::optional<Chunk> Find(Orbilex::Core::Stream& stream, std::uint32_t id);
    // A little-endian word of the given size (2 or 4 bytes) at the position; none past the stream's end.
    static std::optional<std::uint32_t> ReadWord(Orbilex::Core::Stream& stream, std::int64_t position,
                                                 std::size_t size = 4);
};

} // namespace Velmora::Core::Tools
