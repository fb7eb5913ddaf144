#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"
#include "MainDataModelTestSupport.h"

// Damaged image pairs, one case each: "META.IMG" cut inside the header and inside each kind of record,
// counts that the file cannot back, runs, sample ids and addresses that break the rules between the records,
// and "SAMPLE.IMG" short, long, with a wrong trailer, missing, or a folder. Each pair either fails to load
// with its documented error, or loads as the documented repair gives it (records the file does not reach
// take the values of a new record, a short "SAMPLE.IMG" the zeros and trailer of an empty image), and the
// consistency query then names the first rule the pair breaks. The files stay as they were.

namespace Velmora::Core::DataModels
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr HRESULT FileNotFound = HRESULT_FROM_WIN32(Orbilex::Core::Win32Error::FileNotFound);
constexpr std::uint32_t AllOnes = 0xFFFFFFFF;

// The sound pair the cases damage: multisamples "Piano" (indices 0 and 1) and "Bass" (index 2), samples
// "Piano C4" at 0 to 99 and "Bass E1" at 100 to 299.
struct Records
{
    static SampleImage::Index Zone(int sampleId, int topKey)
    {
        return SampleImage::Index(sampleId, 2, topKey, topKey, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    static SampleImage::Sample Sound(std::uint32_t start, std::uint32_t end, const std::wstring& name)
    {
        return SampleImage::Sample(-188, 0, false, false, false, 0, 0, start, start, start, end, start, start,
                                   start, start, start, start, start, 0, 2 * (end - start + 1), name);
    }

    Bytes Get() const
    {
        ImageBytes header;
        header.Header(counts[0], counts[1], counts[2]);
        Bytes bytes = header.Get();
        auto append = [&bytes](const auto& records)
        {
            for (const auto& record : records)
            {
                const Bytes recordBytes = ImageBytes::Of(record);
                bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
            }
        };
        append(multisamples);
        append(indices);
        append(samples);
        return bytes;
    }

    std::array<std::uint32_t, 3> counts{2, 3, 2};
    std::vector<SampleImage::Multisample> multisamples{{0, 2, 8, L"Piano"}, {2, 1, 8, L"Bass"}};
    std::vector<SampleImage::Index> indices{Zone(0, 60), Zone(1, 72), Zone(-1, 40)};
    std::vector<SampleImage::Sample> samples{Sound(0, 99, L"Piano C4"), Sound(100, 299, L"Bass E1")};
};

// Where the records of the sound pair begin in "META.IMG".
constexpr std::size_t SecondMultisample = 28 + 28;
constexpr std::size_t SecondIndex = 28 + 2 * 28 + 20;
constexpr std::size_t SecondSample = 28 + 2 * 28 + 3 * 20 + 92;

Bytes Meta(const std::function<void(Records&)>& damage = {})
{
    Records records;
    if (damage)
    {
        damage(records);
    }
    return records.Get();
}

// The damages that break a rule between the records, used by more than one test.
void PutARunOutsideTheIndexList(Records& records)
{
    records.multisamples[1] = SampleImage::Multisample(2, 3, 8, L"Bass");
}
void MakeRunsOverlap(Records& records)
{
    records.multisamples[1] = SampleImage::Multisample(1, 2, 8, L"Bass");
}
void PutAStartAboveTheEnd(Records& records)
{
    records.samples[0] = Records::Sound(500, 100, L"R");
}
void PutAnEndBeyondTheDataArea(Records& records)
{
    records.samples[1] = Records::Sound(100, 0xFFFFFF, L"Long");
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes PatternedData(std::size_t size)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        data[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
    }
    return data;
}

Bytes FullSampleData()
{
    Bytes data = PatternedData(SampleImage::SampleDataSize);
    std::copy(SampleImage::Trailer.begin(), SampleImage::Trailer.end(), data.end() - 4);
    return data;
}

// What lies at "META.IMG" or "SAMPLE.IMG": nothing, a folder, or a file of these bytes.
struct Entry
{
    enum class Kind
    {
        Absent,
        Folder,
        File,
    };
    Kind kind = Kind::File;
    Bytes bytes;
};

Entry File(Bytes bytes)
{
    return {Entry::Kind::File, std::move(bytes)};
}
const Entry Absent{Entry::Kind::Absent, {}};
const Entry Folder{Entry::Kind::Folder, {}};
// A short "SAMPLE.IMG", enough for the records' data; the repair fills the rest.
const Entry SmallData = File(PatternedData(300));

struct Refused
{
    HRESULT resultCode;
    int line;
};

struct Loaded
{
    std::array<std::uint32_t, 3> counts;
    std::wstring fault;
};

struct DamagedPair
{
    std::string name;
    Entry meta;
    Entry sample;
    std::optional<Refused> refused;
    Loaded loaded;
};

void PrintTo(const DamagedPair& pair, std::ostream* out)
{
    *out << pair.name;
}

DamagedPair RefusedPair(std::string name, Entry meta, Entry sample, HRESULT resultCode, int line)
{
    return {std::move(name), std::move(meta), std::move(sample), Refused{resultCode, line}, {}};
}

DamagedPair LoadedPair(std::string name, Bytes meta, std::array<std::uint32_t, 3> counts,
                       std::wstring fault = {}, Entry sample = SmallData)
{
    return {
        std::move(name), File(std::move(meta)), std::move(sample), std::nullopt, {counts, std::move(fault)}};
}

std::vector<DamagedPair> TruncatedMetaImages()
{
    const Bytes whole = Meta();
    return {
        // The bytes of the header that did not come keep the values of a new image's header.
        LoadedPair("EmptyMetaImage", {}, {0, 0, 0}),
        LoadedPair("CutInsideTheMakerId", Cut(whole, 2), {0, 0, 0}),
        LoadedPair("CutInsideTheFormatId", Cut(whole, 6), {0, 0, 0}),
        RefusedPair("CutInsideAForeignMakerId", File({'K', 'X'}), SmallData, E_FAIL, 1408),
        RefusedPair("CutInsideAForeignFormatId", File({'K', 'O', 'R', 'G', '0', '2'}), SmallData, E_FAIL,
                    1409),
        LoadedPair("CutInsideTheMultisampleCount", Cut(whole, 13), {2, 0, 0}),
        LoadedPair("CutInsideTheSampleCount", Cut(whole, 25), {2, 3, 2}),
        LoadedPair("CutAfterTheHeader", Cut(whole, 28), {2, 3, 2}),
        LoadedPair("CutInsideAMultisample", Cut(whole, SecondMultisample + 10), {2, 3, 2}),
        LoadedPair("CutInsideAnIndex", Cut(whole, SecondIndex + 5), {2, 3, 2}),
        // The end address is among the bytes that did not come, so it is a new record's 0.
        LoadedPair("CutInsideASample", Cut(whole, SecondSample + 14), {2, 3, 2},
                   L"Sample 1 starts at 100, after its end at 0."),
        LoadedPair("CutInsideTheLastName", Cut(whole, whole.size() - 1), {2, 3, 2}),
    };
}

std::vector<DamagedPair> ImpossibleCounts()
{
    auto counts = [](std::uint32_t m, std::uint32_t i, std::uint32_t s) {
        return [=](Records& records) { records.counts = {m, i, s}; };
    };
    return {
        LoadedPair("MoreSamplesThanTheFileHolds", Meta(counts(2, 3, 40)), {2, 3, 40}),
        LoadedPair("OnlyAHeaderClaimingHundreds", Cut(Meta(counts(100, 200, 300)), 28), {100, 200, 300}),
        // Index records read where the file holds sample records: the runs then overlap.
        LoadedPair("MoreIndicesThanTheFileHolds", Meta(counts(2, 4, 2)), {2, 4, 2},
                   L"Index record 3 refers to sample -188, but there are 2 sample records."),
        RefusedPair("MultisampleCountOfAllOnes", File(Meta(counts(AllOnes, 3, 2))), SmallData, E_INVALIDARG,
                    0),
        RefusedPair("IndexCountOfAllOnes", File(Meta(counts(2, AllOnes, 2))), SmallData, E_INVALIDARG, 0),
        RefusedPair("SampleCountOfAllOnes", File(Meta(counts(2, 3, AllOnes))), SmallData, E_INVALIDARG, 0),
    };
}

std::vector<DamagedPair> BrokenRelations()
{
    return {
        LoadedPair("ARunOutsideTheIndexList", Meta(PutARunOutsideTheIndexList), {2, 3, 2},
                   L"Multisample 1 owns index records 2 to 4, beyond the 3 index records."),
        LoadedPair(
            "ARunStartingBeyondTheIndexList",
            Meta([](Records& r) { r.multisamples[0] = SampleImage::Multisample(60000, 255, 8, L"P"); }),
            {2, 3, 2}, L"Multisample 0 owns index records 60000 to 60254, beyond the 3 index records."),
        LoadedPair("OverlappingRuns", Meta(MakeRunsOverlap), {2, 3, 2},
                   L"Multisamples 0 and 1 share index record 1."),
        LoadedPair("ASampleIdBeyondTheSamples", Meta([](Records& r) { r.indices[0].SetSampleId(7); }),
                   {2, 3, 2}, L"Index record 0 refers to sample 7, but there are 2 sample records."),
        LoadedPair("ASampleIdBelowNone", Meta([](Records& r) { r.indices[2] = Records::Zone(-2, 40); }),
                   {2, 3, 2}, L"Index record 2 refers to sample -2, but there are 2 sample records."),
        LoadedPair("AStartAboveTheEnd", Meta(PutAStartAboveTheEnd), {2, 3, 2},
                   L"Sample 0 starts at 500, after its end at 100."),
        LoadedPair("AnEndBeyondTheDataArea", Meta(PutAnEndBeyondTheDataArea), {2, 3, 2},
                   L"Sample 1 ends at 16777215, beyond the data area, which ends at 16777211."),
        LoadedPair("BothAddressesOnTheTrailer",
                   Meta([](Records& r) { r.samples[1] = Records::Sound(16777213, 16777214, L"T"); }),
                   {2, 3, 2}, L"Sample 1 ends at 16777214, beyond the data area, which ends at 16777211."),
    };
}

std::vector<DamagedPair> DamagedSampleImages()
{
    Bytes longer = FullSampleData();
    longer.resize(longer.size() + 100, 0x77);
    Bytes wrongTrailer = FullSampleData();
    wrongTrailer.back() = 0x02;
    return {
        LoadedPair("EmptySampleImage", Meta(), {2, 3, 2}, {}, File({})),
        LoadedPair("SampleImageCutInsideTheTrailer", Meta(), {2, 3, 2}, {},
                   File(Cut(FullSampleData(), SampleImage::SampleDataSize - 2))),
        LoadedPair("LongSampleImage", Meta(), {2, 3, 2}, {}, File(longer)),
        RefusedPair("WrongTrailer", File(Meta()), File(wrongTrailer), E_FAIL, 1436),
        RefusedPair("SampleImageMissing", File(Meta()), Absent, FileNotFound, 1398),
        RefusedPair("MetaImageMissing", Absent, SmallData, FileNotFound, 1395),
        RefusedPair("EmptyFolder", Absent, Absent, FileNotFound, 1395),
        RefusedPair("MetaImageIsAFolder", Folder, SmallData, FileNotFound, 1395),
        RefusedPair("SampleImageIsAFolder", File(Meta()), Folder, FileNotFound, 1398),
    };
}

void Put(const std::filesystem::path& path, const Entry& entry)
{
    if (entry.kind == Entry::Kind::Folder)
    {
        std::filesystem::create_directory(path);
    }
    else if (entry.kind == Entry::Kind::File)
    {
        WriteBytes(path, entry.bytes);
    }
}

// Every entry of the folder with its bytes; a folder shows as its name alone.
std::map<std::string, Bytes> Contents(const TemporaryFolder& folder)
{
    std::map<std::string, Bytes> contents;
    for (const std::string& name : folder.Entries())
    {
        const std::filesystem::path path = folder.Path(name);
        contents[name] = std::filesystem::is_directory(path) ? Bytes{} : ReadBytes(path);
    }
    return contents;
}

// The data a load gives: the file's bytes as far as they reach, then those of an empty image.
void ExpectDataAsRepaired(const SampleImage& image, const Entry& sample)
{
    Bytes expected = ImageBytes::EmptySampleData();
    const std::size_t size = std::min(sample.bytes.size(), expected.size());
    std::copy_n(sample.bytes.begin(), size, expected.begin());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.GetSampleData().begin()));
}

class DamagedImagePairs : public testing::TestWithParam<DamagedPair>
{
protected:
    TemporaryFolder folder;
    SampleImage image;
};

TEST_P(DamagedImagePairs, LoadWithTheirErrorOrAsRepairedAndStayUnchanged)
{
    const DamagedPair& pair = GetParam();
    Put(folder.Path("META.IMG"), pair.meta);
    Put(folder.Path("SAMPLE.IMG"), pair.sample);
    const std::map<std::string, Bytes> before = Contents(folder);

    if (pair.refused)
    {
        Testing::ExpectFailure([&] { image.Load(folder.WidePath()); }, pair.refused->resultCode,
                               L"SampleImage.cpp", pair.refused->line);
    }
    else
    {
        ASSERT_NO_THROW(image.Load(folder.WidePath()));
        const auto& header = image.GetMetaImageHeader();
        EXPECT_EQ((std::array{header.GetMultisampleCount(), header.GetIndexCount(), header.GetSampleCount()}),
                  pair.loaded.counts);
        EXPECT_EQ(image.GetSamples().size(), pair.loaded.counts[2]);
        EXPECT_EQ(image.CheckConsistency(), pair.loaded.fault);
        ExpectDataAsRepaired(image, pair.sample);
    }
    EXPECT_EQ(Contents(folder), before);
}

auto Named = [](const testing::TestParamInfo<DamagedPair>& info) { return info.param.name; };

INSTANTIATE_TEST_SUITE_P(Truncated, DamagedImagePairs, testing::ValuesIn(TruncatedMetaImages()), Named);
INSTANTIATE_TEST_SUITE_P(Counts, DamagedImagePairs, testing::ValuesIn(ImpossibleCounts()), Named);
INSTANTIATE_TEST_SUITE_P(Relations, DamagedImagePairs, testing::ValuesIn(BrokenRelations()), Named);
INSTANTIATE_TEST_SUITE_P(SampleImage, DamagedImagePairs, testing::ValuesIn(DamagedSampleImages()), Named);

// The operations that would read outside a list or the data of a damaged pair refuse it before they change
// anything, and a damaged pair is no source to import from.
struct RefusedEdit
{
    const char* name;
    std::function<void(Records&)> damage;
    std::function<void(SampleImage&)> edit;
};

TEST(DamagedImageEdits, AreRefusedBeforeAnythingChanges)
{
    const RefusedEdit edits[] = {
        {"index into a run outside the list", PutARunOutsideTheIndexList,
         [](SampleImage& image) { image.InsertIndex(1, 3); }},
        {"remove a multisample whose run lies outside", PutARunOutsideTheIndexList,
         [](SampleImage& image) { image.RemoveMultisample(1); }},
        {"copy a multisample whose run lies outside", PutARunOutsideTheIndexList,
         [](SampleImage& image) { image.CopyMultisample(1, 0); }},
        {"check the keys of a run outside", PutARunOutsideTheIndexList,
         [](SampleImage& image) { image.CheckIndices(1); }},
        {"compact a sample that starts above its end", PutAStartAboveTheEnd,
         [](SampleImage& image) { image.OptimizeSamples(); }},
        {"compact a sample that ends beyond the data area", PutAnEndBeyondTheDataArea,
         [](SampleImage& image) { image.OptimizeSamples(); }},
        {"import from a pair whose runs overlap", MakeRunsOverlap,
         [](SampleImage& image)
         {
             SampleImage target;
             target.Import(image, {true, true}, {true, true});
         }},
    };
    for (const RefusedEdit& edit : edits)
    {
        SCOPED_TRACE(edit.name);
        TemporaryFolder folder;
        WriteBytes(folder.Path("META.IMG"), Meta(edit.damage));
        WriteBytes(folder.Path("SAMPLE.IMG"), SmallData.bytes);
        SampleImage image;
        image.Load(folder.WidePath());
        const std::string described = Testing::ImageFixture::Describe(image);
        const std::uint32_t actualSize = image.GetActualSampleDataSize();
        Testing::ExpectFailure([&] { edit.edit(image); }, E_FAIL);
        EXPECT_EQ(Testing::ImageFixture::Describe(image), described);
        EXPECT_EQ(image.GetActualSampleDataSize(), actualSize);
    }
}

// The data model decodes what exists of a damaged record and nothing of one that starts above its end.
TEST(DamagedImageDecoding, KeepsInsideTheDataArea)
{
    TemporaryFolder folder;
    WriteBytes(folder.Path("META.IMG"), Meta(
                                            [](Records& records)
                                            {
                                                PutAStartAboveTheEnd(records);
                                                PutAnEndBeyondTheDataArea(records);
                                            }));
    WriteBytes(folder.Path("SAMPLE.IMG"), FullSampleData());
    const auto model = Testing::MakeMainDataModel();
    model->Load(folder.WidePath());

    model->DecodeSampleData(0, 500, 100);
    EXPECT_EQ(model->GetDecodedSampleData(100), 0.0);
    EXPECT_EQ(model->GetDecodedSampleData(500), 0.0);

    model->DecodeSampleData(1, 100, 0xFFFFFF);
    EXPECT_NE(model->GetDecodedSampleData(SampleImage::AddressLimit), 0.0);
    EXPECT_EQ(model->GetDecodedSampleData(SampleImage::AddressLimit + 1), 0.0);
    EXPECT_EQ(model->GetDecodedSampleData(0xFFFFFF), 0.0);
}

} // namespace
} // namespace Velmora::Core::DataModels
