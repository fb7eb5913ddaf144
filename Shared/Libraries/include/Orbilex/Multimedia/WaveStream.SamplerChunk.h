#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// The "smpl" chunk, in which samplers and editors say which MIDI key plays the recording at its own pitch
// and where it loops: a 36-byte header and a 24-byte record per loop, of which only the first is kept.
class WaveStream::SamplerChunk : public RiffStream::Chunk
{
public:
    struct Header
    {
        std::uint32_t manufacturer = 0;
        std::uint32_t product = 0;
        // Nanoseconds per frame.
        std::uint32_t samplePeriod = 0;
        std::uint32_t unityNote = 60;
        // How far above the unity note the recording sounds, in units of 2^-32 semitone.
        std::uint32_t pitchFraction = 0;
        std::uint32_t smpteFormat = 0;
        std::uint32_t smpteOffset = 0;
        std::uint32_t loopCount = 0;
        std::uint32_t samplerDataSize = 0;
    };

    enum class LoopType : std::uint32_t
    {
        Forward = 0,
        Alternating = 1,
        Backward = 2,
    };

    // Start and end are frame numbers; the end is the last frame played in the loop.
    struct Loop
    {
        std::uint32_t cuePointId = 0;
        LoopType type = LoopType::Forward;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t fraction = 0;
        // 0 loops for ever.
        std::uint32_t playCount = 0;
    };

    static constexpr std::uint64_t HeaderSize = 36;
    static constexpr std::uint64_t LoopSize = 24;

    // A new chunk writes its header and, with hasLoop, one loop record (the header then counts one loop);
    // an existing one reads its header and its first loop as far as the chunk holds them.
    SamplerChunk(Chunk* parent, Core::Stream& stream, bool hasLoop = false);
    ~SamplerChunk() override;

    const Header& GetHeader() const { return contents.header; }
    void SetHeader(const Header& header) { contents.header = header; }
    // The first loop when the header counts one and the chunk holds its whole record.
    std::optional<Loop> GetFirstLoop() const;
    // Kept in memory; the file follows when the chunk is completed, and only a chunk that holds a loop
    // record takes it.
    void SetFirstLoop(const Loop& loop) { contents.firstLoop = loop; }
    // Whether the chunk holds the whole header; a shorter one keeps the defaults for the rest.
    bool HasHeader() const { return bytesPresent >= HeaderSize; }

protected:
    void WriteContents() override;

private:
    struct Contents
    {
        Header header;
        Loop firstLoop;
    };
    static_assert(sizeof(Contents) == HeaderSize + LoopSize);

    Contents contents;
    std::uint64_t bytesPresent = 0;
};

} // namespace Orbilex::Multimedia
