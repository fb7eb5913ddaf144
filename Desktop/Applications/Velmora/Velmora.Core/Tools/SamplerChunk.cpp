#include "Tools/SamplerChunk.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{
namespace
{

using Orbilex::Core::Stream;

constexpr std::uint32_t RiffId = 0x46464952; // "RIFF"
constexpr std::uint32_t WaveId = 0x45564157; // "WAVE"
constexpr std::uint32_t SmplId = 0x6C706D73; // "smpl"
constexpr std::int64_t HeaderSize = 8;
constexpr std::int64_t FormTypeSize = 4;
// Manufacturer, product and sample period come first, then the unity note.
constexpr std::uint32_t UnityNoteOffset = 12;
constexpr std::uint32_t FieldSize = 4;

std::optional<std::uint32_t> ReadWord(Stream& stream, std::int64_t position)
{
    stream.Seek(position, Stream::Origin::Begin);
    std::array<unsigned char, FieldSize> bytes{};
    if (stream.Read(bytes.size(), bytes.data()) != bytes.size())
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct ChunkHeader
{
    std::uint32_t id;
    std::uint32_t size;
};

std::optional<ChunkHeader> ReadHeader(Stream& stream, std::int64_t position)
{
    const auto id = ReadWord(stream, position);
    const auto size = id ? ReadWord(stream, position + FieldSize) : std::nullopt;
    if (!size)
    {
        return std::nullopt;
    }
    return ChunkHeader{*id, *size};
}

std::optional<int> ReadNote(Stream& stream, std::int64_t dataPosition, std::uint32_t chunkSize)
{
    if (chunkSize < UnityNoteOffset + FieldSize)
    {
        return std::nullopt;
    }
    const auto note = ReadWord(stream, dataPosition + UnityNoteOffset);
    if (!note || *note > static_cast<std::uint32_t>(NoteName::HighestKey))
    {
        return std::nullopt;
    }
    return static_cast<int>(*note);
}

std::optional<int> FindUnityNote(Stream& stream)
{
    const auto riff = ReadHeader(stream, 0);
    if (!riff || riff->id != RiffId || ReadWord(stream, HeaderSize) != WaveId)
    {
        return std::nullopt;
    }
    const std::int64_t riffEnd = std::min<std::int64_t>(HeaderSize + riff->size, stream.GetSize());
    // Every step moves on by at least one header, so the walk ends within the bytes present.
    for (std::int64_t position = HeaderSize + FormTypeSize; position <= riffEnd - HeaderSize;)
    {
        const auto header = ReadHeader(stream, position);
        if (!header)
        {
            break;
        }
        if (header->id == SmplId)
        {
            return ReadNote(stream, position + HeaderSize, header->size);
        }
        position += HeaderSize + header->size + (header->size & 1u);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> SamplerChunk::ReadUnityNote(Stream& stream)
{
    const std::int64_t start = stream.GetPosition();
    const auto note = FindUnityNote(stream);
    stream.Seek(start, Stream::Origin::Begin);
    return note;
}

} // namespace Velmora::Core::Tools
