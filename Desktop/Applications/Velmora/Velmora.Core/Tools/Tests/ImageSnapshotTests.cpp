/*
 * Checks what an ImageSnapshot of a MainDataModel shares with the document and what it keeps for
 * itself. The lists and the header counts are fixed when the snapshot is made, while the records
 * in those lists remain the document's own objects. Callers may therefore see later edits to a
 * record, but not later insertions.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/ImageSnapshot.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::MainDataModel;

class ImageSnapshotTest : public ::testing::Test
{
protected:
    // The data model opens the audio output; the virtual devices keep the test off the sound card.
    static void SetUpTestSuite() { ::setenv("VELMORA_AUDIO", "virtual", 1); }
};

TEST_F(ImageSnapshotTest, ShowsTheDocumentsRecordsAndCounts)
{
    MainDataModel model;
    model.InsertMultisample(0);
    model.InsertMultisample(1);
    model.InsertIndex(1, 0);
    model.InsertIndex(1, 1);

    const ImageSnapshot snapshot(model);
    const auto& image = snapshot.GetSampleImage();
    EXPECT_EQ(image.GetMetaImageHeader().GetMultisampleCount(), 2u);
    EXPECT_EQ(image.GetMetaImageHeader().GetIndexCount(), 2u);
    // The lists hold shared pointers, so equality means the very same records in the same order,
    // not merely equal values.
    EXPECT_EQ(image.GetMultisamples(), model.GetMultisamples());
    EXPECT_EQ(image.GetIndices(), model.GetIndices());
    EXPECT_TRUE(image.CheckConsistency().empty()) << stdext::to_utf8(image.CheckConsistency());
}

TEST_F(ImageSnapshotTest, RecordValuesAreTheDocumentsOwn)
{
    MainDataModel model;
    model.InsertMultisample(0);
    model.InsertIndex(0, 0);
    const ImageSnapshot snapshot(model);

    // A record changed after the snapshot was made reads the same through it.
    ASSERT_TRUE(model.GetIndices()[0]->SetTopKey(64));
    // This passes because both lists point at one record; a snapshot that cloned its records would
    // still show the old key.
    EXPECT_EQ(snapshot.GetSampleImage().GetIndices()[0]->GetTopKey(), 64);
}

TEST_F(ImageSnapshotTest, KeepsTheListsAsTheyWereWhenMade)
{
    MainDataModel model;
    const ImageSnapshot snapshot(model);
    model.InsertMultisample(0);
    EXPECT_TRUE(snapshot.GetSampleImage().GetMultisamples().empty());
    // The header count has to stay behind together with the list, or the consistency check below
    // would report a mismatch.
    EXPECT_EQ(snapshot.GetSampleImage().GetMetaImageHeader().GetMultisampleCount(), 0u);
    EXPECT_TRUE(snapshot.GetSampleImage().CheckConsistency().empty());
}

} // namespace
} // namespace Velmora::Core::Tools
