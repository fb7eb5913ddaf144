/*
 * Walks the chunk headers of a RIFF stream by position. Each read goes through ReadWord, which
 * seeks first, so the methods do not depend on where the stream stands, but they leave it moved.
 */
#include "Tools/RiffChunkFinder.h"

#include <algorithm>
#include <array>

namespace Velmora::Core::Tools
{
namespace
{

using Orbilex::Core::Stream;

constexpr std::uint32_t RiffId = 0x46464952; // "RIFF"
constexpr std::uint32_t WaveId = 0x45564157; // "WAVE"
constexpr std::int64_t HeaderSize = 8;
constexpr std::int64_t FormTypeSize = 4;
constexpr std::int64_t FieldSize = 4;

} // namespace

std::optional<std::uint32_t> RiffChunkFinder::ReadWord(Stream& stream, std::int64_t position,
                                                       std::size_t size)
{
    stream.Seek(position, Stream::Origin::Begin);
    std::array<unsigned char, 4> bytes{};
    // The array starts as zeros, so a 2-byte word has an empty upper half; larger sizes are cut to
    // 4.
    size = std::min(size, bytes.size());
    if (stream.Read(size, bytes.data()) != size)
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool RiffChunkFinder::IsWave(Stream& stream)
{
    // An empty optional equals no value, so a stream too short for the header is no WAVE stream.
    return ReadWord(stream, 0) == RiffId && ReadWord(stream, HeaderSize) == WaveId;
}

std::optional<RiffChunkFinder::Chunk> RiffChunkFinder::Find(Stream& stream, std::uint32_t id)
{
    const auto riffSize = ReadWord(stream, FieldSize);
    if (!IsWave(stream) || !riffSize)
    {
        return std::nullopt;
    }
    // The size field does not count the 8 bytes of its own header, so they are added.
    const std::int64_t riffEnd = std::min<std::int64_t>(HeaderSize + *riffSize, stream.GetSize());
    // Every step moves on by at least one header, so the walk ends within the bytes present.
    for (std::int64_t position = HeaderSize + FormTypeSize; position <= riffEnd - HeaderSize;)
    {
        const auto chunkId = ReadWord(stream, position);
        const auto size = chunkId ? ReadWord(stream, position + FieldSize) : std::nullopt;
        if (!size)
        {
            break;
        }
        if (*chunkId == id)
        {
            return Chunk{position + HeaderSize, *size};
        }
        // A chunk at 12 with 5 bytes of data takes 8 + 5 + 1 pad byte, so the next header is at
        // 26. The 64-bit position keeps large sizes from wrapping.
        position += HeaderSize + *size + (*size & 1u);
    }
    return std::nullopt;
}

} // namespace Velmora::Core::Tools
