#pragma once

#include <optional>

#include "Orbilex/Core/Stream.h"

namespace Velmora::Core::Tools
{

// The sampler chunk ("smpl") of a WAVE file, which other tools use to say which MIDI key plays the
// recording at its own pitch.
class SamplerChunk
{
public:
    SamplerChunk() = delete;

    // The MIDI unity note of the first "smpl" chunk at the top level of a RIFF "WAVE" stream, when it
    // lies from 0 to 127. The walk starts at the stream's beginning, skips each chunk with its pad byte
    // after an odd size, stops at the end of the RIFF chunk or of the stream, whichever comes first, and
    // reads only the note's own four bytes, never past its chunk. None for anything else: another
    // container, no such chunk, one too short to hold the note. The stream is left where it stood.
    static std::optional<int> ReadUnityNote(Orbilex::Core::Stream& stream);
};

} // namespace Velmora::Core::Tools
