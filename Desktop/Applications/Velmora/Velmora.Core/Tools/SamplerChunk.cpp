/*
 * Reads the unity note through RiffChunkFinder, which moves the stream; ReadUnityNote therefore
 * wraps the search and puts the position back.
 */
#include "Tools/SamplerChunk.h"

#include <cstdint>

#include "Tools/NoteName.h"
#include "Tools/RiffChunkFinder.h"

namespace Velmora::Core::Tools
{
namespace
{

using Orbilex::Core::Stream;

constexpr std::uint32_t SmplId = 0x6C706D73; // "smpl"
// Manufacturer, product and sample period come first, then the unity note.
constexpr std::uint32_t UnityNoteOffset = 12;
constexpr std::uint32_t FieldSize = 4;

std::optional<int> FindUnityNote(Stream& stream)
{
    const auto chunk = RiffChunkFinder::Find(stream, SmplId);
    // The note takes bytes 12 to 15 of the data, so a chunk under 16 bytes would give bytes that
    // belong to what follows it.
    if (!chunk || chunk->size < UnityNoteOffset + FieldSize)
    {
        return std::nullopt;
    }
    const auto note = RiffChunkFinder::ReadWord(stream, chunk->dataPosition + UnityNoteOffset);
    if (!note || *note > static_cast<std::uint32_t>(NoteName::HighestKey))
    {
        return std::nullopt;
    }
    return static_cast<int>(*note);
}

} // namespace

std::optional<int> SamplerChunk::ReadUnityNote(Stream& stream)
{
    const std::int64_t start = stream.GetPosition();
    const auto note = FindUnityNote(stream);
    // Reached whether or not a note was found.
    stream.Seek(start, Stream::Origin::Begin);
    return note;
}

} // namespace Velmora::Core::Tools
