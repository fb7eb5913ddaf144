#pragma once

#include <cstdint>

#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// The "inst" chunk: how a sampler should play the recording, as its 7 data bytes.
class WaveStream::InstrumentChunk : public RiffStream::Chunk
{
public:
    struct Fields
    {
        // The MIDI key that plays the recording at its own pitch.
        std::uint8_t unshiftedNote = 60;
        // Cents to shift the recording by to sound at that key, -50 to 50.
        std::int8_t fineTune = 0;
        // Decibels, -64 to 64.
        std::int8_t gain = 0;
        std::uint8_t lowNote = 0;
        std::uint8_t highNote = 127;
        std::uint8_t lowVelocity = 1;
        std::uint8_t highVelocity = 127;
    };
    static_assert(sizeof(Fields) == 7);

    InstrumentChunk(Chunk* parent, Core::Stream& stream);
    ~InstrumentChunk() override;

    const Fields& GetFields() const { return fields; }
    // Kept in memory; the file follows when the chunk is completed.
    void SetFields(const Fields& newFields) { fields = newFields; }
    // Whether the chunk holds all 7 bytes; a shorter one keeps the defaults for the rest.
    bool IsComplete() const { return bytesPresent >= sizeof(Fields); }

protected:
    void WriteContents() override;

private:
    Fields fields;
    std::uint64_t bytesPresent = 0;
};

} // namespace Orbilex::Multimedia
