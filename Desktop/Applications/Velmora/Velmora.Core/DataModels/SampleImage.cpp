#include "DataModels/SampleImage.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "DataModels/FileReplacement.h"
#include "DataModels/PairPaths.h"
#include "DataModels/SampleImageLocations.h"
#include "DataModels/SaveRecord.h"
#include "Orbilex/Core/ContentHash.h"
#include "Orbilex/Core/FileIdentity.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::FileStream;
using Orbilex::Core::FileSystem;
using Orbilex::Core::HRESULT_FROM_WIN32;
using Orbilex::Core::Stream;
namespace Win32Error = Orbilex::Core::Win32Error;

// Bytes handed out from the front of a span.
class SpanBytes
{
public:
    explicit SpanBytes(std::span<const std::uint8_t> bytes) : remaining(bytes) {}

    // Copies up to size bytes and says how many came.
    std::size_t Take(void* destination, std::size_t size)
    {
        const std::size_t available = std::min(size, remaining.size());
        if (available > 0)
        {
            std::memcpy(destination, remaining.data(), available);
            remaining = remaining.subspan(available);
        }
        return available;
    }
    bool IsEmpty() const { return remaining.empty(); }

private:
    std::span<const std::uint8_t> remaining;
};

// Bytes read from a stream in pieces, up to a limit: the records of a full "META.IMG" take over half a
// megabyte, which need not be held twice.
class StreamBytes
{
public:
    StreamBytes(Stream& stream, std::uint64_t limit) : stream(stream), unread(limit) {}

    std::size_t Take(void* destination, std::size_t size)
    {
        auto* bytes = static_cast<std::uint8_t*>(destination);
        std::size_t taken = 0;
        while (taken < size)
        {
            if (piece.IsEmpty() && !Refill())
            {
                break;
            }
            taken += piece.Take(bytes + taken, size - taken);
        }
        return taken;
    }

private:
    static constexpr std::size_t PieceSize = 64 * 1024;

    bool Refill()
    {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize, unread)));
        buffer.resize(stream.Read(buffer.size(), buffer.data()));
        unread -= buffer.size();
        piece = SpanBytes(buffer);
        return !buffer.empty();
    }

    Stream& stream;
    std::uint64_t unread;
    std::vector<std::uint8_t> buffer;
    SpanBytes piece{{}};
};

// Fills the list with count records from the front of the bytes that came; the bytes that did not
// come keep the values of a new record.
template <class Record, class Bytes>
void AppendRecords(std::vector<std::shared_ptr<Record>>& list, std::uint32_t count, Bytes& bytes)
{
    list.reserve(list.size() + count);
    // Made once: a record's constructor sets each field through its table line, which costs more than a copy.
    const Record blank;
    // The records share one block, which each of them keeps alive: a full pair has thousands, and one
    // allocation apiece would double their memory and the time to read and free them.
    const std::shared_ptr<Record[]> block = std::make_shared<Record[]>(count, blank);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        bytes.Take(&block[i], sizeof(Record));
        list.push_back(std::shared_ptr<Record>(block, &block[i]));
    }
}

template <class Record> void AppendBytes(std::vector<std::uint8_t>& buffer, const Record& record)
{
    const std::size_t size = buffer.size();
    buffer.resize(size + sizeof(Record));
    std::memcpy(buffer.data() + size, &record, sizeof(Record));
}

// Large enough that the pieces cost no more calls than a few, small enough that each is hashed just
// before it is written, while it is still in the cache.
constexpr std::size_t WrittenPieceSize = std::size_t{4} << 20;
// Pieces of the data that are only looked at stay in the second-level cache.
constexpr std::size_t ScannedPieceSize = std::size_t{256} << 10;

// Writes and flushes the file; the hash, when one is given, takes each piece of what was written.
void WriteFlushed(const stdext::tstring& path, std::span<const std::uint8_t> bytes,
                  Orbilex::Core::ContentHash* hash = nullptr)
{
    FileStream file(path, Stream::Mode::Write);
    while (!bytes.empty())
    {
        const std::span<const std::uint8_t> piece = bytes.first(std::min(WrittenPieceSize, bytes.size()));
        if (hash != nullptr)
        {
            hash->Add(piece);
        }
        file.Write(piece.size(), piece.data());
        bytes = bytes.subspan(piece.size());
    }
    file.Flush();
    file.Close();
}

SaveRecord::File Recorded(const PairPaths::File& file, std::span<const std::uint8_t> bytes)
{
    Orbilex::Core::ContentHash hash;
    WriteFlushed(file.newFile, bytes, &hash);
    return {Orbilex::Core::FileIdentity::Of(file.target), static_cast<std::int64_t>(bytes.size()),
            hash.GetValue()};
}

// The removal of the backups and the record is best done: the new pair is in place and flushed, and
// whatever is left is found and cleared by the next recovery.
void RemoveIgnoringFailure(const stdext::tstring& path) noexcept
{
    try
    {
        FileSystem::RemoveFile(path);
    }
    catch (...)
    {
    }
}

} // namespace

SampleImage::SampleImage() : sampleData(NewSampleData())
{
    for (int pattern = 0; pattern < 256; ++pattern)
    {
        const double companded = static_cast<std::int8_t>(pattern) / 128.0;
        linearTable[pattern] = static_cast<float>(DecodeMuLaw(MuLawParameter, companded));
    }
}

SampleImage::~SampleImage() = default;

SampleImage::SampleDataPointer SampleImage::NewSampleData()
{
    SampleDataPointer data(static_cast<SampleData*>(std::calloc(1, sizeof(SampleData))));
    if (!data)
    {
        _ThrowIfFailed(Orbilex::Core::E_OUTOFMEMORY);
    }
    // The zero pages of calloc cost nothing until written, so an empty image touches only the
    // trailer's page.
    std::copy(Trailer.begin(), Trailer.end(), data->end() - Trailer.size());
    return data;
}

bool SampleImage::SetValidationCheckEnabled(bool enabled)
{
    const bool changed = _isValidationCheckEnabled != enabled;
    _isValidationCheckEnabled = enabled;
    return changed;
}

void SampleImage::Clear()
{
    ResetRecords();
    ResetSampleDataFrom(0);
    hasSampleData = true;
    isSampleDataDeferred = false;
    pairOnDisk = PairOnDisk();
    sampleDataRevisionOnDisk.reset();
}

void SampleImage::Swap(SampleImage& other) noexcept
{
    std::swap(header, other.header);
    multisamples.swap(other.multisamples);
    indices.swap(other.indices);
    samples.swap(other.samples);
    sampleData.swap(other.sampleData);
    std::swap(actualSampleDataSize, other.actualSampleDataSize);
    std::swap(hasSampleData, other.hasSampleData);
    std::swap(isSampleDataDeferred, other.isSampleDataDeferred);
    std::swap(pairOnDisk, other.pairOnDisk);
    // The revisions stay and rise, so that neither image's data passes for what it held before; whether the
    // data is what its file holds goes with the data.
    const bool isOnDisk = sampleDataRevisionOnDisk == sampleDataRevision;
    const bool isOtherOnDisk = other.sampleDataRevisionOnDisk == other.sampleDataRevision;
    ++sampleDataRevision;
    ++other.sampleDataRevision;
    sampleDataRevisionOnDisk = isOtherOnDisk ? std::optional(sampleDataRevision) : std::nullopt;
    other.sampleDataRevisionOnDisk = isOnDisk ? std::optional(other.sampleDataRevision) : std::nullopt;
}

void SampleImage::ResetRecords()
{
    header = MetaImageHeader();
    multisamples.clear();
    indices.clear();
    samples.clear();
    actualSampleDataSize = 0;
}

void SampleImage::ResetSampleDataFrom(std::size_t position)
{
    ++sampleDataRevision;
    isSampleDataDeferred = false;
    if (position < DataAreaSize)
    {
        std::memset(sampleData->data() + position, 0, DataAreaSize - position);
    }
    for (std::size_t i = std::max<std::size_t>(position, DataAreaSize); i < SampleDataSize; ++i)
    {
        (*sampleData)[i] = Trailer[i - DataAreaSize];
    }
}

void SampleImage::Load(const stdext::tstring& path)
{
    LoadFolder(path, DataReading::Whole);
}

void SampleImage::LoadRecords(const stdext::tstring& path)
{
    LoadFolder(path, DataReading::TrailerAlone);
}

void SampleImage::LoadDeferringData(const stdext::tstring& path)
{
    LoadFolder(path, DataReading::WhenNeeded);
}

void SampleImage::LoadFolder(const stdext::tstring& path, DataReading reading)
{
    const PairPaths paths(path);
    const stdext::tstring& metaPath = paths.GetMetaImage().target;
    const stdext::tstring& samplePath = paths.GetSampleImage().target;
    if (!FileSystem::IsRegularFile(metaPath))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::FileNotFound),
                       SampleImageLocations::LoadMetaImageMissing);
    }
    if (!FileSystem::IsRegularFile(samplePath))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::FileNotFound),
                       SampleImageLocations::LoadSampleImageMissing);
    }

    // Taken before reading, so that a change while reading counts as a change since.
    PairOnDisk readFrom = PairOnDisk::In(paths.GetFolder());
    FileStream metaFile(metaPath, Stream::Mode::Read);
    FileStream sampleFile(samplePath, Stream::Mode::Read);
    const bool isSampleImageWhole = LoadStreams(metaFile, sampleFile, reading);
    metaFile.Close();
    sampleFile.Close();
    pairOnDisk = std::move(readFrom);
    if (isSampleImageWhole)
    {
        sampleDataRevisionOnDisk = sampleDataRevision;
    }
}

void SampleImage::Load(Stream& metaImage, Stream& sampleImage)
{
    LoadStreams(metaImage, sampleImage, DataReading::Whole);
    pairOnDisk = {};
}

bool SampleImage::LoadStreams(Stream& metaFile, Stream& sampleFile, DataReading reading)
{
    MetaImageHeader loaded;
    std::array<std::uint8_t, sizeof(MetaImageHeader)> headerBytes{};
    std::memcpy(&loaded, headerBytes.data(), metaFile.Read(headerBytes.size(), headerBytes.data()));
    const bool validated =
        !IsValidationCheckEnabled() || (loaded.GetMakerId() == MetaImageHeader::ExpectedMakerId &&
                                        loaded.GetFormatId() == MetaImageHeader::ExpectedFormatId);
    if (validated)
    {
        RequireLoadableCounts(loaded);
    }

    ResetRecords();
    header = loaded;
    sampleDataRevisionOnDisk.reset();
    bool isSampleImageWhole = false;
    try
    {
        if (IsValidationCheckEnabled())
        {
            _ThrowIfFalse(header.GetMakerId() == MetaImageHeader::ExpectedMakerId,
                          SampleImageLocations::LoadBadMakerId);
            _ThrowIfFalse(header.GetFormatId() == MetaImageHeader::ExpectedFormatId,
                          SampleImageLocations::LoadBadFormatId);
        }
        ReadRecords(metaFile);
        if (reading == DataReading::TrailerAlone)
        {
            LoadTrailerAlone(sampleFile);
        }
        else if (reading == DataReading::WhenNeeded &&
                 sampleFile.GetSize() == static_cast<std::int64_t>(SampleDataSize))
        {
            // The trailer is checked now, as a whole load checks it; the rest waits in the file.
            LoadTrailerAlone(sampleFile);
            hasSampleData = true;
            isSampleDataDeferred = true;
            isSampleImageWhole = true;
        }
        else
        {
            // A file of another size is repaired as it is read, which needs all of it.
            isSampleImageWhole = LoadSampleData(sampleFile);
        }
    }
    catch (...)
    {
        ResetSampleDataFrom(0);
        hasSampleData = true;
        throw;
    }
    if (IsValidationCheckEnabled())
    {
        _ThrowIfFalse(std::equal(Trailer.begin(), Trailer.end(), sampleData->end() - Trailer.size()),
                      SampleImageLocations::LoadBadTrailer);
    }
    return isSampleImageWhole;
}

void SampleImage::RequireLoadableCounts(const MetaImageHeader& loaded)
{
    _ThrowIfOutOfRange<std::uint32_t>(loaded.GetMultisampleCount(), 0, MaxMultisampleCount);
    _ThrowIfOutOfRange<std::uint32_t>(loaded.GetIndexCount(), 0, MaxIndexCount);
    _ThrowIfOutOfRange<std::uint32_t>(loaded.GetSampleCount(), 0, MaxSampleCount);
}

void SampleImage::ReadRecords(Stream& metaFile)
{
    // The counts are bounded, so the tables are small; only the bytes the file holds are read.
    const std::uint64_t tableSize = std::uint64_t{header.GetMultisampleCount()} * sizeof(Multisample) +
                                    std::uint64_t{header.GetIndexCount()} * sizeof(Index) +
                                    std::uint64_t{header.GetSampleCount()} * sizeof(Sample);
    StreamBytes tables(metaFile, tableSize);
    AppendRecords(multisamples, header.GetMultisampleCount(), tables);
    AppendRecords(indices, header.GetIndexCount(), tables);
    AppendRecords(samples, header.GetSampleCount(), tables);
    for (const auto& sample : samples)
    {
        actualSampleDataSize = std::max(actualSampleDataSize, sample->GetEndAddress() + 1);
    }
}

bool SampleImage::LoadSampleData(Stream& sampleFile)
{
    // A short file leaves the rest as an empty image holds it: zero, then the trailer.
    const std::uint64_t read = sampleFile.Read(SampleDataSize, sampleData->data());
    ResetSampleDataFrom(read);
    hasSampleData = true;
    return read == SampleDataSize && sampleFile.GetSize() == static_cast<std::int64_t>(SampleDataSize);
}

void SampleImage::LoadTrailerAlone(Stream& sampleFile)
{
    // Fresh zero pages in place of the data, which cost nothing until written; the trailer's place holds
    // what the file has there, as a whole load would leave it.
    sampleData = NewSampleData();
    ++sampleDataRevision;
    hasSampleData = false;
    const std::int64_t size = sampleFile.GetSize();
    if (size > static_cast<std::int64_t>(DataAreaSize))
    {
        sampleFile.Seek(DataAreaSize, Stream::Origin::Begin);
        sampleFile.Read(std::min<std::uint64_t>(size - DataAreaSize, Trailer.size()),
                        sampleData->data() + DataAreaSize);
    }
}

void SampleImage::OpenDeferredSampleImage(FileStream& file) const
{
    const stdext::tstring path = PairPaths(pairOnDisk.GetFolder()).GetSampleImage().target;
    // The records were read with that file's data; another file's would not fit them.
    if (!FileSystem::IsRegularFile(path) || Orbilex::Core::FileIdentity::Of(path) != pairOnDisk.GetSampleImage())
    {
        throw Tarvenel::ComponentModel::PresentationComException(
            path + L" changed since its records were read; open the pair again",
            HRESULT_FROM_WIN32(Win32Error::SharingViolation));
    }
    file.Open(path, Stream::Mode::Read);
}

void SampleImage::ReadDeferredSampleData() const
{
    FileStream file;
    OpenDeferredSampleImage(file);
    // The file had exactly the data's size when the records were read, and is the same file still.
    _ThrowIfFalse(file.Read(SampleDataSize, sampleData->data()) == SampleDataSize);
    file.Close();
    isSampleDataDeferred = false;
}

bool SampleImage::IsDataAreaClearFrom(std::uint32_t address) const
{
    const auto isClear = [](std::span<const std::uint8_t> bytes)
    { return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; }); };
    if (address >= DataAreaSize)
    {
        return true;
    }
    if (!isSampleDataDeferred)
    {
        return isClear(std::span(sampleData->data() + address, DataAreaSize - address));
    }
    // Looked at in pieces, without taking the data in: on a full pair the part past the used data is small.
    FileStream file;
    OpenDeferredSampleImage(file);
    file.Seek(address, Stream::Origin::Begin);
    std::vector<std::uint8_t> piece(std::min<std::size_t>(ScannedPieceSize, DataAreaSize - address));
    for (std::uint64_t left = DataAreaSize - address; left > 0;)
    {
        const std::uint64_t count = file.Read(std::min<std::uint64_t>(left, piece.size()), piece.data());
        _ThrowIfFalse(count > 0);
        if (!isClear(std::span(piece.data(), static_cast<std::size_t>(count))))
        {
            return false;
        }
        left -= count;
    }
    return true;
}

bool SampleImage::IsSampleImageCurrent(const stdext::tstring& path) const
{
    if (sampleDataRevisionOnDisk != sampleDataRevision || !pairOnDisk.GetSampleImage())
    {
        return false;
    }
    const PairPaths paths(path);
    const stdext::tstring& samplePath = paths.GetSampleImage().target;
    return FileSystem::IsRegularFile(samplePath) &&
           Orbilex::Core::FileIdentity::Of(samplePath) == pairOnDisk.GetSampleImage();
}

// The order keeps one pair recoverable at every step:
//  1. both targets must be regular files or absent, and no backup or record of an earlier save may be left;
//  2. the new files are written under temporary names in the same folder, hashed on the way, and flushed;
//  3. the record of the save (the old files' identities, the new ones' sizes and hashes) is written and
//     flushed, and the folder with it;
//  4. each old file gets a second name, the backup (or is renamed to it without links);
//  5. the new "SAMPLE.IMG" is renamed into place, then the new "META.IMG", and the folder is flushed;
//  6. the backups are removed, then the record.
// When "SAMPLE.IMG" already holds the data (IsSampleImageCurrent) only "META.IMG" is replaced, and with one
// file there is no pair of files to tie together: steps 3 and 6's record are left out (see SaveMetaImage).
// A failure in steps 2 to 5 puts the old files back and removes every file the save made. After a crash
// SaveRecovery finds from the record whether the new pair is complete or the old one is to go back.
void SampleImage::Save(const stdext::tstring& path) const
{
    // An image read without its data has none to write: saving it would put silence in place of the sound.
    _ThrowIfFalse(hasSampleData);
    const PairPaths paths(path);
    FileReplacement meta(paths.GetMetaImage().target, paths.GetMetaImage().newFile,
                         paths.GetMetaImage().backup);
    FileReplacement sample(paths.GetSampleImage().target, paths.GetSampleImage().newFile,
                           paths.GetSampleImage().backup);
    meta.RequireReplaceable();
    sample.RequireReplaceable();
    if (!FileSystem::IsAbsent(paths.GetSaveRecord()))
    {
        _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::FileExists));
    }
    if (IsSampleImageCurrent(path))
    {
        SaveMetaImage(paths, meta);
    }
    else
    {
        SavePair(paths, meta, sample);
    }
    pairOnDisk = PairOnDisk::In(paths.GetFolder());
    sampleDataRevisionOnDisk = sampleDataRevision;
}

// One file replaced by one rename: the folder holds the old "META.IMG" or the new one at every moment, and
// either goes with "SAMPLE.IMG", which stays as it is. The new file is flushed before the rename and the
// folder after it, the two flushes any safe replacement of a file needs. The backup is only a second name
// (the file itself where there are no links), so that a failure can still put the old file back; a crash
// may leave it, and SaveRecovery tells from the files alone which "META.IMG" stands.
void SampleImage::SaveMetaImage(const PairPaths& paths, FileReplacement& meta) const
{
    try
    {
        WriteFlushed(paths.GetMetaImage().newFile, GetMetaImageBytes());
        meta.KeepBackup();
        meta.Replace();
        FileSystem::FlushDirectory(paths.GetFolder());
    }
    catch (...)
    {
        meta.Restore();
        throw;
    }
    meta.DiscardBackup();
}

void SampleImage::SavePair(const PairPaths& paths, FileReplacement& meta, FileReplacement& sample) const
{
    try
    {
        const SampleData& data = GetSampleData();
        const std::vector<std::uint8_t> metaBytes = GetMetaImageBytes();
        const SaveRecord record{{Recorded(paths.GetMetaImage(), metaBytes),
                                 Recorded(paths.GetSampleImage(), std::span(data.data(), data.size()))}};
        record.Write(paths.GetSaveRecord());
        FileSystem::FlushDirectory(paths.GetFolder());
        meta.KeepBackup();
        sample.KeepBackup();
        sample.Replace();
        meta.Replace();
        FileSystem::FlushDirectory(paths.GetFolder());
    }
    catch (...)
    {
        const bool sampleRestored = sample.Restore();
        const bool metaRestored = meta.Restore();
        // While a file is not back the record is what tells the recovery which pair to put in place.
        if (sampleRestored && metaRestored)
        {
            RemoveIgnoringFailure(paths.GetSaveRecord());
        }
        throw;
    }
    meta.DiscardBackup();
    sample.DiscardBackup();
    RemoveIgnoringFailure(paths.GetSaveRecord());
}

SampleImage::RecordState SampleImage::GetRecordState() const
{
    return {GetMetaImageBytes(), multisamples.size(), indices.size(), samples.size(), actualSampleDataSize};
}

void SampleImage::SetRecordState(const RecordState& state)
{
    // The lists are built on the side, so that a failure leaves the records as they were.
    MetaImageHeader restoredHeader;
    _ThrowIfFalse(state.metaImageBytes.size() >= sizeof(MetaImageHeader));
    std::memcpy(&restoredHeader, state.metaImageBytes.data(), sizeof(MetaImageHeader));
    SpanBytes remaining(std::span(state.metaImageBytes).subspan(sizeof(MetaImageHeader)));
    MultisampleList restoredMultisamples;
    IndexList restoredIndices;
    SampleList restoredSamples;
    const auto count = [](std::size_t size) { return static_cast<std::uint32_t>(size); };
    AppendRecords(restoredMultisamples, count(state.multisampleCount), remaining);
    AppendRecords(restoredIndices, count(state.indexCount), remaining);
    AppendRecords(restoredSamples, count(state.sampleCount), remaining);
    _ThrowIfFalse(remaining.IsEmpty());
    header = restoredHeader;
    multisamples.swap(restoredMultisamples);
    indices.swap(restoredIndices);
    samples.swap(restoredSamples);
    actualSampleDataSize = state.actualSampleDataSize;
}

std::vector<std::uint8_t> SampleImage::GetMetaImageBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sizeof(MetaImageHeader) + multisamples.size() * sizeof(Multisample) +
                  indices.size() * sizeof(Index) + samples.size() * sizeof(Sample));
    AppendBytes(bytes, header);
    for (const auto& multisample : multisamples)
    {
        AppendBytes(bytes, *multisample);
    }
    for (const auto& index : indices)
    {
        AppendBytes(bytes, *index);
    }
    for (const auto& sample : samples)
    {
        AppendBytes(bytes, *sample);
    }
    return bytes;
}

} // namespace Velmora::Core::DataModels
