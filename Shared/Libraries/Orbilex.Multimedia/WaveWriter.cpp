/*
 * Writes a WAVE file front to back without seeking, so the sizes in the header must be known in
 * advance. The constructor works them out from the frame count and writes everything up to the
 * data. Write then converts and appends frames in one or more calls, and Finish, called once after
 * the last frame, checks the count and adds the optional sampler chunk.
 */
#include "Orbilex/Multimedia/WaveWriter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <vector>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/FourCC.h"
#include "Orbilex/Multimedia/WaveStream.FormatChunk.h"
#include "WaveStorage.h"

namespace Orbilex::Multimedia
{
namespace
{

// The basic format record, as a new format chunk holds it, and the fact chunk's frame count.
constexpr std::uint32_t FormatSize = 18;
constexpr std::uint32_t FactSize = 4;
constexpr std::uint32_t HeaderSize = 8;
// Frames are converted in pieces that stay in the cache.
constexpr std::uint64_t ConvertedFrames = 4096;

using SamplerChunk = WaveStream::SamplerChunk;

class HeaderBytes
{
public:
    void Add(std::uint32_t word)
    {
        // Lowest byte first, as RIFF stores numbers: 18 becomes 12 00 00 00 in hex.
        for (int byte = 0; byte < 4; ++byte)
        {
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * byte)));
        }
    }
    void AddChunk(std::uint32_t id, std::uint32_t size)
    {
        Add(id);
        Add(size);
    }
    // Copies the first count bytes as they lie in memory, so count must not exceed sizeof(T); a
    // smaller count leaves out the end of a record.
    template <class T> void AddBytes(const T& value, std::size_t count)
    {
        const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), first, first + count);
    }
    void WriteTo(Core::Stream& stream) const { stream.Write(bytes.size(), bytes.data()); }

private:
    std::vector<std::uint8_t> bytes;
};

// Counts the chunk's own 8-byte header too, which its size field must leave out.
std::uint32_t SamplerSize(const std::optional<WaveWriter::Sampler>& sampler)
{
    if (!sampler)
    {
        return 0;
    }
    return static_cast<std::uint32_t>(HeaderSize + SamplerChunk::HeaderSize +
                                      (sampler->loop ? SamplerChunk::LoopSize : 0));
}

} // namespace

WaveWriter::WaveWriter(Core::Stream& stream, std::int32_t samplingRate, Audio::AudioSampleType sampleType,
                       std::uint64_t frameCount, std::optional<Sampler> sampler)
    : stream(stream), sampleType(sampleType), frameCount(frameCount), dataSize(0), sampler(std::move(sampler))
{
    const WaveFormatExtensible format = WaveStream::FormatChunk::Describe(samplingRate, sampleType);
    // Without a sampler this is 4 + 26 + 12 + 8 = 50 bytes, plus 1 held back for a pad byte.
    const std::uint64_t fixedSize = 4 + (HeaderSize + FormatSize) + (HeaderSize + FactSize) + HeaderSize +
                                    SamplerSize(this->sampler) + 1;
    // Dividing avoids an overflowing product; as blockAlign is at least 1, the frame count also
    // fits the fact chunk's 32 bits.
    _ThrowIfFalse(frameCount <= (std::numeric_limits<std::uint32_t>::max() - fixedSize) / format.blockAlign);
    dataSize = frameCount * format.blockAlign;
    // Finish writes the pad byte only in front of a sampler chunk, so it counts only then.
    const std::uint64_t padSize = this->sampler ? dataSize & 1 : 0;

    HeaderBytes header;
    // The byte held back is taken off again: 100 stereo 16-bit frames without a sampler give 50 +
    // 400 = 450.
    header.AddChunk(MakeFourCC("RIFF"), static_cast<std::uint32_t>(fixedSize - 1 + dataSize + padSize));
    header.Add(MakeFourCC("WAVE"));
    header.AddChunk(MakeFourCC("fmt "), FormatSize);
    header.AddBytes(format, FormatSize);
    header.AddChunk(MakeFourCC("fact"), FactSize);
    header.Add(static_cast<std::uint32_t>(frameCount));
    header.AddChunk(MakeFourCC("data"), static_cast<std::uint32_t>(dataSize));
    header.WriteTo(stream);
}

template <WaveFrame T> void WaveWriter::Write(std::uint64_t count, const T* frames)
{
    // writtenCount never exceeds frameCount, so the subtraction cannot wrap, while writtenCount +
    // count could.
    _ThrowIfFalse(count <= frameCount - writtenCount);
    WaveStorage::VisitStorageType(
        sampleType,
        [&]<class Storage>(std::type_identity<Storage>)
        {
            if constexpr (std::is_same_v<Storage, T>)
            {
                stream.Write(count * sizeof(T), frames);
                return;
            }
            std::array<Storage, ConvertedFrames> converted;
            for (std::uint64_t done = 0; done < count;)
            {
                // 10000 frames go out as pieces of 4096, 4096 and 1808.
                const std::uint64_t piece = std::min(ConvertedFrames, count - done);
                std::transform(frames + done, frames + done + piece, converted.begin(),
                               [](const T& frame) { return WaveStorage::ToStorage<Storage>(frame); });
                stream.Write(piece * sizeof(Storage), converted.data());
                done += piece;
            }
        });
    writtenCount += count;
}

template void WaveWriter::Write<float>(std::uint64_t, const float*);
template void WaveWriter::Write<Audio::StereoSample<float>>(std::uint64_t, const Audio::StereoSample<float>*);

void WaveWriter::Finish()
{
    // The header already promises frameCount frames, and a sampler chunk must start right behind
    // them.
    _ThrowIfFalse(writtenCount == frameCount);
    if (!sampler)
    {
        return;
    }
    HeaderBytes chunk;
    if ((dataSize & 1) != 0)
    {
        chunk.AddBytes(std::uint8_t{0}, 1);
    }
    SamplerChunk::Header samplerHeader = sampler->header;
    // The count follows the loop really written, whatever the caller's header says.
    samplerHeader.loopCount = sampler->loop ? 1 : 0;
    chunk.AddChunk(MakeFourCC("smpl"), SamplerSize(sampler) - HeaderSize);
    chunk.AddBytes(samplerHeader, SamplerChunk::HeaderSize);
    if (sampler->loop)
    {
        chunk.AddBytes(*sampler->loop, SamplerChunk::LoopSize);
    }
    chunk.WriteTo(stream);
}

} // namespace Orbilex::Multimedia
