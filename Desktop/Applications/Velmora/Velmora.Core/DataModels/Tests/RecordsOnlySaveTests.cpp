#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "DataModels/SaveRecord.h"
#include "DataModels/SaveRecovery.h"
#include "ImageTestNames.h"
#include "TestSupport/FileState.h"

// A save that changes only records leaves "SAMPLE.IMG" alone: the same file (inode), not written (same
// modification time), the same bytes; any save whose data may differ from the file writes it again.

namespace Velmora::Core::DataModels
{
namespace
{

using TestSupport::FileState;

class RecordsOnlySave : public testing::Test
{
protected:
    RecordsOnlySave()
    {
        ImageFixture::SaveInto(folder.WidePath());
        image.Load(folder.WidePath());
    }

    FileState SampleImageState() const { return FileState::Of(folder.Path("SAMPLE.IMG")); }

    TemporaryFolder folder;
    SampleImage image;
};

TEST_F(RecordsOnlySave, ARenameReplacesMetaImageAloneAndLeavesSampleImageUntouched)
{
    const FileState before = SampleImageState();
    const std::vector<std::uint8_t> oldMeta = ReadBytes(folder.Path("META.IMG"));
    image.GetSamples()[1]->SetName(L"Renamed");
    // The save's compaction finds no gap and moves nothing.
    image.OptimizeSamples();
    image.Save(folder.WidePath());

    EXPECT_EQ(SampleImageState(), before);
    EXPECT_NE(ReadBytes(folder.Path("META.IMG")), oldMeta);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));
    SampleImage reloaded;
    reloaded.Load(folder.WidePath());
    EXPECT_EQ(reloaded.GetRecordState(), image.GetRecordState());

    // A save that wrote only "META.IMG" still knows the data to be the file's.
    image.GetSamples()[2]->SetName(L"Again");
    image.Save(folder.WidePath());
    EXPECT_EQ(SampleImageState(), before);
}

TEST_F(RecordsOnlySave, ASaveAfterAFullSaveOfChangedDataIsRecordsOnlyAgain)
{
    ImageFixture::AddSample(image, L"Added", 64, 0x42);
    image.Save(folder.WidePath());
    const FileState written = SampleImageState();
    image.GetSamples()[0]->SetName(L"Then");
    image.Save(folder.WidePath());
    EXPECT_EQ(SampleImageState(), written);
}

// Each case changes the image, the file or the place of the save so that "SAMPLE.IMG" in the folder saved
// into may not hold the data: the save must write it (a new file, so another inode).
struct WritingCase
{
    std::string name;
    std::function<void(SampleImage&, const TemporaryFolder&)> prepare;
    std::string savedFolder;
};

WritingCase Case(std::string name, std::function<void(SampleImage&, const TemporaryFolder&)> prepare,
                 std::string savedFolder = {})
{
    return {std::move(name), std::move(prepare), std::move(savedFolder)};
}

class SavesThatWriteSampleImage : public RecordsOnlySave, public testing::WithParamInterface<WritingCase>
{
};

TEST_P(SavesThatWriteSampleImage, WriteBothFiles)
{
    const WritingCase& writing = GetParam();
    writing.prepare(image, folder);
    const std::filesystem::path saved = folder.Path(writing.savedFolder);
    std::filesystem::create_directories(saved);
    const bool hadSampleImage = std::filesystem::exists(saved / "SAMPLE.IMG");
    const FileState before = hadSampleImage ? FileState::Of(saved / "SAMPLE.IMG") : FileState();
    image.Save(stdext::from_utf8(saved.string()));

    const FileState after = FileState::Of(saved / "SAMPLE.IMG");
    EXPECT_NE(after.inode, before.inode);
    const auto& data = image.GetSampleData();
    EXPECT_EQ(after.bytes, std::vector<std::uint8_t>(data.begin(), data.end()));
}

void WriteSampleImage(const TemporaryFolder& folder, std::vector<std::uint8_t> bytes)
{
    WriteBytes(folder.Path("SAMPLE.IMG"), bytes);
}

// The pair loaded again after "SAMPLE.IMG" was cut or lengthened (with zeros) to the size.
void ResizeSampleImageAndLoad(SampleImage& image, const TemporaryFolder& folder, std::size_t size)
{
    std::vector<std::uint8_t> bytes = ReadBytes(folder.Path("SAMPLE.IMG"));
    bytes.resize(size);
    WriteSampleImage(folder, bytes);
    image.Load(folder.WidePath());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavesThatWriteSampleImage,
    testing::Values(Case("AnInsertedSample", [](SampleImage& image, const TemporaryFolder&)
                         { ImageFixture::AddSample(image, L"N", 8, 9); }),
                    Case("ACompactionThatMoves",
                         [](SampleImage& image, const TemporaryFolder&)
                         {
                             image.GetIndices()[5]->SetSampleId(3);
                             image.GetIndices()[0]->SetSampleId(3);
                             image.RemoveSample(0);
                             image.OptimizeSamples();
                         }),
                    Case("DataHandedOutForWriting",
                         [](SampleImage& image, const TemporaryFolder&) { image.GetSampleData()[0] = 0x7F; }),
                    Case("AShortFileFilledInByTheLoad", [](SampleImage& image, const TemporaryFolder& folder)
                         { ResizeSampleImageAndLoad(image, folder, 1000); }),
                    Case("ALongFileCutByTheLoad", [](SampleImage& image, const TemporaryFolder& folder)
                         { ResizeSampleImageAndLoad(image, folder, SampleImage::SampleDataSize + 1); }),
                    Case("AFileAnotherProgramRewroteSinceTheLoad",
                         [](SampleImage&, const TemporaryFolder& folder)
                         {
                             std::vector<std::uint8_t> bytes = ReadBytes(folder.Path("SAMPLE.IMG"));
                             bytes[0] ^= 0xFF;
                             // In place, as the instrument writes; a clock tick later, which the
                             // timestamps' coarse clock might not show within one test.
                             const auto modified =
                                 std::filesystem::last_write_time(folder.Path("SAMPLE.IMG"));
                             WriteSampleImage(folder, bytes);
                             std::filesystem::last_write_time(folder.Path("SAMPLE.IMG"),
                                                              modified + std::chrono::seconds(1));
                         }),
                    Case(
                        "ASaveIntoAnotherFolder", [](SampleImage&, const TemporaryFolder&) {}, "elsewhere"),
                    Case(
                        "AnotherFolderHoldingACopyOfThePair",
                        [](SampleImage&, const TemporaryFolder& folder)
                        {
                            std::filesystem::create_directory(folder.Path("copy"));
                            for (const char* name : {"META.IMG", "SAMPLE.IMG"})
                            {
                                std::filesystem::copy_file(folder.Path(name), folder.Path("copy") / name);
                            }
                        },
                        "copy"),
                    Case("AnImageTakenOverFromAnother",
                         [](SampleImage& image, const TemporaryFolder&)
                         {
                             SampleImage fresh;
                             ImageFixture::Build(fresh);
                             image.Swap(fresh);
                         }),
                    Case("AClearedImage", [](SampleImage& image, const TemporaryFolder&) { image.Clear(); })),
    [](const testing::TestParamInfo<WritingCase>& info) { return info.param.name; });

// The image a swap gives away keeps knowing its file, and the one it takes in knows that one's.
TEST_F(RecordsOnlySave, ASwapCarriesTheKnowledgeWithTheData)
{
    const FileState before = SampleImageState();
    SampleImage side;
    side.Swap(image);
    side.GetSamples()[0]->SetName(L"Side");
    side.Save(folder.WidePath());
    EXPECT_EQ(SampleImageState(), before);
}

// A save that keeps "SAMPLE.IMG" makes no backup of it: one beside such a record comes from elsewhere, and
// the recovery touches nothing.
TEST_F(RecordsOnlySave, ABackupOfAKeptSampleImageIsNotExplainedByTheRecord)
{
    const SaveRecord::File meta{Orbilex::Core::FileIdentity::Of(folder.WidePath("META.IMG")), 600, 1};
    SaveRecord{{meta, std::nullopt}}.Write(folder.WidePath("velmora-save-record"));
    EXPECT_EQ(SaveRecovery(folder.WidePath()).GetOutcome(), SaveRecovery::Outcome::RestoresOldPair);
    std::filesystem::copy_file(folder.Path("SAMPLE.IMG"), folder.Path("SAMPLE.IMG.velmora-backup"));
    EXPECT_EQ(SaveRecovery(folder.WidePath()).GetOutcome(), SaveRecovery::Outcome::CannotTell);
}

} // namespace
} // namespace Velmora::Core::DataModels
