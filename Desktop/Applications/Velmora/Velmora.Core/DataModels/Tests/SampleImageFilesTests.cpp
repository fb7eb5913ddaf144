/*
 * Checks how a sample image is read from and written to the pair "META.IMG" and "SAMPLE.IMG".
 * Bytes laid out by hand go in through files or memory streams, and the accessors or the saved
 * bytes are compared with them, so a mistake made alike in loading and saving still shows. One
 * fixture holds a temporary folder and an image, and the fixtures for refused loads and failed
 * saves derive from it. The failure tests also check what the exception leaves behind in the image
 * or in the folder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"
#include "Orbilex/Core/MemoryStream.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Compared element by element with the entries of a folder, so the order matters. A backup or
// record file left behind by a save makes the comparison fail.
const std::vector<std::string> PairOnly{"META.IMG", "SAMPLE.IMG"};

// A pair that sets every byte: unknown header fields, names with bytes after their NUL and without
// any NUL, all flag bits, and address words whose tag bytes the system never writes.
std::vector<std::uint8_t> HandBuiltMetaImage()
{
    ImageBytes bytes;
    // The header takes 28 bytes: 8 of ids, then five words with an unknown, the multisample count
    // 2, another unknown, the index count 3 and the sample count 2. The counts must match the
    // records appended below, as the loader goes by them and not by the length of the file.
    bytes.Text("KORG0001").U32(0xA1B2C3D4).U32(2).U32(0x01020304).U32(3).U32(2);
    // A multisample takes 28 bytes: start index 1, index count 2, offset count 5 and a 24-byte
    // name. The name is 11 bytes with a NUL inside plus 13 letters; without the explicit length 11
    // the string would stop at the NUL.
    bytes.U16(1).U8(2).U8(5).Text(std::string("Strings\0xyz", 11) + std::string(13, 'q'));
    // Start 0 with count 1 takes index 0, while the multisample before takes 1 and 2, so together
    // they cover the three indices without overlap.
    bytes.U16(0).U8(1).U8(8).Text("Piano                   ");
    for (int i = 0; i < 3; ++i)
    {
        // The sample ids are 0, 1 and -1. The 18 bytes that follow fill a 20-byte record with
        // values that differ by position, such as 0x10 * 1 + 2 * 7 = 30 for the first of record 1,
        // so a dropped or swapped byte shows.
        bytes.U16(static_cast<std::uint16_t>(i == 2 ? -1 : i));
        for (int b = 2; b < 20; ++b)
        {
            bytes.U8(static_cast<std::uint8_t>(0x10 * i + b * 7));
        }
    }
    // First 8 of the 92 bytes of a sample. The last value, 0xEF1F, is 61215 unsigned and reads
    // back as 61215 - 65536 = -4321.
    bytes.U16(static_cast<std::uint16_t>(-188))
        .U8(static_cast<std::uint8_t>(-5))
        .U8(0xFF)
        .U16(1234)
        .U16(0xEF1F);
    // Bytes 8 to 31 of the record: start, offset 1, loop, end and two unknown words. Only the low
    // 24 bits are the address, so 0x5A000010 reads as 0x10, and the differing top bytes show
    // whether a save keeps them.
    bytes.U32(0x5A000010).U32(0x77000020).U32(0x03000030).U32(0x00000063).U32(0x12345678).U32(0xFFFFFFFF);
    for (std::uint32_t n = 2; n <= 8; ++n)
    {
        // Offsets 2 to 8, each under a different top byte: n = 8 gives 0x80000018, which reads as
        // 0x18.
        bytes.U32((n << 28) | (0x10 + n));
    }
    bytes.U32(0xDEADBEEF).U32(200).Text("Bright \xE9lan pad 24 bytes");
    bytes.U16(0).U8(0).U8(0x13).U16(0).U16(0);
    // This sample starts at 0x32, inside the first one, which runs from 0x10 to 0x63. Its end 0x95
    // is the highest in the image, so the used size is 0x96.
    bytes.U32(0x83000032).U32(0x03000032).U32(0x03000040).U32(0x03000095).U32(0x03000032).U32(0x03000032);
    for (int n = 2; n <= 8; ++n)
    {
        bytes.U32(0x03000032);
    }
    bytes.U32(200).U32(200).Text("Second                  ");
    return bytes.Get();
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::vector<std::uint8_t> RandomSampleData(unsigned seed)
{
    std::vector<std::uint8_t> data(SampleImage::SampleDataSize);
    std::mt19937 random(seed);
    for (auto& byte : data)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    // Overwrites the last four random bytes, because the loader refuses a wrong trailer while
    // validation is on.
    std::copy(SampleImage::Trailer.begin(), SampleImage::Trailer.end(), data.end() - 4);
    return data;
}

// GoogleTest builds a new fixture object for each test, so neither the folder nor the image
// carries anything over from one test to the next.
class SampleImageFiles : public ::testing::Test
{
protected:
    // An empty subfolder puts the pair straight into the temporary folder.
    void WritePair(const std::vector<std::uint8_t>& meta, const std::vector<std::uint8_t>& data,
                   const std::string& subfolder = {}) const
    {
        std::filesystem::create_directories(folder.Path(subfolder));
        WriteBytes(folder.Path(subfolder) / "META.IMG", meta);
        WriteBytes(folder.Path(subfolder) / "SAMPLE.IMG", data);
    }
    // Loads the pair from "source" and saves it into "copy".
    void ExpectSavedUnchanged(const std::vector<std::uint8_t>& meta, const std::vector<std::uint8_t>& data)
    {
        WritePair(meta, data, "source");
        image.Load(folder.WidePath("source"));
        // Save does not create its target folder, as AFolderThatIsMissingCreatesNothing shows, so
        // it has to exist beforehand.
        std::filesystem::create_directory(folder.Path("copy"));
        image.Save(folder.WidePath("copy"));
        EXPECT_EQ(Read("copy/META.IMG"), meta);
        EXPECT_EQ(Read("copy/SAMPLE.IMG"), data);
    }
    // Loads the pair from bytes, without files.
    void LoadBytes(const std::vector<std::uint8_t>& meta, const std::vector<std::uint8_t>& data)
    {
        Orbilex::Core::MemoryStream metaImage(meta);
        Orbilex::Core::MemoryStream sampleImage(data);
        image.Load(metaImage, sampleImage);
    }
    std::vector<std::uint8_t> Read(const std::string& name) const { return ReadBytes(folder.Path(name)); }

    TemporaryFolder folder;
    SampleImage image;
};

TEST_F(SampleImageFiles, NewImageSavesTheDocumentedBytes)
{
    image.Save(folder.WidePath());

    ImageBytes expected;
    expected.Header(0, 0, 0);
    EXPECT_EQ(Read("META.IMG"), expected.Get());
    EXPECT_EQ(Read("SAMPLE.IMG"), ImageBytes::EmptySampleData());
    EXPECT_EQ(folder.Entries(), PairOnly);
    EXPECT_EQ(image.GetActualSampleDataSize(), 0u);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

TEST_F(SampleImageFiles, HandBuiltPairRoundTripsByteForByte)
{
    const std::vector<std::uint8_t> meta = HandBuiltMetaImage();
    const std::vector<std::uint8_t> data = RandomSampleData(7);
    ExpectSavedUnchanged(meta, data);

    // Saving over the pair it came from replaces both files and leaves nothing else behind.
    image.Save(folder.WidePath("source"));
    EXPECT_EQ(Read("source/META.IMG"), meta);
    EXPECT_EQ(Read("source/SAMPLE.IMG"), data);
    EXPECT_EQ(folder.Entries("source"), PairOnly);
}

TEST_F(SampleImageFiles, AccessorsReadTheDocumentedOffsets)
{
    LoadBytes(HandBuiltMetaImage(), RandomSampleData(3));

    const auto& header = image.GetMetaImageHeader();
    EXPECT_EQ(header.GetUnknown1(), 0xA1B2C3D4u);
    EXPECT_EQ(header.GetUnknown2(), 0x01020304u);
    ASSERT_EQ(image.GetMultisamples().size(), 2u);
    const auto& strings = *image.GetMultisamples()[0];
    EXPECT_EQ(strings.GetStartIndex(), 1);
    EXPECT_EQ(strings.GetIndexCount(), 2);
    EXPECT_EQ(strings.GetOffsetCount(), 5);
    // The name ends at its NUL. The bytes behind it are invisible here, but the round trip test
    // shows that they are kept.
    EXPECT_EQ(strings.GetName(), L"Strings");
    EXPECT_EQ(image.GetIndices()[2]->GetSampleId(), -1);

    ASSERT_EQ(image.GetSamples().size(), 2u);
    const auto& sample = *image.GetSamples()[0];
    EXPECT_EQ(sample.GetPitch(), -188);
    EXPECT_EQ(sample.GetLoopTune(), -5);
    // The flag byte 0xFF splits into a field of three bits, which reads 7, the three switches on
    // the next line and two single bits, whose sum of 2 means that both are set.
    EXPECT_EQ(sample.GetUnknown1(), 7);
    EXPECT_TRUE(sample.GetReverse() && sample.GetOneShot() && sample.GetBoost12dB());
    EXPECT_EQ(sample.GetUnknown2() + sample.GetUnknown3(), 2);
    EXPECT_EQ(sample.GetFilterCoefficient2(), -4321);
    EXPECT_EQ(sample.GetStartAddress(), 0x10u);
    EXPECT_EQ(sample.GetOffset1Address(), 0x20u);
    EXPECT_EQ(sample.GetEndAddress(), 0x63u);
    EXPECT_EQ(sample.GetUnknown4(), 0x345678u);
    EXPECT_EQ(sample.GetUnknown5(), 0xFFFFFFu);
    EXPECT_EQ(sample.GetOffset8Address(), 0x18u);
    EXPECT_EQ(sample.GetBufferAddress(), 0xDEADBEEFu);
    EXPECT_EQ(sample.GetName(), L"Bright \u00E9lan pad 24 bytes");
    EXPECT_EQ(image.GetActualSampleDataSize(), 0x96u);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

TEST_F(SampleImageFiles, AFolderWithOrWithoutTrailingSeparatorNamesThePair)
{
    WritePair(HandBuiltMetaImage(), RandomSampleData(5));
    for (const stdext::tstring& path :
         {folder.WidePath(), folder.WidePath() + L"/", folder.WidePath() + L"\\"})
    {
        // Starting from an empty image makes the count of 2 prove that this spelling of the path
        // was loaded, not that the previous pass left its records.
        image.Clear();
        image.Load(path);
        EXPECT_EQ(image.GetSamples().size(), 2u);
    }
}

TEST_F(SampleImageFiles, AddressWordsKeepTheirTagUntilSet)
{
    ImageBytes meta;
    // The start word 0x00000010 carries no tag, unlike the words after it. With the 17 zero words
    // below, the record has 8 + 16 + 68 = 92 bytes, one whole sample.
    meta.Header(0, 0, 1).U32(0).U32(0).U32(0x00000010).U32(0x03000010).U32(0x03000010).U32(0x03000100);
    for (int word = 0; word < 17; ++word)
    {
        meta.U32(0);
    }
    WritePair(meta.Get(), ImageBytes::EmptySampleData());
    image.Load(folder.WidePath());
    auto& sample = *image.GetSamples()[0];
    EXPECT_EQ(sample.GetStartAddress(), 16u);
    // Setting the address already held returns false and does not touch the word, so the save
    // below still writes the tag byte 0.
    EXPECT_FALSE(sample.SetStartAddress(16));

    image.Save(folder.WidePath());
    std::vector<std::uint8_t> saved = Read("META.IMG");
    EXPECT_EQ(saved, meta.Get());

    EXPECT_TRUE(sample.SetStartAddress(32));
    image.Save(folder.WidePath());
    saved = Read("META.IMG");
    // The start word lies 8 bytes into the record, which follows the 28-byte header. A real change
    // writes the whole word anew: address 32 becomes 0x83000020, stored low byte first.
    const std::vector<std::uint8_t> startWord(saved.begin() + 28 + 8, saved.begin() + 28 + 12);
    EXPECT_EQ(startWord, (std::vector<std::uint8_t>{0x20, 0x00, 0x00, 0x83}));
}

TEST_F(SampleImageFiles, ShortMetaImageFillsMissingBytesWithNewRecordValues)
{
    std::vector<std::uint8_t> meta = HandBuiltMetaImage();
    // Taking 30 bytes from the last 92-byte record leaves 62, which ends in the middle of the
    // buffer address at bytes 60 to 63.
    meta.resize(meta.size() - 30);
    LoadBytes(meta, RandomSampleData(9));

    ASSERT_EQ(image.GetSamples().size(), 2u);
    EXPECT_EQ(image.GetMetaImageHeader().GetSampleCount(), 2u);
    const SampleImage::Sample& cut = *image.GetSamples()[1];
    const SampleImage::Sample fresh;
    // The record keeps its first 62 bytes from the file and the rest of a new record.
    EXPECT_EQ(cut.GetStartAddress(), 0x32u);
    EXPECT_EQ(cut.GetBufferSize(), fresh.GetBufferSize());
    EXPECT_EQ(cut.GetName(), fresh.GetName());
    // Compares bytes 62 to 91 as raw memory, which relies on the record object having the same
    // layout as the record in the file.
    EXPECT_EQ(
        std::memcmp(reinterpret_cast<const char*>(&cut) + 62, reinterpret_cast<const char*>(&fresh) + 62, 30),
        0);
}

TEST_F(SampleImageFiles, HeaderOnlyFileGivesNewRecordsForEveryCount)
{
    ImageBytes meta;
    // The highest sample count allowed has to load; one more is refused in
    // CountsBeyondTheRecordFieldsAreRefusedBeforeAnythingChanges.
    meta.Header(1, 1, static_cast<std::uint32_t>(SampleImage::MaxSampleCount));
    LoadBytes(meta.Get(), ImageBytes::EmptySampleData());
    EXPECT_EQ(image.GetMultisamples().size(), 1u);
    EXPECT_EQ(image.GetIndices().size(), 1u);
    EXPECT_EQ(image.GetSamples().size(), static_cast<std::size_t>(SampleImage::MaxSampleCount));
    EXPECT_EQ(image.GetIndices()[0]->GetBank(), 2);
    // A new sample ends at address 0, and the used size is the highest end plus one, hence 1 and
    // not 0.
    EXPECT_EQ(image.GetActualSampleDataSize(), 1u);
}

TEST_F(SampleImageFiles, ShortAndLongSampleImages)
{
    std::vector<std::uint8_t> data(1000, 0x55);
    LoadBytes(HandBuiltMetaImage(), data);
    // After the 1000 bytes of the file, the image has to look like a new one, trailer included.
    std::vector<std::uint8_t> expected = ImageBytes::EmptySampleData();
    std::fill(expected.begin(), expected.begin() + 1000, 0x55);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.GetSampleData().begin()));

    // A file ending inside the trailer keeps the trailer's missing bytes.
    data.assign(SampleImage::DataAreaSize, 0x66);
    // The file supplies two bytes of the trailer; the last one, 0x01, has to come from the image
    // itself.
    data.insert(data.end(), {0x08, 0x00});
    LoadBytes(HandBuiltMetaImage(), data);
    EXPECT_EQ(image.GetSampleData()[SampleImage::DataAreaSize - 1], 0x66);
    EXPECT_EQ(image.GetSampleData()[SampleImage::SampleDataSize - 1], 0x01);

    data = RandomSampleData(11);
    std::vector<std::uint8_t> longer = data;
    // The 100 bytes after the trailer are ignored and do not make the load fail.
    longer.resize(longer.size() + 100, 0x77);
    LoadBytes(HandBuiltMetaImage(), longer);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.GetSampleData().begin()));
}

TEST_F(SampleImageFiles, WithValidationOffForeignIdsAndTrailerLoadAndSaveUnchanged)
{
    const ValidationSwitch off(false);
    std::vector<std::uint8_t> meta = HandBuiltMetaImage();
    // Replaces the maker id and the format id, the first 8 bytes, which would be refused with
    // validation on, as would the trailer below.
    std::copy_n("ROLAND!!", 8, meta.begin());
    std::vector<std::uint8_t> data = RandomSampleData(13);
    std::fill(data.end() - 4, data.end(), 0xAB);
    ExpectSavedUnchanged(meta, data);
}

// One row of the table of refused loads. The damage is done to an intact pair in memory before it
// is written, and a file marked as missing is deleted afterwards.
struct LoadFailure
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>& meta, std::vector<std::uint8_t>& data)> damage;
    bool metaMissing;
    bool dataMissing;
    HRESULT resultCode;
    // The line of "SampleImage.cpp" that the exception must report. An edit above that place in
    // "SampleImage.cpp" shifts it, and the table has to follow.
    int line;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const LoadFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class SampleImageLoadFailures : public SampleImageFiles, public ::testing::WithParamInterface<LoadFailure>
{
protected:
    void WriteDamagedPair() const
    {
        const LoadFailure& failure = GetParam();
        std::vector<std::uint8_t> meta = HandBuiltMetaImage();
        std::vector<std::uint8_t> data = RandomSampleData(17);
        failure.damage(meta, data);
        WritePair(meta, data);
        if (failure.metaMissing)
        {
            std::filesystem::remove(folder.Path("META.IMG"));
        }
        if (failure.dataMissing)
        {
            std::filesystem::remove(folder.Path("SAMPLE.IMG"));
        }
    }
};

TEST_P(SampleImageLoadFailures, ReportTheDocumentedLocation)
{
    const LoadFailure& failure = GetParam();
    WriteDamagedPair();
    ExpectFailure([&] { image.Load(folder.WidePath()); }, failure.resultCode, L"SampleImage.cpp",
                  failure.line);
}

// Reading the records alone refuses the same pairs, at the same places, as reading the whole pair.
TEST_P(SampleImageLoadFailures, ReadingTheRecordsAloneFailsAlike)
{
    const LoadFailure& failure = GetParam();
    WriteDamagedPair();
    ExpectFailure([&] { image.LoadRecords(folder.WidePath()); }, failure.resultCode, L"SampleImage.cpp",
                  failure.line);
}

const auto NoDamage = [](std::vector<std::uint8_t>&, std::vector<std::uint8_t>&) {};

// With both files missing, the place for "META.IMG" is reported, as it is opened first. The id
// rows each change a single character, so only one check can fail. The names become part of the
// test names and must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleImageLoadFailures,
    ::testing::Values(
        LoadFailure{"MetaMissing", NoDamage, true, false, HRESULT_FROM_WIN32(Win32Error::FileNotFound), 1395},
        LoadFailure{"SampleMissing", NoDamage, false, true, HRESULT_FROM_WIN32(Win32Error::FileNotFound),
                    1398},
        LoadFailure{"BothMissing", NoDamage, true, true, HRESULT_FROM_WIN32(Win32Error::FileNotFound), 1395},
        LoadFailure{"MakerId", [](auto& meta, auto&) { meta[0] = 'k'; }, false, false, E_FAIL, 1408},
        LoadFailure{"FormatId", [](auto& meta, auto&) { meta[7] = '2'; }, false, false, E_FAIL, 1409},
        LoadFailure{"Trailer", [](auto&, auto& data) { data.back() = 0x02; }, false, false, E_FAIL, 1436}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleImageFiles, FailedLoadsLeaveWhatTheirStepReached)
{
    WritePair(HandBuiltMetaImage(), RandomSampleData(19), "good");
    image.Load(folder.WidePath("good"));

    // A missing file changes nothing.
    ExpectFailure([&] { image.Load(folder.WidePath("absent")); },
                  HRESULT_FROM_WIN32(Win32Error::FileNotFound));
    EXPECT_EQ(image.GetSamples().size(), 2u);

    // A bad header leaves the bytes read and empty lists, with the data cleared.
    std::vector<std::uint8_t> meta = HandBuiltMetaImage();
    meta[0] = 'X';
    ExpectFailure([&] { LoadBytes(meta, RandomSampleData(23)); }, E_FAIL);
    // The id is a little-endian word, so the first byte of the file is its lowest byte.
    EXPECT_EQ(image.GetMetaImageHeader().GetMakerId() & 0xFF, static_cast<std::uint32_t>('X'));
    // The header still counts 2 samples while the lists are empty, a mismatch that
    // CheckConsistency reports below.
    EXPECT_EQ(image.GetMetaImageHeader().GetSampleCount(), 2u);
    EXPECT_TRUE(image.GetSamples().empty() && image.GetIndices().empty() && image.GetMultisamples().empty());
    EXPECT_EQ(image.GetSampleData()[100], 0);
    EXPECT_NE(image.CheckConsistency(), L"");

    // A bad trailer keeps the records and the data read.
    std::vector<std::uint8_t> data = RandomSampleData(29);
    data.back() = 0;
    ExpectFailure([&] { LoadBytes(HandBuiltMetaImage(), data); }, E_FAIL);
    EXPECT_EQ(image.GetSamples().size(), 2u);
    EXPECT_EQ(image.GetSampleData()[100], data[100]);
}

// The records that a command which only reads them gets are those of a whole load, whatever the length of
// either file; but an image without its data must never be saved, as silence would replace the sound.
TEST_F(SampleImageFiles, TheRecordsAloneAreThoseOfAWholeLoadAndAreNeverSaved)
{
    const std::vector<std::uint8_t> whole = RandomSampleData(31);
    std::vector<std::uint8_t> insideTrailer(whole.begin(), whole.end() - 2);
    std::vector<std::uint8_t> longer = whole;
    longer.resize(longer.size() + 100, 0x77);
    std::vector<std::uint8_t> cutMeta = HandBuiltMetaImage();
    cutMeta.resize(cutMeta.size() - 30);
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> meta;
        std::vector<std::uint8_t> data;
    } pairs[] = {{"whole", HandBuiltMetaImage(), whole},
                 {"short", HandBuiltMetaImage(), std::vector<std::uint8_t>(1000, 0x55)},
                 {"inside-trailer", HandBuiltMetaImage(), insideTrailer},
                 {"longer", HandBuiltMetaImage(), longer},
                 {"cut-meta", cutMeta, whole}};
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(pair.name);
        WritePair(pair.meta, pair.data, pair.name);
        const stdext::tstring path = folder.WidePath(pair.name);
        // The comparison image is new for each pair, while the fixture's image is reused, so
        // LoadRecords also has to replace the records of the pair before.
        SampleImage loaded;
        loaded.Load(path);
        image.LoadRecords(path);
        EXPECT_EQ(image.GetRecordState(), loaded.GetRecordState());
        EXPECT_EQ(image.GetPairOnDisk(), loaded.GetPairOnDisk());
        EXPECT_EQ(image.CheckConsistency(), loaded.CheckConsistency());

        // Aims at the very pair the records came from, where a save would do the most harm. The
        // checks that follow show that the refusal comes before either file is touched.
        ExpectFailure([&] { image.Save(path); }, E_FAIL);
        EXPECT_EQ(Read(std::string(pair.name) + "/META.IMG"), pair.meta);
        EXPECT_EQ(Read(std::string(pair.name) + "/SAMPLE.IMG"), pair.data);
        EXPECT_EQ(folder.Entries(pair.name), PairOnly);
    }

    // Reading the whole pair again gives the image its data back, and it saves as any other.
    image.Load(folder.WidePath("whole"));
    std::filesystem::create_directory(folder.Path("copy"));
    image.Save(folder.WidePath("copy"));
    EXPECT_EQ(Read("copy/SAMPLE.IMG"), whole);
}

struct AbsurdCount
{
    std::uint32_t multisamples;
    std::uint32_t indices;
    std::uint32_t samples;
    const wchar_t* value;
    const wchar_t* maximum;
};

TEST_F(SampleImageFiles, CountsBeyondTheRecordFieldsAreRefusedBeforeAnythingChanges)
{
    LoadBytes(HandBuiltMetaImage(), RandomSampleData(31));
    // Each row breaks one limit. 32768 samples have the ids 0 to 32767, which fit a signed 16-bit
    // field, and 65790 indices are what a 16-bit start of 65535 plus an 8-bit count of 255 can
    // reach.
    const AbsurdCount cases[] = {
        {0, 0, 0xFFFFFFFF, L"4294967295", L"32768"},
        {0, 0, 32769, L"32769", L"32768"},
        {0, 65791, 0, L"65791", L"65790"},
        {65537, 0, 0, L"65537", L"65536"},
    };
    for (const AbsurdCount& absurd : cases)
    {
        ImageBytes meta;
        meta.Header(absurd.multisamples, absurd.indices, absurd.samples);
        ExpectOutOfRange([&] { LoadBytes(meta.Get(), ImageBytes::EmptySampleData()); }, absurd.value, L"0",
                         absurd.maximum);
        // These are still the values of the pair loaded at the start: the counts are checked
        // before the old image is given up.
        EXPECT_EQ(image.GetSamples().size(), 2u);
        EXPECT_EQ(image.GetMultisamples().size(), 2u);
        EXPECT_EQ(image.GetActualSampleDataSize(), 0x96u);
    }
}

class SampleImageFailedSaves : public SampleImageFiles
{
protected:
    // Only the files are written; the image stays new and empty. A save that got through would
    // therefore replace them with different bytes, and the comparison with the old pair would
    // notice.
    void SetUp() override
    {
        meta = HandBuiltMetaImage();
        data = RandomSampleData(37);
        WritePair(meta, data);
    }

    void ExpectOldPairIntact(const std::vector<std::string>& entries) const
    {
        EXPECT_EQ(Read("META.IMG"), meta);
        EXPECT_EQ(Read("SAMPLE.IMG"), data);
        EXPECT_EQ(folder.Entries(), entries);
    }

    std::vector<std::uint8_t> meta;
    std::vector<std::uint8_t> data;
};

TEST_F(SampleImageFailedSaves, ASampleImageThatIsAFolderChangesNothing)
{
    std::filesystem::remove(folder.Path("SAMPLE.IMG"));
    std::filesystem::create_directory(folder.Path("SAMPLE.IMG"));
    // "META.IMG" alone could be replaced, but the two files belong together, so it must stay as it
    // was too.
    ExpectFailure([&] { image.Save(folder.WidePath()); }, HRESULT_FROM_WIN32(Win32Error::AccessDenied));
    EXPECT_EQ(Read("META.IMG"), meta);
    EXPECT_EQ(folder.Entries(), PairOnly);
}

TEST_F(SampleImageFailedSaves, AFolderBelowAFileChangesNothing)
{
    EXPECT_THROW(image.Save(folder.WidePath("META.IMG")), Orbilex::Core::ComException);
    ExpectOldPairIntact(PairOnly);
}

TEST_F(SampleImageFailedSaves, ABackupOrTheRecordOfAnEarlierSaveIsNeverOverwritten)
{
    for (const std::string name : {"SAMPLE.IMG.velmora-backup", "velmora-save-record"})
    {
        SCOPED_TRACE(name);
        WriteBytes(folder.Path(name), {1, 2, 3});
        // A leftover under either name stops the save before the pair is changed, and its own
        // three bytes have to survive as well.
        ExpectFailure([&] { image.Save(folder.WidePath()); }, HRESULT_FROM_WIN32(Win32Error::FileExists));
        std::vector<std::string> entries{"META.IMG", "SAMPLE.IMG", name};
        std::sort(entries.begin(), entries.end());
        ExpectOldPairIntact(entries);
        EXPECT_EQ(Read(name), (std::vector<std::uint8_t>{1, 2, 3}));
        std::filesystem::remove(folder.Path(name));
    }
}

TEST_F(SampleImageFailedSaves, AWriteThatCannotCompleteRestoresTheOldPair)
{
    // A file-size limit binds root too: the new "SAMPLE.IMG" cannot be written whole.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that Save can report.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit drops, to 1048576 bytes, because a process without privileges can raise
    // it again up to the hard limit. The new "META.IMG" is just a header and fits.
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Must not be an ASSERT: the limit and the signal handler apply to the whole process, so the
    // test has to go on to the two calls that restore them.
    EXPECT_THROW(image.Save(folder.WidePath()), Orbilex::Core::ComException);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);
    ExpectOldPairIntact(PairOnly);
}

TEST_F(SampleImageFailedSaves, AFolderThatIsMissingCreatesNothing)
{
    EXPECT_THROW(image.Save(folder.WidePath("missing")), Orbilex::Core::ComException);
    ExpectOldPairIntact(PairOnly);
}

} // namespace
} // namespace Velmora::Core::DataModels
