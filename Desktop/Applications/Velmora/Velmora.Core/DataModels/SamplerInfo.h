#pragma once

#include <cstdint>
#include <optional>

#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{

// What a WAVE file's "smpl" and "inst" chunks say about how it is meant to be played: its first loop,
// its unity note, how far it is out of tune, and the gain and ranges a sampler would give it.
class SamplerInfo
{
public:
    using LoopType = Orbilex::Multimedia::WaveStream::SamplerChunk::LoopType;

    // Frame numbers; the end is the last frame of the loop.
    struct Loop
    {
        std::uint64_t start;
        std::uint64_t end;
        LoopType type;
    };

    struct Instrument
    {
        int unityNote;
        int fineTuneCents;
        int gainDecibels;
        int lowKey;
        int highKey;
        int lowVelocity;
        int highVelocity;
    };

    SamplerInfo() = default;
    // The chunks of a WAVE stream attached for reading, against the frames it holds.
    explicit SamplerInfo(const Orbilex::Multimedia::WaveStream& wave);

    // The file's first loop when it lies within the frames and does not end before it starts.
    const std::optional<Loop>& GetLoop() const { return loop; }
    // A first loop that the file has but that cannot be used, for the plan to name.
    const std::optional<Loop>& GetUnusableLoop() const { return unusableLoop; }
    // The "smpl" chunk's unity note, from 0 to 127.
    std::optional<int> GetSamplerUnityNote() const { return samplerUnityNote; }
    // A complete "inst" chunk whose keys lie from 0 to 127.
    const std::optional<Instrument>& GetInstrument() const { return instrument; }
    // The unity note of the "inst" chunk, or else of the "smpl" chunk.
    std::optional<int> GetUnityNote() const;
    // The cents by which the recording is to be shifted to sound at its unity note: the "inst" chunk's
    // fine tune or, without one, the "smpl" chunk's pitch fraction downwards (the recording sounds that far
    // above the note).
    double GetTuneCents() const;

private:
    std::optional<Loop> loop;
    std::optional<Loop> unusableLoop;
    std::optional<int> samplerUnityNote;
    double samplerPitchFractionCents = 0.0;
    std::optional<Instrument> instrument;
};

} // namespace Velmora::Core::DataModels
