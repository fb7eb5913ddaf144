/*
 * Exercises the record a SampleImage keeps of the file pair it was last loaded from or saved to,
 * and how that record notices a later change on disk. The fixture saves a built image and loads it
 * back, so each test begins with a recorded, unchanged pair in its own folder. From there the
 * tests let a second image write to the folder, load from streams instead, or alter one file at a
 * time. Saving through the image takes a new record, which the tests use to return to an unchanged
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "DataModels/SampleImage.h"
#include "ImageFixture.h"
#include "Orbilex/Core/MemoryStream.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using TestSupport::TemporaryFolder;

// A program that keeps a pair open learns whether another one wrote over it since it was read or saved.
class PairOnDiskTest : public testing::Test
{
protected:
    PairOnDiskTest()
    {
        Testing::ImageFixture::Build(image);
        image.Save(folder.WidePath());
        image.Load(folder.WidePath());
    }

    // Declared before the image, so the folder exists first and is destroyed last.
    TemporaryFolder folder;
    SampleImage image;
};

TEST_F(PairOnDiskTest, APairReadOrSavedHasNotChangedUntilAnotherWriterComes)
{
    const PairOnDisk& loaded = image.GetPairOnDisk();
    ASSERT_TRUE(loaded.IsRecorded());
    EXPECT_FALSE(loaded.HasChanged());
    ASSERT_TRUE(loaded.GetSampleImage().has_value());
    EXPECT_EQ(loaded.GetSampleImage()->size, static_cast<std::int64_t>(SampleImage::SampleDataSize));

    // The second image saves what it loaded without an edit, so writing the files again counts as
    // a change even with nothing altered in between.
    SampleImage other;
    other.Load(folder.WidePath());
    other.Save(folder.WidePath());
    EXPECT_TRUE(image.GetPairOnDisk().HasChanged());
    // Its own save makes the pair on disk its own again.
    image.Save(folder.WidePath());
    EXPECT_FALSE(image.GetPairOnDisk().HasChanged());
    EXPECT_TRUE(other.GetPairOnDisk().HasChanged());
}

TEST_F(PairOnDiskTest, APairReadFromStreamsComesFromNoFolder)
{
    const std::vector<std::uint8_t> meta = TestSupport::ReadBytes(folder.Path("META.IMG"));
    const std::vector<std::uint8_t> data = TestSupport::ReadBytes(folder.Path("SAMPLE.IMG"));
    Orbilex::Core::MemoryStream metaImage(meta);
    Orbilex::Core::MemoryStream sampleImage(data);
    // The fixture has already recorded the folder, so this load must drop an existing record, not
    // merely avoid making one.
    image.Load(metaImage, sampleImage);

    EXPECT_FALSE(image.GetPairOnDisk().IsRecorded());
    EXPECT_TRUE(
        std::equal(data.begin(), data.end(), image.GetSampleData().begin(), image.GetSampleData().end()));
    // Saving it records the folder it went to.
    image.Save(folder.WidePath());
    EXPECT_TRUE(image.GetPairOnDisk().IsRecorded());
}

TEST_F(PairOnDiskTest, EachKindOfChangeToEitherFileCounts)
{
    const std::vector<std::function<void(const std::filesystem::path&)>> changes{
        [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 10); },
        [](const std::filesystem::path& file) { std::filesystem::remove(file); },
        [](const std::filesystem::path& file) {
            std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                                       std::chrono::seconds(1));
        },
        // Another file of the same size and time under the name.
        [](const std::filesystem::path& file)
        {
            // The time is read first and put on the copy, which may otherwise carry its own. The
            // rename then replaces the original, leaving the file's identity as the difference to
            // detect.
            const auto time = std::filesystem::last_write_time(file);
            std::filesystem::copy_file(file, file.string() + ".copy");
            std::filesystem::last_write_time(file.string() + ".copy", time);
            std::filesystem::rename(file.string() + ".copy", file);
        },
    };
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        for (std::size_t change = 0; change < changes.size(); ++change)
        {
            // The changes have no names, so a failure is traced by file and index: "SAMPLE.IMG,
            // change 2" is the moved write time.
            SCOPED_TRACE(std::string(name) + ", change " + std::to_string(change));
            // Each round needs this save: it restores a file the previous round cut short or
            // removed, and records the pair afresh so that only the next change can be reported.
            image.Save(folder.WidePath());
            ASSERT_FALSE(image.GetPairOnDisk().HasChanged());
            changes[change](folder.Path(name));
            EXPECT_TRUE(image.GetPairOnDisk().HasChanged());
        }
    }
    // The last round left the pair changed, so this shows that clearing drops the record, and that
    // without a record no change is reported.
    image.Clear();
    EXPECT_FALSE(image.GetPairOnDisk().IsRecorded());
    EXPECT_FALSE(image.GetPairOnDisk().HasChanged());
}

} // namespace
} // namespace Velmora::Core::DataModels
