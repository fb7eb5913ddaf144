#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "DataModels/ImageFormat.h"
#include "DataModels/PairOnDisk.h"
#include "DataModels/RecordAccessors.h"
#include "DataModels/RecordBytes.h"
#include "DataModels/RecordField.h"
#include "DataModels/SampleDataDecoder.h"
#include "DataModels/SampleDataEncoder.h"
#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/Stream.h"
#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{
class FileStream;
}

namespace Velmora::Core::DataModels
{

class FileReplacement;
class PairPaths;

// The in-memory form of an image pair: "META.IMG" (header, multisamples, indices, samples) and
// "SAMPLE.IMG" (the companded sample data). Records are their file bytes.
class SampleImage
{
public:
    class Multisample;
    class Index;
    class Sample;

    // The first 28 bytes of "META.IMG".
    class MetaImageHeader
    {
    public:
        static constexpr std::uint32_t ExpectedMakerId = 0x47524F4B;
        static constexpr std::uint32_t ExpectedFormatId = 0x31303030;

        enum class Field
        {
            MakerId,
            FormatId,
            Unknown1,
            Unknown2,
            MultisampleCount,
            IndexCount,
            SampleCount,
        };
        // In the order the shells list them; each report carries the documented location of its check.
        static constexpr std::array<RecordField, 7> Fields{{
            RecordFields::Expected(L"MakerId", 0, 32, FieldType::Identifier, ExpectedMakerId,
                                   SampleImageLocations::MetaImageHeader::SetMakerId),
            RecordFields::Expected(L"FormatId", 4, 32, FieldType::Identifier, ExpectedFormatId,
                                   SampleImageLocations::MetaImageHeader::SetFormatId),
            RecordFields::Unknown(L"Unknown1", 8, 0, 32, FieldType::Unsigned, 0xFFFFFFFF,
                                  SampleImageLocations::MetaImageHeader::SetUnknown1,
                                  RecordFields::NoLocation),
            RecordFields::Unknown(L"Unknown2", 16, 0, 32, FieldType::Unsigned, 0xFFFFFFFF,
                                  SampleImageLocations::MetaImageHeader::SetUnknown2,
                                  RecordFields::NoLocation),
            RecordFields::ReadOnly(L"MultisampleCount", 12, 32, FieldType::Unsigned),
            RecordFields::ReadOnly(L"IndexCount", 20, 32, FieldType::Unsigned),
            RecordFields::ReadOnly(L"SampleCount", 24, 32, FieldType::Unsigned),
        }};
        static_assert(IsRecordTable(Fields, 28));

        MetaImageHeader();

        VELMORA_RECORD_TABLE_ACCESS()
        // Checks the value as the field's table line says; true when it changed.
        bool Set(Field field, std::int64_t value);

        VELMORA_RECORD_ACCESSORS(std::uint32_t, MakerId)
        VELMORA_RECORD_ACCESSORS(std::uint32_t, FormatId)
        VELMORA_RECORD_ACCESSORS(std::uint32_t, Unknown1)
        VELMORA_RECORD_GETTER(std::uint32_t, MultisampleCount)
        VELMORA_RECORD_ACCESSORS(std::uint32_t, Unknown2)
        VELMORA_RECORD_GETTER(std::uint32_t, IndexCount)
        VELMORA_RECORD_GETTER(std::uint32_t, SampleCount)
        // Unchecked: the image keeps the count with its sample list, and the editors only show it.
        bool SetSampleCount(std::uint32_t value)
        {
            return bytes.ReplaceField(FieldOf(Field::SampleCount), value);
        }

    private:
        friend class SampleImage;

        void StoreMultisampleCount(std::size_t count)
        {
            bytes.SetField(FieldOf(Field::MultisampleCount), static_cast<std::uint32_t>(count));
        }
        void StoreIndexCount(std::size_t count)
        {
            bytes.SetField(FieldOf(Field::IndexCount), static_cast<std::uint32_t>(count));
        }

        RecordBytes<28> bytes;
    };

    using MultisampleList = std::vector<std::shared_ptr<Multisample>>;
    using IndexList = std::vector<std::shared_ptr<Index>>;
    using SampleList = std::vector<std::shared_ptr<Sample>>;

    // The format's numbers (ImageFormat.h), also named through the image that keeps to them.
    static constexpr std::size_t SampleDataSize = ImageFormat::SampleDataSize;
    using SampleData = std::array<std::uint8_t, SampleDataSize>;

    static constexpr std::uint32_t AddressLimit = ImageFormat::AddressLimit;
    static constexpr std::uint32_t DataAreaSize = ImageFormat::DataAreaSize;
    static constexpr std::array<std::uint8_t, 4> Trailer = ImageFormat::Trailer;
    // A copy is named after the first characters of its source's padded name, which may end in padding.
    static constexpr std::size_t CopyNameKeptLength = 17;
    static constexpr std::wstring_view CopyNameSuffix = L" copied";

    // The most records an image can hold: a SampleId reaches 32767, a run starts below 65,536 and
    // holds at most 255 indices. Multisamples with empty runs are bounded on the same order, so that a
    // header claiming billions of records is refused before anything is allocated.
    static constexpr int MaxSampleCount = 32768;
    static constexpr int MaxStartIndex = 65535;
    static constexpr int MaxIndexCount = MaxStartIndex + 255;
    static constexpr int MaxMultisampleCount = 65536;

    static constexpr std::wstring_view MetaImageFileName = L"META.IMG";
    static constexpr std::wstring_view SampleImageFileName = L"SAMPLE.IMG";
    // Save writes the new files under these names first and keeps the old ones under the backup names
    // until both new files are in place; a crash in between leaves them in the folder.
    static constexpr std::wstring_view MetaImageNewFileName = L"META.IMG.velmora-new";
    static constexpr std::wstring_view SampleImageNewFileName = L"SAMPLE.IMG.velmora-new";
    static constexpr std::wstring_view MetaImageBackupFileName = L"META.IMG.velmora-backup";
    static constexpr std::wstring_view SampleImageBackupFileName = L"SAMPLE.IMG.velmora-backup";
    // Says which files make the old and the new pair from before the first rename until the save is done.
    static constexpr std::wstring_view SaveRecordFileName = L"velmora-save-record";

    static constexpr double MuLawParameter = 300.0;

    SampleImage();
    SampleImage(const SampleImage&) = delete;
    SampleImage& operator=(const SampleImage&) = delete;
    ~SampleImage();

    void Clear();
    // Exchanges the whole content with another image, so that a pair loaded and checked on the side
    // can be taken over without reading it again.
    void Swap(SampleImage& other) noexcept;
    // Replaces the image with the pair in the folder.
    void Load(const stdext::tstring& path);
    // Replaces the records with those of the pair in the folder, read and checked as Load reads and checks
    // them, for a command that only looks at records: of "SAMPLE.IMG" only the trailer is read, and the data
    // area reads as silence. Such an image refuses to be saved, until a Load or Clear gives it data again.
    void LoadRecords(const stdext::tstring& path);
    // Replaces the image with the pair in the folder as Load does, except that a "SAMPLE.IMG" of exactly the
    // data's size is read only when something first needs its data (decoding, an edit of the data, a
    // compaction that moves it, a save that writes it), so that an edit of records alone reads and writes
    // "META.IMG" only. The file must then still be the one the records were read with; another is refused.
    void LoadDeferringData(const stdext::tstring& path);
    // False while the data of LoadDeferringData is still unread in its file.
    bool IsSampleDataRead() const { return !isSampleDataDeferred; }
    // Replaces the image with the pair that the two streams hold from their current positions on, as the
    // files of a folder would be read; the image then comes from no folder (GetPairOnDisk).
    void Load(Orbilex::Core::Stream& metaImage, Orbilex::Core::Stream& sampleImage);
    // Writes the pair into the folder; the previous pair survives any failure unchanged, and a crash
    // leaves files from which SaveRecovery puts the old or the new pair in place.
    void Save(const stdext::tstring& path) const;
    // The files that the image was last read from or written to, as they stood then.
    const PairOnDisk& GetPairOnDisk() const { return pairOnDisk; }
    // Whether "SAMPLE.IMG" in the folder holds the sample data byte for byte: the file is the one the data
    // was read from whole or last written to, unchanged since, and the data has not changed either. A save
    // into that folder then replaces "META.IMG" alone and leaves "SAMPLE.IMG" as it is.
    bool IsSampleImageCurrent(const stdext::tstring& path) const;

    MetaImageHeader& GetMetaImageHeader() { return header; }
    const MetaImageHeader& GetMetaImageHeader() const { return header; }
    MultisampleList& GetMultisamples() { return multisamples; }
    const MultisampleList& GetMultisamples() const { return multisamples; }
    IndexList& GetIndices() { return indices; }
    const IndexList& GetIndices() const { return indices; }
    SampleList& GetSamples() { return samples; }
    const SampleList& GetSamples() const { return samples; }
    // Handing the data out for writing counts as a change of it (GetSampleDataRevision).
    SampleData& GetSampleData()
    {
        std::as_const(*this).GetSampleData();
        ++sampleDataRevision;
        return *sampleData;
    }
    const SampleData& GetSampleData() const
    {
        if (isSampleDataDeferred)
        {
            ReadDeferredSampleData();
        }
        return *sampleData;
    }
    std::uint32_t GetActualSampleDataSize() const { return actualSampleDataSize; }
    // Rises with every operation that may change the sample data, so that a reader that keeps a copy can
    // tell that its copy is still current without comparing 16 MiB.
    std::uint64_t GetSampleDataRevision() const { return sampleDataRevision; }

    // The records as "META.IMG" holds them, with the list lengths (the header's counts can be set apart from
    // the lists) and the used data size, which the records alone do not give (a removal leaves it until the
    // next compaction).
    struct RecordState
    {
        std::vector<std::uint8_t> metaImageBytes;
        std::size_t multisampleCount = 0;
        std::size_t indexCount = 0;
        std::size_t sampleCount = 0;
        std::uint32_t actualSampleDataSize = 0;

        bool operator==(const RecordState&) const = default;
    };
    RecordState GetRecordState() const;
    // Puts back records taken with GetRecordState, as new record objects; the sample data stays.
    void SetRecordState(const RecordState& state);

    static bool IsValidationCheckEnabled() { return _isValidationCheckEnabled; }
    static bool SetValidationCheckEnabled(bool enabled);

    // Empty when the image keeps the rules that the editing operations and decoding rely on;
    // otherwise the first rule broken, in words.
    stdext::tstring CheckConsistency() const;
    // The same without the rule on sample ids: a zone whose sample is gone is no damage to the
    // structure (the index setter allows any id), so such a pair may still be opened and imported.
    stdext::tstring CheckStructure() const;

    // The sample data codec.
    static double EncodeMuLaw(double mu, double value);
    static double DecodeMuLaw(double mu, double value);
    static double ConvertSamplingRateToPitch(double samplingRate);
    static double ConvertPitchToSamplingRate(double pitch);
    float GetLinearSampleData(std::uint32_t address) const;

    // A decoder of samples with these coefficients, for decoding in pieces; it refers to this image.
    SampleDataDecoder CreateDecoder(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2) const
    {
        return SampleDataDecoder(linearTable, filterCoefficient1, filterCoefficient2);
    }
    // An encoder of samples with these coefficients, for encoding in pieces.
    static SampleDataEncoder CreateEncoder(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2)
    {
        return SampleDataEncoder(static_cast<float>(filterCoefficient1 * ImageFormat::FilterCoefficientUnit),
                                 static_cast<float>(filterCoefficient2 * ImageFormat::FilterCoefficientUnit));
    }
    template <class SourceIterator, class DestinationIterator>
    void DecodeSampleData(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                          SourceIterator sourceBegin, SourceIterator sourceEnd,
                          DestinationIterator destinationBegin) const;
    template <class SourceIterator, class DestinationIterator>
    void EncodeSampleData(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                          SourceIterator sourceBegin, SourceIterator sourceEnd,
                          DestinationIterator destinationBegin) const;

    // Editing operations; ids name existing records, positions the place a record will have.
    void InsertMultisample(int multisamplePosition);
    void RemoveMultisample(int multisampleId);
    void MoveMultisample(int multisampleId, int multisamplePosition);
    void CopyMultisample(int multisampleId, int multisamplePosition);
    void InsertIndex(int multisampleId, int indexPosition);
    void RemoveIndex(int multisampleId, int indexId);
    void MoveIndex(int multisampleId, int indexId, int indexPosition);
    void CheckIndices(int multisampleId) const;
    void RemoveSample(int sampleId);
    void MoveSample(int sampleId, int samplePosition);
    void CopySample(int sampleId, int samplePosition);
    void Import(const SampleImage& sampleImage, const std::vector<bool>& multisampleCheckList,
                const std::vector<bool>& sampleCheckList);

    // Appends the encoded bytes to the used data and adds a copy of the record, moved onto them.
    template <class ByteIterator>
    void InsertSample(const Sample& sample, ByteIterator sampleDataBegin, ByteIterator sampleDataEnd,
                      int samplePosition);
    // The same with the bytes written in place by fill(std::span<std::uint8_t>), which is called once
    // the record is known to fit, so that a long sample needs no copy of its bytes. A fill that fails leaves
    // the free data area cleared and the records as they were.
    template <class Fill>
    void InsertSampleInPlace(const Sample& sample, std::uint32_t length, int samplePosition, Fill&& fill);
    // Closes the gaps in the sample data and renumbers the buffer addresses in data order.
    void OptimizeSamples();
    // Gives the sample a copy of its data of its own: its points are appended to the used data and the record
    // moves onto them, so that changing them leaves the samples that share the old points as they are.
    void SeparateSampleData(int sampleId);

private:
    static constexpr std::size_t EncodingBufferSize = 4096;

    struct FreeSampleData
    {
        void operator()(SampleData* data) const { std::free(data); }
    };
    using SampleDataPointer = std::unique_ptr<SampleData, FreeSampleData>;

    // An empty data area and the trailer.
    static SampleDataPointer NewSampleData();

    void ResetRecords();
    // Zero from the position to the data area's end, then the trailer.
    void ResetSampleDataFrom(std::size_t position);
    static void RequireLoadableCounts(const MetaImageHeader& loaded);
    void ReadRecords(Orbilex::Core::Stream& metaFile);
    // How a load takes the data area of "SAMPLE.IMG".
    enum class DataReading
    {
        Whole,
        // Later, when the file holds exactly the data; else whole at once, with its repair.
        WhenNeeded,
        // Never: only the trailer (LoadRecords).
        TrailerAlone,
    };
    void LoadFolder(const stdext::tstring& path, DataReading reading);
    // The loading of both Load overloads, of LoadDeferringData and of LoadRecords; true when the sample
    // stream held exactly the data, neither shorter nor longer.
    bool LoadStreams(Orbilex::Core::Stream& metaFile, Orbilex::Core::Stream& sampleFile, DataReading reading);
    bool LoadSampleData(Orbilex::Core::Stream& sampleFile);
    void LoadTrailerAlone(Orbilex::Core::Stream& sampleFile);
    // Opens "SAMPLE.IMG" of the folder the data was deferred from; refused when it is no longer that file.
    void OpenDeferredSampleImage(Orbilex::Core::FileStream& file) const;
    // Reads the data that LoadDeferringData left in its file.
    void ReadDeferredSampleData() const;
    // Whether every byte of the data area from the address on is zero.
    bool IsDataAreaClearFrom(std::uint32_t address) const;
    // Whether closing the gaps moves any byte of the data: a gap lies below a sample, or bytes are left past
    // the used data, which the compaction clears.
    bool CompactionMovesData(const std::vector<Sample*>& sorted) const;
    std::vector<std::uint8_t> GetMetaImageBytes() const;
    // The two ways of Save: "META.IMG" alone, when "SAMPLE.IMG" holds the data already, or both files.
    void SaveMetaImage(const PairPaths& paths, FileReplacement& meta) const;
    void SavePair(const PairPaths& paths, FileReplacement& meta, FileReplacement& sample) const;

    stdext::tstring FindCountFault() const;
    stdext::tstring FindRunFault() const;
    stdext::tstring FindSampleIdFault() const;
    stdext::tstring FindAddressFault() const;
    void RequireCountsMatchLists() const;
    void RequireRunInsideIndices(int multisampleId) const;
    void RequireSamplesInsideData() const;
    void RequireSoundStructure() const;

    const Multisample& GetEditableRun(int multisampleId, Orbilex::Core::SourceLocation idLocation) const;
    void RequireIndexInsertable(int multisampleId, int position) const;
    void RequireAppendableRuns(const std::vector<int>& runLengths) const;
    void ShiftRunStarts(int multisampleId, int firstShifted, int shift);
    void CopyIndices(int multisampleId, const IndexList& sourceIndices, int sourceStart, int count);
    static stdext::tstring CopiedName(const stdext::tstring& sourceName);

    void RequireSampleRoom(int added, int firstShifted) const;
    void ShiftSampleIds(int firstShifted, int shift);
    std::uint32_t NextBufferAddress() const;

    void RequireImportFits(const SampleImage& source, const std::vector<bool>& multisampleCheckList,
                           const std::vector<bool>& sampleCheckList) const;
    void ImportMultisample(const SampleImage& source, const Multisample& multisample,
                           const std::vector<int>& sampleMap);

    std::shared_ptr<Sample> PrepareInsertedSample(const Sample& sample, std::int64_t length,
                                                  int samplePosition) const;
    void CommitInsertedSample(std::shared_ptr<Sample> sample, std::uint32_t length, int samplePosition);

    template <class List> static void MoveRecord(List& list, int from, int to)
    {
        const auto first = list.begin();
        if (from < to)
        {
            std::rotate(first + from, first + from + 1, first + to + 1);
        }
        else
        {
            std::rotate(first + to, first + from, first + from + 1);
        }
    }

    inline static bool _isValidationCheckEnabled = true;

    MetaImageHeader header;
    MultisampleList multisamples;
    IndexList indices;
    SampleList samples;
    SampleDataPointer sampleData;
    // False after LoadRecords: the data area is not the pair's.
    bool hasSampleData = true;
    // True after LoadDeferringData until the data is read: the data area is the file's, still unread, and
    // holds only the trailer.
    mutable bool isSampleDataDeferred = false;
    std::uint32_t actualSampleDataSize = 0;
    std::uint64_t sampleDataRevision = 0;
    std::array<float, 256> linearTable{};
    // Not the image's content but where it stands on disk, which a save changes.
    mutable PairOnDisk pairOnDisk;
    // The data revision that the "SAMPLE.IMG" of pairOnDisk holds; none when no file holds the data as it was
    // read or written (a file filled in or cut by the load, or no file at all).
    mutable std::optional<std::uint64_t> sampleDataRevisionOnDisk;
};

class SampleImage::Multisample
{
public:
    enum class Field
    {
        Name,
        StartIndex,
        IndexCount,
        OffsetCount,
    };
    static constexpr std::array<RecordField, 4> Fields{{
        RecordFields::Text(L"Name", 4, 24),
        RecordFields::ReadOnly(L"StartIndex", 0, 16, FieldType::Integer),
        RecordFields::ReadOnly(L"IndexCount", 2, 8, FieldType::Integer),
        RecordFields::Ranged(L"OffsetCount", 3, 8, false, FieldType::Integer, 0, 8,
                             SampleImageLocations::Multisample::SetOffsetCount),
    }};
    static_assert(IsRecordTable(Fields, 28));

    Multisample();
    // Stores the run and the offset count unchecked, truncated to their fields.
    Multisample(std::uint16_t startIndex, int indexCount, int offsetCount, const stdext::tstring& name);

    // The numbers; the name has its own accessors.
    VELMORA_RECORD_TABLE_ACCESS()
    bool Set(Field field, std::int64_t value);

    VELMORA_RECORD_GETTER(int, StartIndex)
    VELMORA_RECORD_GETTER(int, IndexCount)
    VELMORA_RECORD_ACCESSORS(int, OffsetCount)
    stdext::tstring GetName() const;
    bool SetName(const stdext::tstring& name);

private:
    friend class SampleImage;

    void StoreStartIndex(int value) { bytes.SetField(FieldOf(Field::StartIndex), value); }
    void StoreIndexCount(int value) { bytes.SetField(FieldOf(Field::IndexCount), value); }
    void StoreOffsetCount(int value) { bytes.SetField(FieldOf(Field::OffsetCount), value); }

    RecordBytes<28> bytes;
};

class SampleImage::Index
{
public:
    enum class Field
    {
        SampleId,
        Bank,
        TopKey,
        OriginalKey,
        ConstantPitch,
        Pitch,
        Level,
        Unknown1,
        Unknown2,
        FilterCutoff,
        FilterResonance,
        FadeInTime,
        Unknown3,
        LevelBoost,
        LowBoost,
        EqLow,
        EqMid,
        EqHigh,
    };
    static constexpr int DefaultBank = 2;
    static constexpr std::array<RecordField, 18> Fields{{
        RecordFields::Ranged(L"SampleId", 0, 16, true, FieldType::Integer, -1, 32767,
                             SampleImageLocations::Index::SetSampleId),
        RecordFields::Expected(L"Bank", 2, 8, FieldType::Integer, DefaultBank,
                               SampleImageLocations::Index::SetBank),
        RecordFields::Ranged(L"TopKey", 3, 8, false, FieldType::Key, 0, 127,
                             SampleImageLocations::Index::SetTopKey),
        RecordFields::Ranged(L"OriginalKey", 4, 8, false, FieldType::Key, 0, 127,
                             SampleImageLocations::Index::SetOriginalKey),
        RecordFields::Free(L"ConstantPitch", 5, 0, 8, FieldType::Boolean),
        RecordFields::Ranged(L"Pitch", 6, 16, true, FieldType::Integer, -32768, 32767,
                             SampleImageLocations::Index::SetPitch),
        RecordFields::Ranged(L"Level", 8, 8, true, FieldType::Integer, -128, 127,
                             SampleImageLocations::Index::SetLevel),
        RecordFields::Unknown(L"Unknown1", 9, 0, 8, FieldType::Integer, 255,
                              SampleImageLocations::Index::SetUnknown1Rule,
                              SampleImageLocations::Index::SetUnknown1Range),
        RecordFields::Unknown(L"Unknown2", 10, 0, 8, FieldType::Integer, 255,
                              SampleImageLocations::Index::SetUnknown2Rule,
                              SampleImageLocations::Index::SetUnknown2Range),
        RecordFields::Ranged(L"FilterCutoff", 11, 8, true, FieldType::Integer, -128, 0,
                             SampleImageLocations::Index::SetFilterCutoff),
        RecordFields::Ranged(L"FilterResonance", 12, 8, false, FieldType::Integer, 0, 127,
                             SampleImageLocations::Index::SetFilterResonance),
        RecordFields::Ranged(L"FadeInTime", 13, 8, false, FieldType::Integer, 0, 127,
                             SampleImageLocations::Index::SetFadeInTime),
        RecordFields::Unknown(L"Unknown3", 14, 0, 8, FieldType::Integer, 255,
                              SampleImageLocations::Index::SetUnknown3Rule,
                              SampleImageLocations::Index::SetUnknown3Range),
        RecordFields::Ranged(L"LevelBoost", 15, 8, false, FieldType::Integer, 0, 127,
                             SampleImageLocations::Index::SetLevelBoost),
        RecordFields::Ranged(L"LowBoost", 16, 8, false, FieldType::Integer, 0, 127,
                             SampleImageLocations::Index::SetLowBoost),
        RecordFields::Ranged(L"EqLow", 17, 8, true, FieldType::Integer, -128, 127,
                             SampleImageLocations::Index::SetEqLow),
        RecordFields::Ranged(L"EqMid", 18, 8, true, FieldType::Integer, -128, 127,
                             SampleImageLocations::Index::SetEqMid),
        RecordFields::Ranged(L"EqHigh", 19, 8, true, FieldType::Integer, -128, 127,
                             SampleImageLocations::Index::SetEqHigh),
    }};
    static_assert(IsRecordTable(Fields, 20));

    Index();
    // Stores every value unchecked, truncated to its field; the unknown fields become 0.
    Index(int sampleId, int bank, int topKey, int originalKey, bool constantPitch, int pitch, int level,
          int filterCutoff, int filterResonance, int fadeInTime, int levelBoost, int lowBoost, int eqLow,
          int eqMid, int eqHigh);

    VELMORA_RECORD_TABLE_ACCESS()
    // Checks the value as the field's table line says; true when it changed.
    bool Set(Field field, std::int64_t value);

    VELMORA_RECORD_ACCESSORS(int, SampleId)
    VELMORA_RECORD_ACCESSORS(int, Bank)
    VELMORA_RECORD_ACCESSORS(int, TopKey)
    VELMORA_RECORD_ACCESSORS(int, OriginalKey)
    VELMORA_RECORD_ACCESSORS(bool, ConstantPitch)
    VELMORA_RECORD_ACCESSORS(int, Pitch)
    VELMORA_RECORD_ACCESSORS(int, Level)
    VELMORA_RECORD_ACCESSORS(int, Unknown1)
    VELMORA_RECORD_ACCESSORS(int, Unknown2)
    VELMORA_RECORD_ACCESSORS(int, FilterCutoff)
    VELMORA_RECORD_ACCESSORS(int, FilterResonance)
    VELMORA_RECORD_ACCESSORS(int, FadeInTime)
    VELMORA_RECORD_ACCESSORS(int, Unknown3)
    VELMORA_RECORD_ACCESSORS(int, LevelBoost)
    VELMORA_RECORD_ACCESSORS(int, LowBoost)
    VELMORA_RECORD_ACCESSORS(int, EqLow)
    VELMORA_RECORD_ACCESSORS(int, EqMid)
    VELMORA_RECORD_ACCESSORS(int, EqHigh)

private:
    RecordBytes<20> bytes;
};

class SampleImage::Sample
{
public:
    enum class Field
    {
        Name,
        Pitch,
        LoopTune,
        Unknown1,
        Reverse,
        Unknown2,
        OneShot,
        Boost12dB,
        Unknown3,
        FilterCoefficient1,
        FilterCoefficient2,
        StartAddress,
        EndAddress,
        LoopAddress,
        Offset1Address,
        Unknown4,
        Unknown5,
        Offset2Address,
        Offset3Address,
        Offset4Address,
        Offset5Address,
        Offset6Address,
        Offset7Address,
        Offset8Address,
        BufferAddress,
        BufferSize,
    };
    // The start and end keep start <= end and carry the addresses that move with the start along; the
    // addresses that move with the start are clamped into [start, end].
    static constexpr std::array<RecordField, 26> Fields{{
        RecordFields::Text(L"Name", 68, 24),
        RecordFields::Ranged(L"Pitch", 0, 16, true, FieldType::Integer, -32768, 32767,
                             SampleImageLocations::Sample::SetPitch),
        RecordFields::Ranged(L"LoopTune", 2, 8, true, FieldType::Integer, -99, 99,
                             SampleImageLocations::Sample::SetLoopTune),
        RecordFields::Unknown(L"Unknown1", 3, 0, 3, FieldType::Integer, 7,
                              SampleImageLocations::Sample::SetUnknown1Rule,
                              SampleImageLocations::Sample::SetUnknown1Range),
        RecordFields::Free(L"Reverse", 3, 3, 1, FieldType::Boolean),
        RecordFields::Unknown(L"Unknown2", 3, 4, 1, FieldType::Integer, 1,
                              SampleImageLocations::Sample::SetUnknown2Rule,
                              SampleImageLocations::Sample::SetUnknown2Range),
        RecordFields::Free(L"OneShot", 3, 5, 1, FieldType::Boolean),
        RecordFields::Free(L"Boost12dB", 3, 6, 1, FieldType::Boolean),
        RecordFields::Unknown(L"Unknown3", 3, 7, 1, FieldType::Integer, 1,
                              SampleImageLocations::Sample::SetUnknown3Rule,
                              SampleImageLocations::Sample::SetUnknown3Range),
        RecordFields::Ranged(L"FilterCoefficient1", 4, 16, true, FieldType::Coefficient, -32768, 32767,
                             SampleImageLocations::Sample::SetFilterCoefficient1),
        RecordFields::Ranged(L"FilterCoefficient2", 6, 16, true, FieldType::Coefficient, -32768, 32767,
                             SampleImageLocations::Sample::SetFilterCoefficient2),
        RecordFields::Address(L"StartAddress", 8, AddressLimit, SampleImageLocations::Sample::SetStartAddress,
                              false),
        RecordFields::Address(L"EndAddress", 20, AddressLimit, SampleImageLocations::Sample::SetEndAddress,
                              false),
        RecordFields::Address(L"LoopAddress", 16, AddressLimit, SampleImageLocations::Sample::SetLoopAddress,
                              true),
        RecordFields::Address(L"Offset1Address", 12, AddressLimit,
                              SampleImageLocations::Sample::SetOffset1Address, true),
        RecordFields::Unknown(L"Unknown4", 24, 0, 24, FieldType::Address, AddressLimit,
                              SampleImageLocations::Sample::SetUnknown4Rule,
                              SampleImageLocations::Sample::SetUnknown4Range),
        RecordFields::Unknown(L"Unknown5", 28, 0, 24, FieldType::Address, AddressLimit,
                              SampleImageLocations::Sample::SetUnknown5Rule,
                              SampleImageLocations::Sample::SetUnknown5Range),
        RecordFields::Address(L"Offset2Address", 32, AddressLimit,
                              SampleImageLocations::Sample::SetOffset2Address, true),
        RecordFields::Address(L"Offset3Address", 36, AddressLimit,
                              SampleImageLocations::Sample::SetOffset3Address, true),
        RecordFields::Address(L"Offset4Address", 40, AddressLimit,
                              SampleImageLocations::Sample::SetOffset4Address, true),
        RecordFields::Address(L"Offset5Address", 44, AddressLimit,
                              SampleImageLocations::Sample::SetOffset5Address, true),
        RecordFields::Address(L"Offset6Address", 48, AddressLimit,
                              SampleImageLocations::Sample::SetOffset6Address, true),
        RecordFields::Address(L"Offset7Address", 52, AddressLimit,
                              SampleImageLocations::Sample::SetOffset7Address, true),
        RecordFields::Address(L"Offset8Address", 56, AddressLimit,
                              SampleImageLocations::Sample::SetOffset8Address, true),
        RecordFields::ReadOnly(L"BufferAddress", 60, 32, FieldType::Unsigned),
        RecordFields::ReadOnly(L"BufferSize", 64, 32, FieldType::Unsigned),
    }};
    static_assert(IsRecordTable(Fields, 92));

    Sample();
    // Stores every value unchecked; Unknown4 and Unknown5 take the start address.
    Sample(std::int16_t pitch, std::int8_t loopTune, bool reverse, bool oneShot, bool boost12dB,
           std::int16_t filterCoefficient1, std::int16_t filterCoefficient2, std::uint32_t startAddress,
           std::uint32_t offset1Address, std::uint32_t loopAddress, std::uint32_t endAddress,
           std::uint32_t offset2Address, std::uint32_t offset3Address, std::uint32_t offset4Address,
           std::uint32_t offset5Address, std::uint32_t offset6Address, std::uint32_t offset7Address,
           std::uint32_t offset8Address, std::uint32_t bufferAddress, std::uint32_t bufferSize,
           const stdext::tstring& name);

    // The numbers; the name has its own accessors.
    VELMORA_RECORD_TABLE_ACCESS()
    // Checks the value as the field's table line says and keeps the addresses in order; true when the
    // field changed (for the start and end: when the buffer size changed).
    bool Set(Field field, std::int64_t value);

    VELMORA_RECORD_ACCESSORS(int, Pitch)
    VELMORA_RECORD_ACCESSORS(int, LoopTune)
    VELMORA_RECORD_ACCESSORS(int, Unknown1)
    VELMORA_RECORD_ACCESSORS(bool, Reverse)
    VELMORA_RECORD_ACCESSORS(int, Unknown2)
    VELMORA_RECORD_ACCESSORS(bool, OneShot)
    VELMORA_RECORD_ACCESSORS(bool, Boost12dB)
    VELMORA_RECORD_ACCESSORS(int, Unknown3)
    VELMORA_RECORD_ACCESSORS(int, FilterCoefficient1)
    VELMORA_RECORD_ACCESSORS(int, FilterCoefficient2)

    VELMORA_RECORD_ACCESSORS(std::uint32_t, StartAddress)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset1Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, LoopAddress)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, EndAddress)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Unknown4)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Unknown5)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset2Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset3Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset4Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset5Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset6Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset7Address)
    VELMORA_RECORD_ACCESSORS(std::uint32_t, Offset8Address)
    VELMORA_RECORD_GETTER(std::uint32_t, BufferAddress)
    // Unchecked: the image places the buffers, and the editors only show them.
    bool SetBufferAddress(std::uint32_t value)
    {
        return bytes.ReplaceField(FieldOf(Field::BufferAddress), value);
    }
    VELMORA_RECORD_GETTER(std::uint32_t, BufferSize)
    // Sets BufferSize to twice the number of points from start to end; true when it changed.
    bool AdjustBufferSize();

    stdext::tstring GetName() const;
    bool SetName(const stdext::tstring& name);

private:
    friend class SampleImage;

    static constexpr std::uint8_t StartTag = 0x83;
    static constexpr std::uint8_t AddressTag = 0x03;

    std::uint32_t GetWord(Field field) const { return static_cast<std::uint32_t>(Get(field)); }
    // Stores unchecked; an address gets its tag byte as well.
    void Store(Field field, std::int64_t value);
    bool SetStart(std::uint32_t value);
    bool SetEnd(std::uint32_t value);
    // Calls the function with every address that moves with the start, in table order.
    template <class Function> void ForEachDependentAddress(Function&& function);

    // Clamps offsets 1 to 8 into [start, end].
    void ClampOffsets();
    // Moves start, end, loop and offsets by the same distance so that the sample starts at
    // newStart; the order of the stores keeps start at or below end throughout.
    void MoveTo(std::uint32_t newStart);

    RecordBytes<92> bytes;
};

static_assert(sizeof(SampleImage::MetaImageHeader) == 28);
static_assert(sizeof(SampleImage::Multisample) == 28);
static_assert(sizeof(SampleImage::Index) == 20);
static_assert(sizeof(SampleImage::Sample) == 92);
static_assert(std::is_trivially_copyable_v<SampleImage::MetaImageHeader>);
static_assert(std::is_trivially_copyable_v<SampleImage::Multisample>);
static_assert(std::is_trivially_copyable_v<SampleImage::Index>);
static_assert(std::is_trivially_copyable_v<SampleImage::Sample>);

template <class SourceIterator, class DestinationIterator>
void SampleImage::DecodeSampleData(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                                   SourceIterator sourceBegin, SourceIterator sourceEnd,
                                   DestinationIterator destinationBegin) const
{
    CreateDecoder(filterCoefficient1, filterCoefficient2).Decode(sourceBegin, sourceEnd, destinationBegin);
}

template <class SourceIterator, class DestinationIterator>
void SampleImage::EncodeSampleData(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                                   SourceIterator sourceBegin, SourceIterator sourceEnd,
                                   DestinationIterator destinationBegin) const
{
    SampleDataEncoder encoder = CreateEncoder(filterCoefficient1, filterCoefficient2);
    using Destination = std::iter_value_t<DestinationIterator>;
    if constexpr (std::contiguous_iterator<SourceIterator> &&
                  std::same_as<std::iter_value_t<SourceIterator>, float> &&
                  std::contiguous_iterator<DestinationIterator> && std::is_integral_v<Destination> &&
                  sizeof(Destination) == 1)
    {
        const auto count = static_cast<std::size_t>(sourceEnd - sourceBegin);
        encoder.Encode({std::to_address(sourceBegin), count},
                       reinterpret_cast<std::uint8_t*>(std::to_address(destinationBegin)));
    }
    else
    {
        // Other sequences go through buffers that stay in the first-level cache.
        std::array<float, EncodingBufferSize> points;
        std::array<std::uint8_t, EncodingBufferSize> bytes;
        while (sourceBegin != sourceEnd)
        {
            std::size_t count = 0;
            for (; count < points.size() && sourceBegin != sourceEnd; ++count, ++sourceBegin)
            {
                points[count] = static_cast<float>(*sourceBegin);
            }
            encoder.Encode({points.data(), count}, bytes.data());
            destinationBegin =
                std::transform(bytes.begin(), bytes.begin() + count, destinationBegin,
                               [](std::uint8_t byte) { return static_cast<std::int8_t>(byte); });
        }
    }
}

template <class ByteIterator>
void SampleImage::InsertSample(const Sample& sample, ByteIterator sampleDataBegin, ByteIterator sampleDataEnd,
                               int samplePosition)
{
    const auto length = static_cast<std::int64_t>(std::distance(sampleDataBegin, sampleDataEnd));
    std::shared_ptr<Sample> inserted = PrepareInsertedSample(sample, length, samplePosition);
    std::transform(sampleDataBegin, sampleDataEnd, GetSampleData().begin() + actualSampleDataSize,
                   [](auto byte) { return static_cast<std::uint8_t>(byte); });
    CommitInsertedSample(std::move(inserted), static_cast<std::uint32_t>(length), samplePosition);
}

template <class Fill>
void SampleImage::InsertSampleInPlace(const Sample& sample, std::uint32_t length, int samplePosition,
                                      Fill&& fill)
{
    std::shared_ptr<Sample> inserted = PrepareInsertedSample(sample, length, samplePosition);
    // The data is written in place, so a pair whose data is still in its file reads it first.
    const std::span<std::uint8_t> bytes(GetSampleData().data() + actualSampleDataSize, length);
    try
    {
        fill(bytes);
    }
    catch (...)
    {
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        throw;
    }
    CommitInsertedSample(std::move(inserted), length, samplePosition);
}

} // namespace Velmora::Core::DataModels
