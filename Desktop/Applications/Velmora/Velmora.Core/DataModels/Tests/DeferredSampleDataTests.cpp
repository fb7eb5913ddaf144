#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "TestSupport/FileState.h"

// A pair loaded with its data deferred reads "SAMPLE.IMG" only when something needs the data, and from then
// on behaves as the same pair loaded whole; an edit of records alone neither reads nor writes the file.

namespace Velmora::Core::DataModels
{
namespace
{

using TestSupport::FileState;
using Bytes = std::vector<std::uint8_t>;

Bytes DataOf(const SampleImage& image)
{
    const auto& data = image.GetSampleData();
    return Bytes(data.begin(), data.end());
}

class DeferredSampleData : public testing::Test
{
protected:
    DeferredSampleData() { ImageFixture::SaveInto(folder.WidePath()); }

    // The pair in the folder twice: with its data deferred, and whole as the reference.
    void LoadBoth()
    {
        deferred.LoadDeferringData(folder.WidePath());
        whole.Load(folder.WidePath());
    }

    FileState SampleImageState() const { return FileState::Of(folder.Path("SAMPLE.IMG")); }

    TemporaryFolder folder;
    SampleImage deferred;
    SampleImage whole;
};

TEST_F(DeferredSampleData, AnEditOfRecordsAloneReadsNoDataAndSavesMetaImageAlone)
{
    const FileState before = SampleImageState();
    LoadBoth();
    for (SampleImage* image : {&deferred, &whole})
    {
        image->GetSamples()[1]->SetName(L"Renamed");
        image->InsertMultisample(1);
        image->RemoveIndex(0, 1);
        image->MoveSample(3, 0);
        image->OptimizeSamples();
    }
    deferred.Save(folder.WidePath());

    EXPECT_FALSE(deferred.IsSampleDataRead());
    EXPECT_EQ(SampleImageState(), before);
    SampleImage reloaded;
    reloaded.Load(folder.WidePath());
    EXPECT_EQ(reloaded.GetRecordState(), whole.GetRecordState());
    EXPECT_EQ(DataOf(reloaded), before.bytes);
    // Read at last, the data is the file's.
    EXPECT_EQ(DataOf(deferred), before.bytes);
    EXPECT_TRUE(deferred.IsSampleDataRead());
}

// Each operation needs the data: the deferred image reads it first and then ends as the whole one does.
struct NeedingCase
{
    std::string name;
    std::function<void(SampleImage&)> operation;
};

class OperationsNeedingTheData : public DeferredSampleData, public testing::WithParamInterface<NeedingCase>
{
};

TEST_P(OperationsNeedingTheData, ReadItFirstAndEndAsOnAWholeImage)
{
    LoadBoth();
    GetParam().operation(deferred);
    GetParam().operation(whole);
    EXPECT_TRUE(deferred.IsSampleDataRead());
    EXPECT_EQ(deferred.GetRecordState(), whole.GetRecordState());
    EXPECT_EQ(DataOf(deferred), DataOf(whole));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperationsNeedingTheData,
    testing::Values(
        NeedingCase{"ReadingTheData", [](SampleImage& image) { std::as_const(image).GetSampleData(); }},
        NeedingCase{"ReadingOnePoint",
                    [](SampleImage& image) { EXPECT_NE(image.GetLinearSampleData(12), 0.0f); }},
        NeedingCase{"WritingTheData", [](SampleImage& image) { image.GetSampleData()[15] = 0x7F; }},
        NeedingCase{"InsertingASample",
                    [](SampleImage& image) { ImageFixture::AddSample(image, L"N", 8, 9); }},
        NeedingCase{"SeparatingASamplesData", [](SampleImage& image) { image.SeparateSampleData(2); }},
        // Sample 1 plays in no zone; its removal leaves a gap that the compaction closes.
        NeedingCase{"ACompactionThatMoves",
                    [](SampleImage& image)
                    {
                        image.RemoveSample(1);
                        image.OptimizeSamples();
                    }}),
    [](const testing::TestParamInfo<NeedingCase>& info) { return info.param.name; });

TEST_F(DeferredSampleData, AnImportFromADeferredImageTakesTheFilesData)
{
    LoadBoth();
    const std::vector<bool> noMultisample(deferred.GetMultisamples().size(), false);
    const std::vector<bool> everySample(deferred.GetSamples().size(), true);
    SampleImage fromDeferred;
    SampleImage fromWhole;
    fromDeferred.Import(deferred, noMultisample, everySample);
    fromWhole.Import(whole, noMultisample, everySample);
    EXPECT_EQ(DataOf(fromDeferred), DataOf(fromWhole));
    EXPECT_EQ(fromDeferred.GetRecordState(), fromWhole.GetRecordState());
}

TEST_F(DeferredSampleData, ASaveIntoAnotherFolderWritesTheDataReadFromTheFile)
{
    LoadBoth();
    std::filesystem::create_directory(folder.Path("elsewhere"));
    deferred.Save(folder.WidePath("elsewhere"));
    EXPECT_EQ(ReadBytes(folder.Path("elsewhere/SAMPLE.IMG")), DataOf(whole));
    EXPECT_EQ(ReadBytes(folder.Path("elsewhere/META.IMG")), ReadBytes(folder.Path("META.IMG")));
}

// Bytes left past the used data, as another program may leave them, are cleared by the compaction as a whole
// load's compaction clears them, which makes the save write "SAMPLE.IMG".
TEST_F(DeferredSampleData, BytesLeftPastTheUsedDataAreClearedAndWritten)
{
    Bytes bytes = ReadBytes(folder.Path("SAMPLE.IMG"));
    bytes[5000] = 0x11;
    WriteBytes(folder.Path("SAMPLE.IMG"), bytes);
    LoadBoth();
    const FileState before = SampleImageState();
    deferred.OptimizeSamples();
    whole.OptimizeSamples();
    EXPECT_TRUE(deferred.IsSampleDataRead());
    EXPECT_EQ(DataOf(deferred), DataOf(whole));
    deferred.Save(folder.WidePath());
    const FileState after = SampleImageState();
    EXPECT_NE(after.inode, before.inode);
    EXPECT_EQ(after.bytes[5000], 0);
}

// A file of another length is repaired as it is read, so it is read at once, as a whole load reads it.
TEST_F(DeferredSampleData, AFileOfAnotherLengthIsReadAndRepairedAtOnce)
{
    const Bytes saved = ReadBytes(folder.Path("SAMPLE.IMG"));
    for (const std::size_t size : {std::size_t{1000}, SampleImage::SampleDataSize + 1})
    {
        SCOPED_TRACE(size);
        Bytes bytes = saved;
        bytes.resize(size);
        WriteBytes(folder.Path("SAMPLE.IMG"), bytes);
        LoadBoth();
        EXPECT_TRUE(deferred.IsSampleDataRead());
        EXPECT_EQ(DataOf(deferred), DataOf(whole));
        EXPECT_FALSE(deferred.IsSampleImageCurrent(folder.WidePath()));
    }
}

// The records were read with the data of one file: another file's data is refused, and a save that would
// write it leaves the pair as it was.
TEST_F(DeferredSampleData, ASampleImageReplacedSinceTheRecordsWereReadIsRefused)
{
    deferred.LoadDeferringData(folder.WidePath());
    const Bytes meta = ReadBytes(folder.Path("META.IMG"));
    const Bytes other(SampleImage::SampleDataSize, 0x22);
    // Written beside it and renamed over it, as another program would replace it: another file.
    WriteBytes(folder.Path("other"), other);
    std::filesystem::rename(folder.Path("other"), folder.Path("SAMPLE.IMG"));
    deferred.GetSamples()[0]->SetName(L"Renamed");

    const auto expectRefused = [](const std::function<void()>& action)
    {
        try
        {
            action();
            ADD_FAILURE() << "not refused";
        }
        catch (const Tarvenel::ComponentModel::PresentationComException& exception)
        {
            EXPECT_EQ(exception.GetResultCode(), HRESULT_FROM_WIN32(Win32Error::SharingViolation));
            EXPECT_NE(std::string(exception.what()).find("SAMPLE.IMG changed since its records were read"),
                      std::string::npos)
                << exception.what();
        }
    };
    expectRefused([this] { std::as_const(deferred).GetSampleData(); });
    expectRefused([this] { deferred.Save(folder.WidePath()); });
    EXPECT_FALSE(deferred.IsSampleDataRead());
    EXPECT_EQ(ReadBytes(folder.Path("META.IMG")), meta);
    EXPECT_EQ(ReadBytes(folder.Path("SAMPLE.IMG")), other);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));
}

// The data not yet read goes with the records it belongs to.
TEST_F(DeferredSampleData, ASwapTakesTheUnreadDataAlong)
{
    const FileState before = SampleImageState();
    LoadBoth();
    SampleImage side;
    side.Swap(deferred);
    EXPECT_FALSE(side.IsSampleDataRead());
    EXPECT_TRUE(deferred.IsSampleDataRead());
    side.GetSamples()[0]->SetName(L"Side");
    side.Save(folder.WidePath());
    EXPECT_EQ(SampleImageState(), before);
    EXPECT_EQ(DataOf(side), DataOf(whole));
}

} // namespace
} // namespace Velmora::Core::DataModels
