/*
 * Turns a wave stream's sampler and instrument chunks into optional values, filled once in the
 * constructor. The two chunks are read independently, so either may be missing or refused without
 * losing the other. The getters then choose between them, with the instrument chunk taking
 * precedence.
 */
#include "DataModels/SamplerInfo.h"

#include "Orbilex/Multimedia/WaveStream.InstrumentChunk.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Multimedia::WaveStream;

constexpr std::uint32_t HighestKey = 127;
// The pitch fraction counts 2^32 parts of a semitone of 100 cents.
constexpr double CentsPerFractionUnit = 100.0 / 4294967296.0;

std::optional<int> KeyOf(std::uint32_t value)
{
    return value <= HighestKey ? std::optional(static_cast<int>(value)) : std::nullopt;
}

std::optional<SamplerInfo::Instrument> ReadInstrument(const WaveStream::InstrumentChunk* chunk)
{
    if (chunk == nullptr || !chunk->IsComplete())
    {
        return std::nullopt;
    }
    const auto& fields = chunk->GetFields();
    // One key above 127 refuses the whole chunk, so the unity note and tuning then come from the
    // sampler chunk.
    if (fields.unshiftedNote > HighestKey || fields.lowNote > HighestKey || fields.highNote > HighestKey)
    {
        return std::nullopt;
    }
    return SamplerInfo::Instrument{fields.unshiftedNote, fields.fineTune, fields.gain,
                                   fields.lowNote,       fields.highNote, fields.lowVelocity,
                                   fields.highVelocity};
}

} // namespace

SamplerInfo::SamplerInfo(const WaveStream& wave) : instrument(ReadInstrument(wave.GetInstrumentChunk()))
{
    const WaveStream::SamplerChunk* chunk = wave.GetSamplerChunk();
    if (chunk == nullptr || !chunk->HasHeader())
    {
        return;
    }
    samplerUnityNote = KeyOf(chunk->GetHeader().unityNote);
    // A fraction of 2147483648, half of 2^32, gives 50 cents, which GetTuneCents returns as -50
    // when there is no instrument.
    samplerPitchFractionCents = chunk->GetHeader().pitchFraction * CentsPerFractionUnit;
    if (const auto first = chunk->GetFirstLoop())
    {
        // The end is inclusive, so it must stay below the size: with 1000 frames, 0 to 999 is
        // usable and 0 to 1000 is not.
        const Loop found{first->start, first->end, first->type};
        const bool isUsable =
            found.start <= found.end && found.end < static_cast<std::uint64_t>(wave.GetSize());
        (isUsable ? loop : unusableLoop) = found;
    }
}

std::optional<int> SamplerInfo::GetUnityNote() const
{
    return instrument ? std::optional(instrument->unityNote) : samplerUnityNote;
}

double SamplerInfo::GetTuneCents() const
{
    return instrument ? instrument->fineTuneCents : -samplerPitchFractionCents;
}

} // namespace Velmora::Core::DataModels
