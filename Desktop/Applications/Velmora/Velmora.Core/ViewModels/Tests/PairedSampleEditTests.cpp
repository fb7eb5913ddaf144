/*
 * Checks how an edit of one side of a linked stereo pair reaches the other side through the main
 * window view model. The fixture saves and opens a small image for each test, and the tests then
 * edit by sample id: 0 and 1 form the pair, 2 stands alone. Parameterised cases cover single
 * fields, and separate tests cover undo, unlinking, zero-crossing moves and the summed sound.
 * Addresses count through the whole image, so the other side's expected address is its own start
 * plus the distance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Tools/DecodedSample.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Field = SampleViewModel::Field;

// A stereo pair whose sides differ: "Pad-L" at 0 to 11, "Pad-R" at 12 to 19 (four points shorter), then
// "Solo" at 20 to 24 without a partner; each loop and offset starts at its sample's first point.
class PairedSampleEditTest : public RowTest
{
protected:
    // The order of the calls sets ids and addresses, since each sample is placed behind the one
    // before. The values matter as well: the zero-crossing test depends on where their signs
    // change.
    void SetUp() override
    {
        RowImage image;
        image.AddSample({0.5f, 0.4f, 0.3f, -0.2f, -0.4f, 0.1f, 0.2f, 0.3f, -0.1f, -0.3f, 0.2f, 0.1f},
                        L"Pad-L");
        image.AddSample({-0.3f, -0.2f, 0.1f, 0.4f, 0.5f, -0.5f, -0.1f, 0.2f}, L"Pad-R");
        image.AddSample(std::vector<float>(5, 0.25f), L"Solo");
        Open(image);
    }

    // Looks the row up by id on each call. The wide signed type lets addresses, negative pitches
    // and on/off fields share one table of cases.
    std::int64_t Get(int sampleId, Field field) { return Sample(sampleId)->GetField(field); }
};

// An edit of one side through the main window as the desktop's editors make it, with the pair linked.
struct PairCase
{
    // Ends up in the test's name, so it must be unique among the cases and made of letters and
    // digits.
    const char* name;
    int side;
    Field field;
    // Counted in the edited side's own addresses: 15 on the right side means 3 points past its
    // start at 12.
    std::int64_t value;
    std::int64_t expectedSide;
    std::int64_t expectedOther;
    // What the other side stored otherwise than the distance says.
    const wchar_t* note = L"";
};

// GoogleTest finds this overload through the namespace of PairCase and uses it to print a
// parameter; without it the case would appear as raw bytes.
void PrintTo(const PairCase& pairCase, std::ostream* stream)
{
    *stream << pairCase.name;
}

// The fixture already descends from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class PairedFieldTest : public PairedSampleEditTest, public ::testing::WithParamInterface<PairCase>
{
};

TEST_P(PairedFieldTest, TheOtherSideFollowsAtTheSameDistanceFromItsStart)
{
    const PairCase& edit = GetParam();
    // The pair has ids 0 and 1, so 1 - side is the partner.
    const int other = 1 - edit.side;
    const std::int64_t solo = Get(2, edit.field);
    viewModel.EditSample(*Sample(edit.side), edit.field, edit.value);
    EXPECT_EQ(Get(edit.side, edit.field), edit.expectedSide);
    EXPECT_EQ(Get(other, edit.field), edit.expectedOther);
    EXPECT_EQ(Get(2, edit.field), solo) << "the sample without a partner is left alone";
    // Cases without a note expect an empty one, so an edit that fits the other side must not
    // report a limit.
    EXPECT_EQ(viewModel.GetLinkedPairNote(), edit.note);
}

// An address is carried over as a distance: loop 5 on the left lies 5 past 0, giving 12 + 5 = 17
// on the right. Loop 10 would give 22, beyond the right side's last point, so 19 is stored and the
// note names both numbers. Pitch, loop tune and one-shot are copied as they are, while reverse
// stays with the side edited.
INSTANTIATE_TEST_SUITE_P(
    Edits, PairedFieldTest,
    ::testing::Values(PairCase{"LoopFromTheLeft", 0, Field::LoopAddress, 5, 5, 17},
                      PairCase{"LoopFromTheRight", 1, Field::LoopAddress, 15, 15, 3},
                      PairCase{"OffsetFromTheLeft", 0, Field::Offset3Address, 4, 4, 16},
                      PairCase{"StartMovesBoth", 0, Field::StartAddress, 2, 2, 14},
                      PairCase{"EndOfTheLongerSide", 0, Field::EndAddress, 6, 6, 18},
                      PairCase{"EndFromTheShorterSide", 1, Field::EndAddress, 17, 17, 5},
                      // Beyond the shorter side's data, it keeps its own end.
                      PairCase{"LoopPastTheShorterSidesEnd", 0, Field::LoopAddress, 10, 10, 19,
                               L"Loop of Pad-R set to 19, not 22: it stays inside that side's sound"},
                      PairCase{"StartPastTheShorterSidesEnd", 0, Field::StartAddress, 9, 9, 19,
                               L"Start of Pad-R set to 19, not 21: it stays inside that side's sound"},
                      PairCase{"PitchCopied", 0, Field::Pitch, -300, -300, -300},
                      PairCase{"LoopTuneCopied", 1, Field::LoopTune, 20, 20, 20},
                      PairCase{"OneShotCopied", 0, Field::OneShot, 1, 1, 1},
                      PairCase{"ReverseStaysTheSidesOwn", 0, Field::Reverse, 1, 1, 0}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(PairedSampleEditTest, AnAddressBeforeTheOtherSidesDataStopsAtItsStart)
{
    // The right side's start moved on alone, so that its data begins four points before the left side's.
    Sample(1)->SetStartAddress(16);
    // Measured from the starts now held, 12 lies 4 before 16, which would put the left side at -4;
    // it has to stay at 0, where its data begins.
    viewModel.EditSample(*Sample(1), Field::StartAddress, 12);
    EXPECT_EQ(Get(1, Field::StartAddress), 12);
    EXPECT_EQ(Get(0, Field::StartAddress), 0);
}

TEST_F(PairedSampleEditTest, OneUndoTakesBackBothSides)
{
    viewModel.EditSample(*Sample(1), Field::StartAddress, 14);
    // The side edited is named first, so an edit of the right side puts Pad-R before Pad-L.
    EXPECT_EQ(viewModel.GetUndoDescription(), L"Set Start of Pad-R and Pad-L");
    ASSERT_EQ(Get(0, Field::StartAddress), 2);
    Execute(viewModel.GetUndoCommand());
    EXPECT_EQ(Get(0, Field::StartAddress), 0);
    EXPECT_EQ(Get(1, Field::StartAddress), 12);
    // Nothing is left to undo after one step, which shows that the two changes share a single
    // entry.
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    Execute(viewModel.GetRedoCommand());
    EXPECT_EQ(Get(0, Field::StartAddress), 2);
    EXPECT_EQ(Get(1, Field::StartAddress), 14);
}

TEST_F(PairedSampleEditTest, AnUnlinkedPairChangesOnlyTheSideEdited)
{
    shell.Watch(viewModel, L"main");
    viewModel.SetIsSampleLinked(1, false);
    // One announcement covers the pair, although the link changes for both sides.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"LinkedPairs"}}));
    EXPECT_FALSE(viewModel.IsSampleLinked(0)) << "the link belongs to the pair, not to one side";
    viewModel.EditSample(*Sample(0), Field::LoopAddress, 5);
    EXPECT_EQ(Get(1, Field::LoopAddress), 12);

    // Drops what the loop edit announced, so that the check below sees only the repeated call.
    shell.TakeAnnouncements();
    viewModel.SetIsSampleLinked(1, false);
    EXPECT_TRUE(shell.TakeAnnouncements().empty()) << "no change, no announcement";
    viewModel.SetIsSampleLinked(0, true);
    EXPECT_TRUE(viewModel.IsSampleLinked(1));
    viewModel.EditSample(*Sample(0), Field::LoopAddress, 6);
    // The result is 12 + 6, the distance from the start. Passing on the left loop's step from 5 to
    // 6 would have given 13.
    EXPECT_EQ(Get(1, Field::LoopAddress), 18);
}

TEST_F(PairedSampleEditTest, ASampleWithoutAnOtherSideIsNeverLinked)
{
    EXPECT_FALSE(viewModel.IsSampleLinked(2));
    EXPECT_FALSE(PairedSampleEdit::Of(viewModel, 2));
    // Asking for a link that cannot exist is an error, whereas the two queries above simply answer
    // no.
    const ShellError error = CatchShellError([&] { viewModel.SetIsSampleLinked(2, true); });
    EXPECT_NE(error.message.find(L"sample 2 has no other side"), std::wstring::npos);

    // Renaming a side breaks the pair; the new name pairs again.
    Sample(1)->SetName(L"Pad-X");
    EXPECT_FALSE(viewModel.IsSampleLinked(0));
    Sample(1)->SetName(L"Pad-R");
    EXPECT_TRUE(viewModel.IsSampleLinked(0));
}

// The left side alone crosses zero first at 3; the sum of both sides (0.2, 0.2, 0.4, 0.2, 0.1, -0.4, ...)
// first at 5.
TEST_F(PairedSampleEditTest, AZeroCrossMoveOfALinkedPairFollowsTheirSum)
{
    // The last argument gives the direction: false searches forward, true backward.
    viewModel.MoveSampleAddressToZeroCross(*Sample(0), Field::LoopAddress, false);
    EXPECT_EQ(Get(0, Field::LoopAddress), 5);
    EXPECT_EQ(Get(1, Field::LoopAddress), 17);
    EXPECT_EQ(viewModel.GetUndoDescription(), L"Move Loop of Pad-L and Pad-R to the next zero crossing");
    Execute(viewModel.GetUndoCommand());
    EXPECT_EQ(Get(0, Field::LoopAddress), 0);
    EXPECT_EQ(Get(1, Field::LoopAddress), 12);

    // Where the right side holds nothing, the sum has no sound to search.
    Sample(0)->SetLoopAddress(10);
    // Point 10 exists on the left side, but the shared stretch ends at 7, the right side's eighth
    // and last point counted from the left start.
    const ShellError outside = CatchShellError(
        [&] { viewModel.MoveSampleAddressToZeroCross(*Sample(0), Field::LoopAddress, true); });
    EXPECT_EQ(outside.message, L"address 10 of sample 0 lies outside the points both sides hold, 0 to 7");
    const ShellError atStart = CatchShellError(
        [&] { viewModel.MoveSampleAddressToZeroCross(*Sample(1), Field::StartAddress, true); });
    EXPECT_EQ(atStart.message,
              L"Start of Pad-R cannot move back: it is at the start of the points both sides "
              L"hold");

    // Unlinked, the row's own command searches the selected side's decoded data.
    viewModel.SetIsSampleLinked(0, false);
    viewModel.SetSelectedSample(Sample(0));
    // The loop was left at 10 above; a forward search from there could not find the crossing at 3.
    Sample(0)->SetLoopAddress(0);
    viewModel.MoveSampleAddressToZeroCross(*Sample(0), Field::LoopAddress, false);
    EXPECT_EQ(Get(0, Field::LoopAddress), 3);
    EXPECT_EQ(Get(1, Field::LoopAddress), 12);
}

TEST_F(PairedSampleEditTest, TheSumCoversThePointsBothSidesHold)
{
    const auto fromLeft = PairedSampleEdit::Of(viewModel, 0);
    const auto fromRight = PairedSampleEdit::Of(viewModel, 1);
    // Must stop the test on failure, because both results are dereferenced below.
    ASSERT_TRUE(fromLeft && fromRight);
    // The shorter side limits the stretch to 8 points, given in the addresses of the side asked: 0
    // to 7 or 12 to 19.
    EXPECT_EQ(fromLeft->GetSharedExtent(), (std::pair<std::uint32_t, std::uint32_t>{0, 7}));
    EXPECT_EQ(fromRight->GetSharedExtent(), (std::pair<std::uint32_t, std::uint32_t>{12, 19}));

    const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
    const std::vector<float> left = Tools::DecodedSample::Decode(image, 0);
    const std::vector<float> right = Tools::DecodedSample::Decode(image, 1);
    // Both ends are included, so 2 to 5 yields four points. The decoded vectors start at their
    // sample's first point, hence the shift by 2 in the loop.
    const std::vector<float> sum = fromLeft->DecodeSum(2, 5);
    ASSERT_EQ(sum.size(), 4u);
    for (std::size_t point = 0; point < sum.size(); ++point)
    {
        EXPECT_FLOAT_EQ(sum[point], left[point + 2] + right[point + 2]) << point;
    }
    EXPECT_EQ(fromRight->DecodeSum(14, 17), sum) << "the same sound from either side";

    // The first range runs one point past the shared stretch. The second lies wholly beyond it,
    // though still inside the left side's own data.
    for (const auto& range : {std::pair<std::uint32_t, std::uint32_t>{0, 8}, {10, 11}})
    {
        const ShellError error = CatchShellError([&] { fromLeft->DecodeSum(range.first, range.second); });
        EXPECT_NE(error.message.find(L"do not lie within the data of both sides"), std::wstring::npos)
            << range.first << " to " << range.second;
    }
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
