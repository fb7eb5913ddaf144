#include "Orbilex/Multimedia/WaveStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Orbilex/Audio/AudioSampleInfo.h"
#include "Orbilex/Core/InvalidPointerException.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/RiffStream.InfoChunk.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/WaveStream.DataChunk.h"
#include "Orbilex/Multimedia/WaveStream.FactChunk.h"
#include "Orbilex/Multimedia/WaveStream.FormatChunk.h"
#include "Orbilex/Multimedia/WaveStream.InstrumentChunk.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "WaveStorage.h"

namespace Orbilex::Multimedia
{
namespace
{
constexpr std::uint64_t MaximumChunkSize = std::numeric_limits<std::uint32_t>::max();

using Audio::AudioSampleInfo;
using Audio::AudioSampleType;
using Audio::StereoSample;
using Core::Stream;
using Chunk = RiffStream::Chunk;
using WaveStorage::ToStorage;
using WaveStorage::VisitStorageType;
using RiffChunk = RiffStream::RiffChunk;

// Whether a whole chunk header lies at the position inside both the RIFF chunk and the stream. Where
// none does the walk ends: the sizes of a damaged file may point anywhere, the file's end is real.
bool HasHeaderAt(const RiffChunk& root, std::int64_t position)
{
    const std::int64_t end = std::min(root.GetEndPosition(), root.GetStream().GetSize());
    return position <= end - Chunk::HeaderSize;
}

// The identifier at the position, read through the root so that it never passes the root's end; the
// stream is left at the position.
std::uint32_t PeekIdAt(RiffChunk& root, std::int64_t position)
{
    root.Seek(position, Stream::Origin::Begin);
    std::uint32_t id = 0;
    root.Read(sizeof(id), &id);
    root.Seek(position, Stream::Origin::Begin);
    return id;
}

// Registered chunk identifiers are printable characters; a pad byte is 0.
bool IsPlausibleId(std::uint32_t id)
{
    for (int byte = 0; byte < 4; ++byte)
    {
        const std::uint32_t character = (id >> (8 * byte)) & 0xFF;
        if (character < 0x20 || character > 0x7E)
        {
            return false;
        }
    }
    return true;
}

// The identifier of the chunk header at the position, if one lies there. Bytes that are no header end
// the walk: followed 8 bytes at a time, a damaged file would make a chunk object of every 8 bytes.
std::optional<std::uint32_t> HeaderIdAt(RiffChunk& root, std::int64_t position)
{
    if (!HasHeaderAt(root, position))
    {
        return std::nullopt;
    }
    const std::uint32_t id = PeekIdAt(root, position);
    return IsPlausibleId(id) ? std::optional(id) : std::nullopt;
}

// RIFF pads a chunk of odd size to even length, but some writers leave the pad byte out: the unpadded
// position is taken when a header lies there, the padded one otherwise.
std::int64_t NextChunkPosition(RiffChunk& root, const Chunk& chunk)
{
    const std::int64_t unpadded = chunk.GetEndPosition();
    const bool odd = (chunk.GetSize() & 1) != 0;
    return !odd || HeaderIdAt(root, unpadded) ? unpadded : unpadded + 1;
}
} // namespace

WaveStream::WaveStream(Stream& stream) : RiffStream(MakeFourCC("WAVE"))
{
    Attach(stream);
}

WaveStream::~WaveStream() = default;

bool WaveStream::IsValid() const
{
    const RiffChunk* root = GetRoot();
    if (root == nullptr)
    {
        return false;
    }
    if (factChunk == nullptr)
    {
        return root->IsConsistent();
    }
    if (!root->IsConsistent())
    {
        return false;
    }
    if (formatChunk == nullptr || dataChunk == nullptr)
    {
        return factChunk->GetSampleCount() == 0;
    }
    return factChunk->GetSampleCount() == dataChunk->GetSize() / formatChunk->GetSampleSize();
}

void WaveStream::Attach(Stream& stream)
{
    Detach();
    try
    {
        RiffStream::Attach(stream);
        const Stream::Mode mode = stream.GetMode();
        if (mode == Stream::Mode::Read ||
            (mode == Stream::Mode::ReadWrite && GetRoot()->GetSize() > RiffChunk::FormTypeSize))
        {
            Walk();
        }
        if (mode == Stream::Mode::Read)
        {
            // Without a data chunk there is nothing to stand on for reading.
            _ThrowIfFalse(dataChunk != nullptr);
            if (formatChunk != nullptr)
            {
                formatChunk->Validate();
            }
        }
        else
        {
            AppendMissingChunks(stream);
        }
        dataChunk->Seek(dataChunk->GetDataPosition(), Stream::Origin::Begin);
    }
    catch (...)
    {
        ForgetChunks();
        Abandon();
        throw;
    }
}

void WaveStream::Detach()
{
    ForgetChunks();
    RiffStream::Detach();
}

std::int32_t WaveStream::GetSamplingRate() const
{
    return RequireFormatChunk().GetSamplingRate();
}

AudioSampleType WaveStream::GetSampleType() const
{
    return RequireFormatChunk().GetSampleType();
}

void WaveStream::SetFormat(std::int32_t samplingRate, AudioSampleType sampleType)
{
    RequireFormatChunk().SetFormat(samplingRate, sampleType);
}

std::int64_t WaveStream::GetSize() const
{
    if (formatChunk == nullptr || dataChunk == nullptr)
    {
        return 0;
    }
    return DataBytesPresentFrom(dataChunk->GetDataPosition()) / formatChunk->GetSampleSize();
}

template <WaveFrame T> std::uint64_t WaveStream::Read(std::uint64_t sampleCount, T* samples)
{
    return VisitStorageType(GetSampleType(), [&]<class Storage>(std::type_identity<Storage>)
                            { return ReadFrames<Storage>(sampleCount, samples); });
}

template <WaveFrame T> void WaveStream::Write(std::uint64_t sampleCount, const T* samples)
{
    VisitStorageType(GetSampleType(), [&]<class Storage>(std::type_identity<Storage>)
                     { WriteFrames<Storage>(sampleCount, samples); });
    if (factChunk != nullptr)
    {
        factChunk->SetSampleCount(
            static_cast<std::uint32_t>(dataChunk->GetSize() / formatChunk->GetSampleSize()));
    }
}

template std::uint64_t WaveStream::Read<float>(std::uint64_t, float*);
template std::uint64_t WaveStream::Read<StereoSample<float>>(std::uint64_t, StereoSample<float>*);
template void WaveStream::Write<float>(std::uint64_t, const float*);
template void WaveStream::Write<StereoSample<float>>(std::uint64_t, const StereoSample<float>*);

void WaveStream::Walk()
{
    RiffChunk& root = *GetRoot();
    std::int64_t next = root.GetDataPosition() + RiffChunk::FormTypeSize;
    while (const std::optional<std::uint32_t> id = HeaderIdAt(root, next))
    {
        next = NextChunkPosition(root, CreateChunk(*id));
    }
}

Chunk& WaveStream::CreateChunk(std::uint32_t id)
{
    RiffChunk& root = *GetRoot();
    // A second chunk of a remembered kind replaces the first; both stay in the tree.
    switch (id)
    {
    case MakeFourCC("fmt "):
        formatChunk = &root.CreateChild<FormatChunk>();
        return *formatChunk;
    case MakeFourCC("fact"):
        factChunk = &root.CreateChild<FactChunk>();
        return *factChunk;
    case MakeFourCC("data"):
        dataChunk = &root.CreateChild<DataChunk>();
        return *dataChunk;
    case MakeFourCC("INFO"):
        return root.CreateChild<InfoChunk>();
    // Of these the first counts, as other readers take it.
    case MakeFourCC("smpl"):
    {
        auto& sampler = root.CreateChild<SamplerChunk>();
        samplerChunk = samplerChunk != nullptr ? samplerChunk : &sampler;
        return sampler;
    }
    case MakeFourCC("inst"):
    {
        auto& instrument = root.CreateChild<InstrumentChunk>();
        instrumentChunk = instrumentChunk != nullptr ? instrumentChunk : &instrument;
        return instrument;
    }
    default:
        return root.CreateChild<Chunk>(id);
    }
}

void WaveStream::AppendMissingChunks(Stream& stream)
{
    RiffChunk& root = *GetRoot();
    // New chunks go after the RIFF chunk's end, which must be in the file: appending where a damaged
    // size points would write up to 4 GiB beyond it.
    _ThrowIfFalse(root.GetEndPosition() <= stream.GetSize());
    root.Seek(root.GetEndPosition(), Stream::Origin::Begin);
    if (formatChunk == nullptr)
    {
        // A header already there is read rather than written.
        formatChunk = &root.CreateChild<FormatChunk>();
    }
    // Before anything is appended behind a damaged format.
    formatChunk->Validate();
    if (factChunk == nullptr && dataChunk == nullptr)
    {
        factChunk = &root.CreateChild<FactChunk>();
    }
    if (dataChunk == nullptr)
    {
        dataChunk = &root.CreateChild<DataChunk>();
    }
}

WaveStream::SamplerChunk& WaveStream::AppendSamplerChunk(bool hasLoop)
{
    RiffChunk& root = *GetRoot();
    _ThrowIfFalse(root.GetStream().GetMode() != Stream::Mode::Read && (root.GetSize() & 1) == 0);
    root.Seek(root.GetEndPosition(), Stream::Origin::Begin);
    samplerChunk = &root.CreateChild<SamplerChunk>(hasLoop);
    return *samplerChunk;
}

void WaveStream::ForgetChunks()
{
    formatChunk = nullptr;
    factChunk = nullptr;
    dataChunk = nullptr;
    samplerChunk = nullptr;
    instrumentChunk = nullptr;
}

WaveStream::FormatChunk& WaveStream::RequireFormatChunk() const
{
    if (formatChunk == nullptr)
    {
        throw Core::InvalidPointerException();
    }
    return *formatChunk;
}

std::int64_t WaveStream::DataBytesPresentFrom(std::int64_t position) const
{
    const std::int64_t end = std::min(dataChunk->GetEndPosition(), dataChunk->GetStream().GetSize());
    return std::max<std::int64_t>(end - position, 0);
}

template <class Storage, WaveFrame T>
std::uint64_t WaveStream::ReadFrames(std::uint64_t sampleCount, T* samples)
{
    // Sized by the whole frames really there, never by a count the file declares.
    const std::uint64_t present =
        DataBytesPresentFrom(dataChunk->GetStream().GetPosition()) / sizeof(Storage);
    const std::uint64_t frames = std::min(sampleCount, present);
    if constexpr (std::is_same_v<Storage, T>)
    {
        return dataChunk->Read(frames * sizeof(T), samples) / sizeof(T);
    }
    else
    {
        const auto size = static_cast<std::size_t>(frames * sizeof(Storage));
        if (storedFrames.size() < size)
        {
            storedFrames.resize(size);
        }
        const std::uint64_t delivered = dataChunk->Read(size, storedFrames.data()) / sizeof(Storage);
        for (std::uint64_t i = 0; i < delivered; ++i)
        {
            Storage frame;
            std::memcpy(&frame, storedFrames.data() + i * sizeof(Storage), sizeof(Storage));
            samples[i] = AudioSampleInfo<T>::template Convert<Storage>(frame);
        }
        return delivered;
    }
}

template <class Storage, WaveFrame T>
void WaveStream::WriteFrames(std::uint64_t sampleCount, const T* samples)
{
    // A data chunk's size has 32 bits; checked before the product that could overflow.
    _ThrowIfFalse(sampleCount <= MaximumChunkSize / sizeof(Storage));
    if constexpr (std::is_same_v<Storage, T>)
    {
        dataChunk->Write(sampleCount * sizeof(T), samples);
    }
    else
    {
        std::vector<Storage> buffer(sampleCount);
        std::transform(samples, samples + sampleCount, buffer.begin(),
                       [](const T& frame) { return ToStorage<Storage>(frame); });
        dataChunk->Write(buffer.size() * sizeof(Storage), buffer.data());
    }
}

} // namespace Orbilex::Multimedia
