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
#include <string_view>
#include <type_traits>
#include <vector>

#include "DataModels/ImageFormat.h"
#include "DataModels/PairOnDisk.h"
#include "DataModels/RecordBytes.h"
#include "DataModels/SampleDataEncoder.h"
#include "Orbilex/Core/Stream.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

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

        MetaImageHeader();

        std::uint32_t GetMakerId() const { return bytes.Get<std::uint32_t, 0>(); }
        bool SetMakerId(std::uint32_t value);
        std::uint32_t GetFormatId() const { return bytes.Get<std::uint32_t, 4>(); }
        bool SetFormatId(std::uint32_t value);
        std::uint32_t GetUnknown1() const { return bytes.Get<std::uint32_t, 8>(); }
        bool SetUnknown1(std::uint32_t value);
        std::uint32_t GetMultisampleCount() const { return bytes.Get<std::uint32_t, 12>(); }
        std::uint32_t GetUnknown2() const { return bytes.Get<std::uint32_t, 16>(); }
        bool SetUnknown2(std::uint32_t value);
        std::uint32_t GetIndexCount() const { return bytes.Get<std::uint32_t, 20>(); }
        std::uint32_t GetSampleCount() const { return bytes.Get<std::uint32_t, 24>(); }
        bool SetSampleCount(std::uint32_t value);

    private:
        friend class SampleImage;

        void StoreMultisampleCount(std::size_t count)
        {
            bytes.Set<std::uint32_t, 12>(static_cast<std::uint32_t>(count));
        }
        void StoreIndexCount(std::size_t count)
        {
            bytes.Set<std::uint32_t, 20>(static_cast<std::uint32_t>(count));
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
        ++sampleDataRevision;
        return *sampleData;
    }
    const SampleData& GetSampleData() const { return *sampleData; }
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
    // Closes the gaps in the sample data and renumbers the buffer addresses in data order.
    void OptimizeSamples();

private:
    // The file name that the reports of the documented checks carry, wherever the check lives.
    static constexpr std::wstring_view SourceFileName = L"SampleImage.cpp";
    static constexpr std::wstring_view HeaderFileName = L"SampleImage.h";
    static constexpr std::size_t EncodingBufferSize = 4096;

    struct FreeSampleData
    {
        void operator()(SampleData* data) const { std::free(data); }
    };

    void ResetRecords();
    // Zero from the position to the data area's end, then the trailer.
    void ResetSampleDataFrom(std::size_t position);
    static void RequireLoadableCounts(const MetaImageHeader& loaded);
    void LoadRecords(Orbilex::Core::Stream& metaFile);
    // True when the file held exactly the data, neither shorter nor longer.
    bool LoadSampleData(const stdext::tstring& samplePath);
    std::vector<std::uint8_t> GetMetaImageBytes() const;

    stdext::tstring FindCountFault() const;
    stdext::tstring FindRunFault() const;
    stdext::tstring FindSampleIdFault() const;
    stdext::tstring FindAddressFault() const;
    void RequireCountsMatchLists() const;
    void RequireRunInsideIndices(int multisampleId) const;
    void RequireSamplesInsideData() const;
    void RequireSoundStructure() const;

    const Multisample& GetEditableRun(int multisampleId, int idLine) const;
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
    std::unique_ptr<SampleData, FreeSampleData> sampleData;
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
    Multisample();
    // Stores the run and the offset count unchecked, truncated to their fields.
    Multisample(std::uint16_t startIndex, int indexCount, int offsetCount, const stdext::tstring& name);

    int GetStartIndex() const { return bytes.Get<std::uint16_t, 0>(); }
    int GetIndexCount() const { return bytes.Get<std::uint8_t, 2>(); }
    int GetOffsetCount() const { return bytes.Get<std::uint8_t, 3>(); }
    bool SetOffsetCount(int value);
    stdext::tstring GetName() const;
    bool SetName(const stdext::tstring& name);

private:
    friend class SampleImage;

    void StoreStartIndex(int value) { bytes.Set<std::uint16_t, 0>(static_cast<std::uint16_t>(value)); }
    void StoreIndexCount(int value) { bytes.Set<std::uint8_t, 2>(static_cast<std::uint8_t>(value)); }
    void StoreOffsetCount(int value) { bytes.Set<std::uint8_t, 3>(static_cast<std::uint8_t>(value)); }

    RecordBytes<28> bytes;
};

class SampleImage::Index
{
public:
    Index();
    // Stores every value unchecked, truncated to its field; the unknown fields become 0.
    Index(int sampleId, int bank, int topKey, int originalKey, bool constantPitch, int pitch, int level,
          int filterCutoff, int filterResonance, int fadeInTime, int levelBoost, int lowBoost, int eqLow,
          int eqMid, int eqHigh);

    int GetSampleId() const { return bytes.Get<std::int16_t, 0>(); }
    bool SetSampleId(int value);
    int GetBank() const { return bytes.Get<std::uint8_t, 2>(); }
    bool SetBank(int value);
    int GetTopKey() const { return bytes.Get<std::uint8_t, 3>(); }
    bool SetTopKey(int value);
    int GetOriginalKey() const { return bytes.Get<std::uint8_t, 4>(); }
    bool SetOriginalKey(int value);
    bool GetConstantPitch() const { return bytes.Get<std::uint8_t, 5>() != 0; }
    bool SetConstantPitch(bool value);
    int GetPitch() const { return bytes.Get<std::int16_t, 6>(); }
    bool SetPitch(int value);
    int GetLevel() const { return bytes.Get<std::int8_t, 8>(); }
    bool SetLevel(int value);
    int GetUnknown1() const { return bytes.Get<std::uint8_t, 9>(); }
    bool SetUnknown1(int value);
    int GetUnknown2() const { return bytes.Get<std::uint8_t, 10>(); }
    bool SetUnknown2(int value);
    int GetFilterCutoff() const { return bytes.Get<std::int8_t, 11>(); }
    bool SetFilterCutoff(int value);
    int GetFilterResonance() const { return bytes.Get<std::uint8_t, 12>(); }
    bool SetFilterResonance(int value);
    int GetFadeInTime() const { return bytes.Get<std::uint8_t, 13>(); }
    bool SetFadeInTime(int value);
    int GetUnknown3() const { return bytes.Get<std::uint8_t, 14>(); }
    bool SetUnknown3(int value);
    int GetLevelBoost() const { return bytes.Get<std::uint8_t, 15>(); }
    bool SetLevelBoost(int value);
    int GetLowBoost() const { return bytes.Get<std::uint8_t, 16>(); }
    bool SetLowBoost(int value);
    int GetEqLow() const { return bytes.Get<std::int8_t, 17>(); }
    bool SetEqLow(int value);
    int GetEqMid() const { return bytes.Get<std::int8_t, 18>(); }
    bool SetEqMid(int value);
    int GetEqHigh() const { return bytes.Get<std::int8_t, 19>(); }
    bool SetEqHigh(int value);

private:
    template <class T, std::size_t Offset> bool SetRanged(int value, int minimum, int maximum, int line);
    template <std::size_t Offset> bool SetUnknown(int value, int ruleLine, int rangeLine);

    RecordBytes<20> bytes;
};

class SampleImage::Sample
{
public:
    Sample();
    // Stores every value unchecked; Unknown4 and Unknown5 take the start address.
    Sample(std::int16_t pitch, std::int8_t loopTune, bool reverse, bool oneShot, bool boost12dB,
           std::int16_t filterCoefficient1, std::int16_t filterCoefficient2, std::uint32_t startAddress,
           std::uint32_t offset1Address, std::uint32_t loopAddress, std::uint32_t endAddress,
           std::uint32_t offset2Address, std::uint32_t offset3Address, std::uint32_t offset4Address,
           std::uint32_t offset5Address, std::uint32_t offset6Address, std::uint32_t offset7Address,
           std::uint32_t offset8Address, std::uint32_t bufferAddress, std::uint32_t bufferSize,
           const stdext::tstring& name);

    int GetPitch() const { return bytes.Get<std::int16_t, 0>(); }
    bool SetPitch(int value);
    int GetLoopTune() const { return bytes.Get<std::int8_t, 2>(); }
    bool SetLoopTune(int value);
    int GetUnknown1() const { return GetFlagBits<0, 3>(); }
    bool SetUnknown1(int value);
    bool GetReverse() const { return GetFlagBits<3, 1>() != 0; }
    bool SetReverse(bool value);
    int GetUnknown2() const { return GetFlagBits<4, 1>(); }
    bool SetUnknown2(int value);
    bool GetOneShot() const { return GetFlagBits<5, 1>() != 0; }
    bool SetOneShot(bool value);
    bool GetBoost12dB() const { return GetFlagBits<6, 1>() != 0; }
    bool SetBoost12dB(bool value);
    int GetUnknown3() const { return GetFlagBits<7, 1>(); }
    bool SetUnknown3(int value);
    int GetFilterCoefficient1() const { return bytes.Get<std::int16_t, 4>(); }
    bool SetFilterCoefficient1(int value);
    int GetFilterCoefficient2() const { return bytes.Get<std::int16_t, 6>(); }
    bool SetFilterCoefficient2(int value);

    std::uint32_t GetStartAddress() const { return GetAddress<StartWord>(); }
    bool SetStartAddress(std::uint32_t value);
    std::uint32_t GetOffset1Address() const { return GetAddress<Offset1Word>(); }
    bool SetOffset1Address(std::uint32_t value);
    std::uint32_t GetLoopAddress() const { return GetAddress<LoopWord>(); }
    bool SetLoopAddress(std::uint32_t value);
    std::uint32_t GetEndAddress() const { return GetAddress<EndWord>(); }
    bool SetEndAddress(std::uint32_t value);
    std::uint32_t GetUnknown4() const { return GetAddress<Unknown4Word>(); }
    bool SetUnknown4(std::uint32_t value);
    std::uint32_t GetUnknown5() const { return GetAddress<Unknown5Word>(); }
    bool SetUnknown5(std::uint32_t value);
    std::uint32_t GetOffset2Address() const { return GetAddress<Offset2Word>(); }
    bool SetOffset2Address(std::uint32_t value);
    std::uint32_t GetOffset3Address() const { return GetAddress<Offset2Word + 4>(); }
    bool SetOffset3Address(std::uint32_t value);
    std::uint32_t GetOffset4Address() const { return GetAddress<Offset2Word + 8>(); }
    bool SetOffset4Address(std::uint32_t value);
    std::uint32_t GetOffset5Address() const { return GetAddress<Offset2Word + 12>(); }
    bool SetOffset5Address(std::uint32_t value);
    std::uint32_t GetOffset6Address() const { return GetAddress<Offset2Word + 16>(); }
    bool SetOffset6Address(std::uint32_t value);
    std::uint32_t GetOffset7Address() const { return GetAddress<Offset2Word + 20>(); }
    bool SetOffset7Address(std::uint32_t value);
    std::uint32_t GetOffset8Address() const { return GetAddress<Offset2Word + 24>(); }
    bool SetOffset8Address(std::uint32_t value);
    std::uint32_t GetBufferAddress() const { return bytes.Get<std::uint32_t, 60>(); }
    bool SetBufferAddress(std::uint32_t value);
    std::uint32_t GetBufferSize() const { return bytes.Get<std::uint32_t, 64>(); }
    // Sets BufferSize to twice the number of points from start to end; true when it changed.
    bool AdjustBufferSize();

    stdext::tstring GetName() const;
    bool SetName(const stdext::tstring& name);

private:
    friend class SampleImage;

    static constexpr std::size_t StartWord = 8;
    static constexpr std::size_t Offset1Word = 12;
    static constexpr std::size_t LoopWord = 16;
    static constexpr std::size_t EndWord = 20;
    static constexpr std::size_t Unknown4Word = 24;
    static constexpr std::size_t Unknown5Word = 28;
    static constexpr std::size_t Offset2Word = 32;
    static constexpr std::uint32_t AddressMask = 0x00FFFFFF;
    static constexpr std::uint32_t StartTag = 0x83;
    static constexpr std::uint32_t AddressTag = 0x03;

    // The addresses kept between start and end, in the order the cascades visit them.
    struct DependentAddress
    {
        std::uint32_t (Sample::*get)() const;
        bool (Sample::*set)(std::uint32_t);
    };
    static const std::array<DependentAddress, 9> DependentAddresses;

    template <std::size_t Word> std::uint32_t GetAddress() const
    {
        return bytes.Get<std::uint32_t, Word>() & AddressMask;
    }
    template <std::size_t Word> void StoreAddress(std::uint32_t value, std::uint32_t tag)
    {
        bytes.Set<std::uint32_t, Word>((value & AddressMask) | (tag << 24));
    }
    template <std::size_t Word> bool SetDependentAddress(std::uint32_t value, int line);
    template <std::size_t Word> bool SetUnknownAddress(std::uint32_t value, int ruleLine, int rangeLine);
    template <int Shift, int Width> int GetFlagBits() const
    {
        return (bytes.Get<std::uint8_t, 3>() >> Shift) & ((1 << Width) - 1);
    }
    template <int Shift, int Width> bool SetFlagBits(int value);
    template <class T, std::size_t Offset> bool SetRanged(int value, int minimum, int maximum, int line);
    template <int Shift, int Width> bool SetUnknownFlag(int value, int ruleLine, int rangeLine);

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
    // The sums are formed in double in this order and then rounded, so the output is bit-exact.
    const double a1 = static_cast<float>(filterCoefficient1 * ImageFormat::FilterCoefficientUnit);
    const double a2 = static_cast<float>(filterCoefficient2 * ImageFormat::FilterCoefficientUnit);
    float y1 = 0.0f;
    float y2 = 0.0f;
    for (; sourceBegin != sourceEnd; ++sourceBegin, ++destinationBegin)
    {
        const double sum =
            static_cast<double>(linearTable[static_cast<std::uint8_t>(*sourceBegin)]) + y1 * a1 + y2 * a2;
        float y = static_cast<float>(sum);
        // Rarely out of range: a branch keeps the clamp out of the chain of steps that each point waits for.
        if (!(std::abs(y) <= 1.0f)) [[unlikely]]
        {
            y = std::min(std::max(y, -1.0f), 1.0f);
        }
        *destinationBegin = y;
        y2 = y1;
        y1 = y;
    }
}

template <class SourceIterator, class DestinationIterator>
void SampleImage::EncodeSampleData(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                                   SourceIterator sourceBegin, SourceIterator sourceEnd,
                                   DestinationIterator destinationBegin) const
{
    SampleDataEncoder encoder(static_cast<float>(filterCoefficient1 * ImageFormat::FilterCoefficientUnit),
                              static_cast<float>(filterCoefficient2 * ImageFormat::FilterCoefficientUnit));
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
    ++sampleDataRevision;
    std::transform(sampleDataBegin, sampleDataEnd, sampleData->begin() + actualSampleDataSize,
                   [](auto byte) { return static_cast<std::uint8_t>(byte); });
    CommitInsertedSample(std::move(inserted), static_cast<std::uint32_t>(length), samplePosition);
}

} // namespace Velmora::Core::DataModels
