#pragma once

#include <cstdint>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Orbilex::Multimedia
{

// The "fmt " chunk. A new one holds the 18-byte basic format; an existing one is read up to the
// 40 bytes of the extensible record, and fields beyond what it holds keep their defaults.
class WaveStream::FormatChunk : public RiffStream::Chunk
{
public:
    // 16-bit stereo PCM at 44100 Hz; a new chunk writes its first 18 bytes.
    static constexpr WaveFormatExtensible DefaultFormat{
        .formatTag = WaveFormatExtensible::FormatPcm,
        .channelCount = 2,
        .samplesPerSecond = 44100,
        .averageBytesPerSecond = 176400,
        .blockAlign = 4,
        .bitsPerSample = 16,
        .extensionSize = 0,
        .validBitsPerSample = 16,
        .channelMask = WaveFormatExtensible::SpeakerFrontLeftAndRight,
        .subFormat = WaveFormatExtensible::SubtypePcm,
    };

    FormatChunk(Chunk* parent, Core::Stream& stream);
    ~FormatChunk() override;

    const WaveFormatExtensible& GetFormat() const { return format; }
    // The block alignment: bytes per frame.
    std::int32_t GetSampleSize() const;
    std::int32_t GetSamplingRate() const;
    // E_UNEXPECTED for any format other than mono or stereo PCM at 8, 16, 24 or 32 bits and 32-bit
    // IEEE float, plain or extensible.
    Audio::AudioSampleType GetSampleType() const;
    // The basic record of the type at the rate, as a new chunk holds it; E_UNEXPECTED for a type without
    // storage, E_INVALIDARG for a rate below 1 or one whose byte rate does not fit the format's 32 bits.
    static WaveFormatExtensible Describe(std::int32_t samplingRate, Audio::AudioSampleType sampleType);
    // E_FAIL on a read-only stream, E_UNEXPECTED for a type without storage, E_INVALIDARG for a rate
    // below 1 or one whose byte rate does not fit the format's 32 bits. Reaches the file on completion.
    void SetFormat(std::int32_t samplingRate, Audio::AudioSampleType sampleType);
    // Refuses, with E_FAIL, a format read from a file that cannot describe its data: one cut before
    // the fields its tag needs, a sampling rate of 0 or of 2^31 and more, or a block alignment of 0
    // or, for PCM and float, one that disagrees with the channels and bits.
    void Validate() const;

protected:
    void WriteContents() override;

private:
    WaveFormatExtensible format = DefaultFormat;
    std::uint64_t formatBytes = 0;
};

} // namespace Orbilex::Multimedia
