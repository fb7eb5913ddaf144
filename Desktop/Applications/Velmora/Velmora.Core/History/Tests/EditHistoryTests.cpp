/*
 * Checks how an edit history records changes to a sample image as steps, swaps them back and
 * forth, and stays within a memory limit. The fixture pairs one image holding a single sample with
 * one empty history, and the tests edit the image directly between BeginStep and EndStep, since
 * the history learns of a change by comparing the image's states. Undo and Redo then act on that
 * same image. A last test checks the block comparison on plain byte vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DataModels/SampleImage.h"
#include "History/ChangedRanges.h"
#include "History/EditHistory.h"

namespace Velmora::Core::History::Testing
{
namespace
{

using DataModels::SampleImage;

std::vector<std::uint8_t> DataOf(const SampleImage& image)
{
    return {image.GetSampleData().begin(), image.GetSampleData().end()};
}

// gtest builds a new fixture for each test, so no steps, memory limit or image edits carry over
// from one test to the next.
class EditHistoryTests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<std::uint8_t> bytes(3000, 0x21);
        const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, 0, 2999, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, L"First");
        image.InsertSample(record, bytes.begin(), bytes.end(), 0);
    }

    // Writes the whole data area as one step, the way a compaction that moves everything would.
    void RewriteEveryByte(std::uint8_t value)
    {
        history.BeginStep(image, L"rewrite", {});
        auto& data = image.GetSampleData();
        std::fill(data.begin(), data.begin() + SampleImage::DataAreaSize, value);
        history.EndStep(image);
    }

    SampleImage image;
    EditHistory history;
};

TEST_F(EditHistoryTests, AStepChangingAllTheDataHoldsOneCopyAndSwapsItBackAndForth)
{
    const auto before = DataOf(image);
    RewriteEveryByte(0x5A);
    const auto after = DataOf(image);

    EXPECT_GE(history.GetMemoryUsed(), std::size_t{SampleImage::DataAreaSize});
    EXPECT_LT(history.GetMemoryUsed(), std::size_t{SampleImage::DataAreaSize} + (1u << 20))
        << "one copy of the data, not two";
    history.Undo(image, {});
    EXPECT_TRUE(DataOf(image) == before);
    // The step now holds the rewritten bytes in place of the earlier ones, so redo needs no second
    // copy.
    EXPECT_LT(history.GetMemoryUsed(), std::size_t{SampleImage::DataAreaSize} + (1u << 20));
    history.Redo(image, {});
    EXPECT_TRUE(DataOf(image) == after);
}

TEST_F(EditHistoryTests, AStepKeepsTheRecordsWholeOnlyWhenTheListsChangeLength)
{
    // The copies are made outside any step, so undo cannot remove them. With the original they
    // make 2001 samples, which makes index 1500 valid and the records large enough to tell a
    // stretch from a whole copy.
    for (int copy = 0; copy < 2000; ++copy)
    {
        image.CopySample(0, 1);
    }
    const SampleImage::RecordState before = image.GetRecordState();
    ASSERT_GT(before.metaImageBytes.size(), 180'000u);
    history.BeginStep(image, L"rename", {});
    image.GetSamples()[1500]->SetName(L"Renamed");
    history.EndStep(image);
    EXPECT_LT(history.GetMemoryUsed(), 2000u) << "a rename keeps the changed stretch of the records";

    history.BeginStep(image, L"remove", {});
    image.RemoveSample(7);
    history.EndStep(image);
    EXPECT_GT(history.GetMemoryUsed(), before.metaImageBytes.size()) << "a removal keeps them whole";

    // The first undo puts the removed sample back and the second takes the rename back, which must
    // give exactly the records from before both steps.
    history.Undo(image, {});
    history.Undo(image, {});
    EXPECT_TRUE(image.GetRecordState() == before);
    // Only the rename is redone. The removal stays undone, so index 1500 still means the renamed
    // sample.
    history.Redo(image, {});
    EXPECT_EQ(image.GetSamples()[1500]->GetName().substr(0, 7), L"Renamed");
}

TEST_F(EditHistoryTests, DataWrittenOutsideAStepIsNotTakenForTheNextStepsChange)
{
    history.BeginStep(image, L"rename", {});
    image.GetSamples()[0]->SetName(L"Renamed");
    history.EndStep(image);
    // A write the history does not see; the image's revision tells it that its copy is behind.
    image.GetSampleData()[5000] = 0x77;
    const auto between = DataOf(image);
    // This step has to start from the data with 0x77 in it. Were the history's older copy used,
    // the first undo below would wipe that byte out.
    RewriteEveryByte(0x11);

    history.Undo(image, {});
    EXPECT_TRUE(DataOf(image) == between);
    history.Undo(image, {});
    EXPECT_EQ(image.GetSamples()[0]->GetName().substr(0, 5), L"First");
    EXPECT_EQ(image.GetSampleData()[5000], 0x77) << "the rename's step holds no data";
}

TEST_F(EditHistoryTests, TheOldestStepsGoFirstAndOneTooLargeEmptiesTheHistory)
{
    for (int pitch = 1; pitch <= 5; ++pitch)
    {
        history.BeginStep(image, L"pitch", {});
        image.GetSamples()[0]->SetPitch(pitch);
        history.EndStep(image);
    }
    const std::size_t used = history.GetMemoryUsed();
    // Five steps of like size leave room for three: the steps to pitch 1 and 2 are dropped, and
    // undoing 5, 4 and 3 ends at pitch 2.
    history.SetMemoryLimit(used * 3 / 5);
    EXPECT_LE(history.GetMemoryUsed(), history.GetMemoryLimit());
    int undone = 0;
    for (; history.CanUndo(); ++undone)
    {
        history.Undo(image, {});
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(image.GetSamples()[0]->GetPitch(), 2) << "the newest steps are kept";

    // One step's copy of the data area is larger than this limit, so the rewrite cannot be kept.
    // The three undone steps do not survive as redo steps either, since they no longer fit the
    // image.
    history.SetMemoryLimit(1u << 20);
    RewriteEveryByte(0x33);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetMemoryUsed(), 0u);
    EXPECT_EQ(image.GetSampleData()[100], 0x33) << "the edit stands";
}

TEST_F(EditHistoryTests, NestedStepsAreOneAndNothingMovesWhileAStepIsOpen)
{
    // The outer step has no description of its own, so the joined step takes the inner one's.
    history.BeginStep(image, {}, {});
    history.BeginStep(image, L"inner", {});
    image.GetSamples()[0]->SetPitch(3);
    history.EndStep(image);
    EXPECT_FALSE(history.CanUndo()) << "the outer step is still open";
    image.GetSamples()[0]->SetPitch(4);
    // Closing the outer step records both pitch changes as one, so a single undo goes from 4 past
    // 3 to the initial 0.
    EXPECT_TRUE(history.EndStep(image));
    EXPECT_EQ(history.GetUndoDescription(), L"inner");
    history.Undo(image, {});
    EXPECT_EQ(image.GetSamples()[0]->GetPitch(), 0);
}

TEST_F(EditHistoryTests, TheSavedPositionIsFoundAgainAndLostByAChangeNoStepHolds)
{
    history.BeginStep(image, L"a", {});
    image.GetSamples()[0]->SetPitch(1);
    history.EndStep(image);
    history.MarkSaved();
    history.BeginStep(image, L"b", {});
    image.GetSamples()[0]->SetPitch(2);
    history.EndStep(image);
    EXPECT_FALSE(history.IsAtSavedState());
    history.Undo(image, {});
    EXPECT_TRUE(history.IsAtSavedState());
    // Nothing in the image moves here, yet the position that matched a moment ago no longer counts
    // as saved.
    history.ForgetSavedState();
    EXPECT_FALSE(history.IsAtSavedState());
}

TEST(ChangedRangesTests, StretchesCoverWholeBlocksAndJoinNeighbours)
{
    constexpr std::size_t Block = ChangedRanges::BlockSize;
    std::vector<std::uint8_t> before(10 * Block + 10, 0);
    std::vector<std::uint8_t> after = before;
    // Changes in blocks 1 and 2 touch and give one range, block 7 gives its own, and the last byte
    // lies in the ten-byte tail, whose range must stop at the area's size, not at a full block.
    after[Block + 3] = 1;
    after[2 * Block] = 1;
    after[7 * Block + 1] = 1;
    after[10 * Block + 9] = 1;
    const auto ranges = ChangedRanges::Find(before, after);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].begin, Block);
    EXPECT_EQ(ranges[0].end, 3 * Block);
    EXPECT_EQ(ranges[1].begin, 7 * Block);
    EXPECT_EQ(ranges[1].end, 8 * Block);
    EXPECT_EQ(ranges[2].begin, 10 * Block);
    EXPECT_EQ(ranges[2].end, 10 * Block + 10) << "the short last block ends with the area";
    EXPECT_TRUE(ChangedRanges::Find(before, before).empty());
}

} // namespace
} // namespace Velmora::Core::History::Testing
