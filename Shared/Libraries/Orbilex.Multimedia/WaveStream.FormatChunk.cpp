#include "Orbilex/Multimedia/WaveStream.FormatChunk.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Multimedia
{
namespace
{
// The basic format that a new chunk holds, and the least that a plain tag needs: every field up to
// the bits per sample. The extensible tag needs the whole record for its sub-format.
constexpr std::uint64_t BasicFormatSize = 18;
constexpr std::uint64_t MinimumFormatSize = 16;
constexpr std::uint32_t LargestSamplingRate = std::numeric_limits<std::int32_t>::max();

using Audio::AudioSampleType;
using Format = WaveFormatExtensible;
} // namespace

WaveStream::FormatChunk::FormatChunk(Chunk* parent, Core::Stream& stream)
    : Chunk(parent, stream, MakeFourCC("fmt "))
{
    formatBytes = InitializeContents(&format, BasicFormatSize, sizeof(format));
}

WaveStream::FormatChunk::~FormatChunk()
{
    CompleteQuietly();
}

std::int32_t WaveStream::FormatChunk::GetSampleSize() const
{
    return format.blockAlign;
}

std::int32_t WaveStream::FormatChunk::GetSamplingRate() const
{
    return static_cast<std::int32_t>(format.samplesPerSecond);
}

AudioSampleType WaveStream::FormatChunk::GetSampleType() const
{
    const std::uint16_t channels = format.channelCount;
    const std::uint16_t bits = format.bitsPerSample;
    const bool monoOrStereo = channels == 1 || channels == 2;
    const std::uint32_t stereoOffset = channels == 2 ? 6 : 0;
    if (monoOrStereo && format.IsPcm() && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
    {
        return static_cast<AudioSampleType>(bits / 8 + stereoOffset);
    }
    // Only 32-bit floats have a storage type: wider ones read as pairs of floats would be noise.
    if (monoOrStereo && format.IsIeeeFloat() && bits == 32)
    {
        return static_cast<AudioSampleType>(static_cast<std::uint32_t>(AudioSampleType::MonauralFloat) +
                                            stereoOffset);
    }
    _ThrowException();
}

WaveFormatExtensible WaveStream::FormatChunk::Describe(std::int32_t samplingRate, AudioSampleType sampleType)
{
    bool isFloat = false;
    switch (sampleType)
    {
    case AudioSampleType::MonauralFloat:
    case AudioSampleType::StereoFloat:
        isFloat = true;
        break;
    case AudioSampleType::Monaural8Bit:
    case AudioSampleType::Monaural16Bit:
    case AudioSampleType::Monaural24Bit:
    case AudioSampleType::Monaural32Bit:
    case AudioSampleType::Stereo8Bit:
    case AudioSampleType::Stereo16Bit:
    case AudioSampleType::Stereo24Bit:
    case AudioSampleType::Stereo32Bit:
        break;
    default:
        _ThrowException();
    }
    const auto channels = static_cast<std::uint16_t>(Audio::GetAudioSampleChannelCount(sampleType));
    const auto bits = static_cast<std::uint16_t>(Audio::GetAudioSampleBitCount(sampleType));
    const auto blockAlign = static_cast<std::uint16_t>(bits * channels / 8);
    // The byte rate is a 32-bit field as well; a rate the reader would refuse is never written.
    const auto largestRate =
        std::min(LargestSamplingRate, std::numeric_limits<std::uint32_t>::max() / blockAlign);
    _ThrowIfOutOfRange<std::int32_t>(samplingRate, 1, static_cast<std::int32_t>(largestRate));

    WaveFormatExtensible described = DefaultFormat;
    described.formatTag = isFloat ? Format::FormatIeeeFloat : Format::FormatPcm;
    described.subFormat = isFloat ? Format::SubtypeIeeeFloat : Format::SubtypePcm;
    described.channelCount = channels;
    described.bitsPerSample = bits;
    described.samplesPerSecond = static_cast<std::uint32_t>(samplingRate);
    described.blockAlign = blockAlign;
    described.averageBytesPerSecond = blockAlign * described.samplesPerSecond;
    described.validBitsPerSample = bits;
    described.channelMask = channels == 1 ? Format::SpeakerFrontCentre : Format::SpeakerFrontLeftAndRight;
    return described;
}

void WaveStream::FormatChunk::SetFormat(std::int32_t samplingRate, AudioSampleType sampleType)
{
    _ThrowIfFalse(GetStream().GetMode() != Core::Stream::Mode::Read);
    const WaveFormatExtensible previous = format;
    format = Describe(samplingRate, sampleType);
    // An extensible record read from a file stays extensible, and its extension keeps its announced size.
    if (previous.formatTag == Format::FormatExtensible)
    {
        format.formatTag = previous.formatTag;
    }
    format.extensionSize = previous.extensionSize;
}

void WaveStream::FormatChunk::Validate() const
{
    const bool extensible = format.formatTag == Format::FormatExtensible;
    _ThrowIfFalse(formatBytes >= (extensible ? sizeof(format) : MinimumFormatSize));
    _ThrowIfFalse(format.samplesPerSecond != 0 && format.samplesPerSecond <= LargestSamplingRate);
    _ThrowIfFalse(format.blockAlign != 0);
    // Compressed encodings have blocks of their own size; they are refused by the sample type.
    const bool wholeSamples = format.IsPcm() || format.IsIeeeFloat();
    _ThrowIfFalse(!wholeSamples || std::uint32_t{format.channelCount} * format.bitsPerSample ==
                                       std::uint32_t{format.blockAlign} * 8);
}

void WaveStream::FormatChunk::WriteContents()
{
    RewriteData(sizeof(format), &format);
}

} // namespace Orbilex::Multimedia
