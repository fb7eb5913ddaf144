/*
 * Checks the view model of a single sample row against the record behind it. Each test opens an
 * image through the main window, edits the row, and then compares the stored values with the
 * property announcements, command requeries and modified flag that the edit caused. The taking
 * calls on the test shell also empty its lists, so a test that takes them early judges only what
 * follows. Much of the code concerns addresses: which are limited, which move along with others,
 * and which commands must be asked again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/ResultCodes.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Orbilex::Core::E_FAIL;
using Orbilex::Core::E_INVALIDARG;
using AddressField = SampleViewModel::AddressField;
using ICommandRef = std::reference_wrapper<Tarvenel::Windows::Input::ICommand>;

// Three samples side by side: "Low" at 0 to 9, "Mid" at 10 to 14 and "High" at 15 to 19; the loop and the
// offsets of each start at its first point.
class SampleViewModelTests : public RowTest
{
protected:
    // Mid has a neighbour on both sides, so a limit that failed would run into another sample's
    // points. Its name carries blanks on purpose, to show that the row trims them, and its signs
    // change at 12 and 14. The row is fetched last because it exists only once the image is open.
    void SetUp() override
    {
        RowImage image;
        image.AddSample(std::vector<float>(10, -0.5f), L"Low");
        image.AddSample({0.5f, 0.4f, -0.3f, -0.2f, 0.1f}, L"  Mid  ");
        image.AddSample(std::vector<float>(5, -0.5f), L"High");
        Open(image);
        mid = Sample(1);
    }

    // Gives access to the record itself, for checks on what is stored and not merely on what the
    // row's getter returns.
    const SampleImage::Sample& Record(int sampleId)
    {
        return *viewModel.GetMainDataModel().GetSamples()[static_cast<std::size_t>(sampleId)];
    }

    // Labels each command with the number of its address field: 0 is the start, 1 the end, 2 the
    // loop, and offset k has number k + 2. The expected lists in the tests below rely on these
    // labels, so Previous7 belongs to offset 5.
    void WatchZeroCrossCommands()
    {
        for (std::size_t f = 0; f < SampleViewModel::AddressFieldCount; ++f)
        {
            const auto field = static_cast<AddressField>(f);
            shell.WatchCommand(mid->GetMoveAddressToPreviousZeroCrossPointCommand(field),
                               L"Previous" + std::to_wstring(f));
            shell.WatchCommand(mid->GetMoveAddressToNextZeroCrossPointCommand(field),
                               L"Next" + std::to_wstring(f));
        }
    }

    // A vector cannot hold plain references, so they are wrapped. The commands belong to the row,
    // which the fixture keeps alive through mid.
    std::vector<ICommandRef> PlaybackCommands()
    {
        return {mid->GetStartSamplePlaybackFromStartAddressCommand(),
                mid->GetStartSamplePlaybackFromOffset1AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset2AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset3AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset4AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset5AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset6AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset7AddressCommand(),
                mid->GetStartSamplePlaybackFromOffset8AddressCommand(),
                mid->GetStopSamplePlaybackCommand()};
    }

    std::shared_ptr<SampleViewModel> mid;
};

TEST_F(SampleViewModelTests, RowsPresentTheRecordWithItsActualExtent)
{
    EXPECT_EQ(mid->GetNumber(), 1);
    EXPECT_EQ(mid->GetName(), L"Mid");
    EXPECT_EQ(mid->GetStartAddress(), 10u);
    EXPECT_EQ(mid->GetEndAddress(), 14u);
    EXPECT_EQ(mid->GetActualStartAddress(), 10u);
    EXPECT_EQ(mid->GetActualEndAddress(), 14u);
    // The fixture gives no size, so the image builder stores two per point: 2 * 5 = 10.
    EXPECT_EQ(mid->GetBufferSize(), 10u);
    EXPECT_EQ(mid->GetBufferAddress(), Record(1).GetBufferAddress());
    // Starts at 2 because the start and end, numbers 0 and 1, were checked above.
    for (std::size_t f = 2; f < SampleViewModel::AddressFieldCount; ++f)
    {
        EXPECT_EQ(mid->GetAddress(static_cast<AddressField>(f)), 10u) << f;
    }
}

// Refused and accepted values sit at the limits: pitch refuses 32768 and takes -32768, loop tune
// refuses 100 and takes -99. Fields without a value to refuse leave that function empty, and the
// helper then skips the step, so their code of 0 is never compared. For the coefficients, writing
// 0.00003 counts as writing the value held, since it is stored as 0.
TEST_F(SampleViewModelTests, PlainFieldsFollowTheRecordSetterPattern)
{
    using Row = SampleViewModel;
    shell.Watch(mid, L"Mid");
    // Turns a value into text for comparison; a bool is promoted to int first, so true reads as 1.
    const auto text = [](auto value) { return std::to_wstring(value); };
    const std::vector<FieldCase<Row>> cases{
        {L"Pitch", [=](Row& r) { return text(r.GetPitch()); }, [](Row& r) { r.SetPitch(0); },
         [](Row& r) { r.SetPitch(32768); }, E_INVALIDARG, [](Row& r) { r.SetPitch(-32768); }, L"-32768"},
        {L"LoopTune", [=](Row& r) { return text(r.GetLoopTune()); }, [](Row& r) { r.SetLoopTune(0); },
         [](Row& r) { r.SetLoopTune(100); }, E_INVALIDARG, [](Row& r) { r.SetLoopTune(-99); }, L"-99"},
        {L"Reverse",
         [=](Row& r) { return text(r.GetReverse()); },
         [](Row& r) { r.SetReverse(false); },
         {},
         0,
         [](Row& r) { r.SetReverse(true); },
         L"1"},
        {L"OneShot",
         [=](Row& r) { return text(r.GetOneShot()); },
         [](Row& r) { r.SetOneShot(false); },
         {},
         0,
         [](Row& r) { r.SetOneShot(true); },
         L"1"},
        {L"Boost12dB",
         [=](Row& r) { return text(r.GetBoost12dB()); },
         [](Row& r) { r.SetBoost12dB(false); },
         {},
         0,
         [](Row& r) { r.SetBoost12dB(true); },
         L"1"},
        {L"FilterCoefficient1", [=](Row& r) { return text(r.GetFilterCoefficient1()); },
         [](Row& r) { r.SetFilterCoefficient1(0.00003); },
         [](Row& r) { r.SetFilterCoefficient1(std::numeric_limits<double>::quiet_NaN()); }, E_INVALIDARG,
         [](Row& r) { r.SetFilterCoefficient1(0.25); }, text(0.25)},
        {L"FilterCoefficient2",
         [=](Row& r) { return text(r.GetFilterCoefficient2()); },
         [](Row& r) { r.SetFilterCoefficient2(-0.00003); },
         {},
         0,
         [](Row& r) { r.SetFilterCoefficient2(-1.0); },
         text(-1.0)},
    };
    ExpectRecordSetterPattern(viewModel, shell, *mid, L"Mid", cases);
}

TEST_F(SampleViewModelTests, UnknownFieldsAreRefusedByTheValidationCheckAndEditableWithoutIt)
{
    using Row = SampleViewModel;
    shell.Watch(mid, L"Mid");
    // The check comes before any comparison with the held value: 3, 1 and 0 are what the first
    // three fields already contain, and writing them is refused all the same.
    for (const auto& write :
         std::vector<std::function<void()>>{[&] { mid->SetUnknown1(3); }, [&] { mid->SetUnknown2(1); },
                                            [&] { mid->SetUnknown3(0); }, [&] { mid->SetUnknown4(10); },
                                            [&] { mid->SetUnknown5(0); }})
    {
        const ShellError error = CatchShellError(write);
        EXPECT_EQ(error.message, RecordError(E_FAIL).message);
        EXPECT_EQ(error.resultCode, E_FAIL);
    }
    EXPECT_TRUE(shell.TakeAnnouncements().empty());

    // Has to follow the refusals above, and needs a name: an unnamed object would be destroyed at
    // once and switch the fields off again before the cases run.
    const UnknownFieldsEnabled unknownFields(viewModel);
    const auto text = [](auto value) { return std::to_wstring(value); };
    // With the switch on, a bad value is refused for its range, so the expected code changes from
    // E_FAIL to E_INVALIDARG. The first field, for example, takes 7 and refuses 8.
    const std::vector<FieldCase<Row>> cases{
        {L"Unknown1", [=](Row& r) { return text(r.GetUnknown1()); }, [](Row& r) { r.SetUnknown1(3); },
         [](Row& r) { r.SetUnknown1(8); }, E_INVALIDARG, [](Row& r) { r.SetUnknown1(7); }, L"7"},
        {L"Unknown2", [=](Row& r) { return text(r.GetUnknown2()); }, [](Row& r) { r.SetUnknown2(1); },
         [](Row& r) { r.SetUnknown2(2); }, E_INVALIDARG, [](Row& r) { r.SetUnknown2(0); }, L"0"},
        {L"Unknown3", [=](Row& r) { return text(r.GetUnknown3()); }, [](Row& r) { r.SetUnknown3(0); },
         [](Row& r) { r.SetUnknown3(-1); }, E_INVALIDARG, [](Row& r) { r.SetUnknown3(1); }, L"1"},
        {L"Unknown4", [=](Row& r) { return text(r.GetUnknown4()); },
         [](Row& r) { r.SetUnknown4(r.GetUnknown4()); }, [](Row& r) { r.SetUnknown4(16777212); },
         E_INVALIDARG, [](Row& r) { r.SetUnknown4(16777211); }, L"16777211"},
        {L"Unknown5", [=](Row& r) { return text(r.GetUnknown5()); },
         [](Row& r) { r.SetUnknown5(r.GetUnknown5()); }, [](Row& r) { r.SetUnknown5(0xFFFFFFFFu); },
         E_INVALIDARG, [](Row& r) { r.SetUnknown5(3); }, L"3"},
    };
    ExpectRecordSetterPattern(viewModel, shell, *mid, L"Mid", cases);
}

// A coefficient is stored as a 16-bit integer, the written value times 16384. For 2.5 that gives
// 40960, which is limited to 32767. For 0.500030517578125 it gives exactly 8192.5, which becomes
// 8193, and the negative value becomes -8193; rounding half to even would give 8192. The values
// 0.00003 and 0.00004 give about 0.49 and 0.66, either side of the step from 0 to 1. Infinity has
// to be limited before it is converted to an integer.
TEST_F(SampleViewModelTests, CoefficientsAreScaledByTwoToTheFourteenthLimitedAndRoundedHalfAway)
{
    struct Case
    {
        double written;
        int stored;
    };
    const std::vector<Case> cases{
        {1.0, 16384},
        {2.5, 32767},
        {-3.0, -32768},
        {0.500030517578125, 8193},
        {-0.500030517578125, -8193},
        {0.00003, 0},
        {0.00004, 1},
        {-0.00004, -1},
        {32767.0 / 16384.0, 32767},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        mid->SetFilterCoefficient1(c.written);
        EXPECT_EQ(Record(1).GetFilterCoefficient1(), c.stored);
        // The getter returns what was stored and not what was written, so 2.5 reads back as just
        // under 2.
        EXPECT_DOUBLE_EQ(mid->GetFilterCoefficient1(), c.stored / 16384.0);
    }
    mid->SetFilterCoefficient1(-3.0);
    EXPECT_DOUBLE_EQ(mid->GetFilterCoefficient1(), -2.0);
    // The second coefficient has a setter of its own, so rounding and limiting are checked there
    // too.
    mid->SetFilterCoefficient2(-0.500030517578125);
    EXPECT_EQ(Record(1).GetFilterCoefficient2(), -8193);
    mid->SetFilterCoefficient2(2.5);
    EXPECT_EQ(Record(1).GetFilterCoefficient2(), 32767);
    EXPECT_DOUBLE_EQ(mid->GetFilterCoefficient2(), 32767.0 / 16384.0);
}

TEST_F(SampleViewModelTests, ANewNameRenamesTheSampleNamesEntryTrimmed)
{
    shell.Watch(mid, L"Mid");
    mid->SetName(L"  Strings  ");
    EXPECT_EQ(mid->GetName(), L"Strings");
    // Entry 0 of the names is "No Sample", so the sample with id 1 is found at 2.
    EXPECT_EQ(viewModel.GetSampleNames()[2], L"Strings");
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Mid", L"Name"}}));

    viewModel.SetIsModified(false);
    // Once trimmed, this equals the name held, so it must count as no change.
    mid->SetName(L"  Strings");
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(SampleViewModelTests, ARowOutsideTheSampleListRenamesNoEntry)
{
    // This second row wraps the record of Low but was never put in the sample list, hence its
    // number of -1. As names sit at number plus one, renaming without a check would overwrite
    // entry 0, "No Sample".
    const auto stranger =
        std::make_shared<SampleViewModel>(viewModel.GetMainDataModel().GetSamples()[0], viewModel);
    ASSERT_EQ(stranger->GetNumber(), -1);
    stranger->SetName(L"Elsewhere");
    EXPECT_EQ(viewModel.GetSampleNames()[0], L"No Sample");
    EXPECT_EQ(viewModel.GetSampleNames()[1], L"Low");
}

TEST_F(SampleViewModelTests, TheStartNeverMovesBelowTheActualStartAndCarriesTheOffsetsAlong)
{
    mid->SetLoopAddress(14);
    mid->SetOffset3Address(12);
    viewModel.SetIsModified(false);
    // Watching begins after the preparing edits, so their announcements do not reach the list.
    shell.Watch(mid, L"Mid");
    WatchZeroCrossCommands();

    // Limited to 10, which is the start already held; neither an announcement nor the modified
    // flag may follow.
    mid->SetStartAddress(5);
    EXPECT_EQ(mid->GetStartAddress(), 10u);
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_FALSE(viewModel.IsModified());

    mid->SetStartAddress(13);
    EXPECT_EQ(mid->GetStartAddress(), 13u);
    // The loop at 14 still lies behind the new start of 13, so it stays and is missing from the
    // announcements. The offsets, at 10 or 12, are all pulled up to 13.
    EXPECT_EQ(mid->GetLoopAddress(), 14u);
    std::vector<Announcement> expected{{L"Mid", L"StartAddress"}};
    for (int k = 1; k <= 8; ++k)
    {
        expected.push_back({L"Mid", L"Offset" + std::to_wstring(k) + L"Address"});
        EXPECT_EQ(mid->GetAddress(static_cast<AddressField>(static_cast<int>(AddressField::Offset1) + k - 1)),
                  13u);
    }
    expected.push_back({L"Mid", L"BufferSize"});
    EXPECT_EQ(shell.TakeAnnouncements(), expected);
    // Two points remain, 13 and 14, which makes 2 * 2 = 4.
    EXPECT_EQ(mid->GetBufferSize(), 4u);
    // A new start asks all the zero-crossing commands again, two for each of eleven addresses,
    // including those whose address did not move.
    EXPECT_EQ(shell.TakeCanExecuteChanges().size(), 22u);
    EXPECT_TRUE(viewModel.IsModified());
    // Moving the start leaves the extent of the data alone, which is why the next edit can bring
    // the start back to 10.
    EXPECT_EQ(mid->GetActualStartAddress(), 10u);

    mid->SetStartAddress(0);
    EXPECT_EQ(mid->GetStartAddress(), 10u);
}

TEST_F(SampleViewModelTests, TheEndNeverMovesAboveTheActualEndAndPullsTheLoopDown)
{
    mid->SetLoopAddress(14);
    mid->SetOffset1Address(12);
    shell.Watch(mid, L"Mid");

    mid->SetEndAddress(20);
    EXPECT_EQ(mid->GetEndAddress(), 14u);
    EXPECT_TRUE(shell.TakeAnnouncements().empty());

    // The loop at 14 would lie past the new end and comes down to 13, whereas offset 1 at 12 still
    // fits and is not announced.
    mid->SetEndAddress(13);
    EXPECT_EQ(mid->GetEndAddress(), 13u);
    EXPECT_EQ(mid->GetLoopAddress(), 13u);
    EXPECT_EQ(mid->GetOffset1Address(), 12u);
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{
                  {L"Mid", L"EndAddress"}, {L"Mid", L"LoopAddress"}, {L"Mid", L"BufferSize"}}));
    // The points cut off are still the sample's own, so the end can return as far as 14 but not to
    // 20.
    mid->SetEndAddress(20);
    EXPECT_EQ(mid->GetEndAddress(), 14u);
}

// The preview says what the setter would store and why, before anything is stored: Mid's data is 10 to 14,
// its start, loop and offsets at 10 (offset 3 at 12 here) and its end at 14.
TEST_F(SampleViewModelTests, ThePreviewOfAnAddressSaysWhatTheSetterWouldStoreAndWhy)
{
    struct Case
    {
        AddressField field;
        std::uint32_t value;
        std::uint32_t stored;
        std::wstring reason;
    };
    // Since a preview stores nothing, each case starts from the same addresses. A start of 11
    // leaves Offset3 out of its list because that one is already at 12; an end of 11 names only
    // Offset3, the one address above it. A start of 20 is limited by the end at 14 and takes the
    // loop and every offset along.
    const std::vector<Case> cases{
        {AddressField::Start, 10, 10, L""},
        {AddressField::Start, 5, 10, L"the sample's data begins at 10"},
        {AddressField::Start, 20, 14,
         L"the start cannot pass End 14; moves Loop, Offset1, Offset2, Offset3, Offset4, Offset5, Offset6, "
         L"Offset7, Offset8 to 14 with it"},
        {AddressField::Start, 11, 11,
         L"moves Loop, Offset1, Offset2, Offset4, Offset5, Offset6, Offset7, Offset8 to 11 with it"},
        {AddressField::End, 30, 14, L"the sample's data ends at 14"},
        {AddressField::End, 11, 11, L"moves Offset3 to 11 with it"},
        {AddressField::Loop, 13, 13, L""},
        {AddressField::Loop, 16, 14, L"it stays from Start 10 to End 14"},
    };
    mid->SetOffset3Address(12);
    viewModel.SetIsModified(false);
    // Copies every address, so that the comparison after the cases would reveal a preview that
    // stored something.
    const auto addresses = [&]
    {
        std::vector<std::uint32_t> all;
        for (std::size_t f = 0; f < SampleViewModel::AddressFieldCount; ++f)
        {
            all.push_back(mid->GetAddress(static_cast<AddressField>(f)));
        }
        return all;
    };
    const std::vector<std::uint32_t> before = addresses();
    for (const Case& c : cases)
    {
        const SampleViewModel::StoredAddress stored = mid->PreviewAddress(c.field, c.value);
        EXPECT_EQ(stored.value, c.stored) << static_cast<int>(c.field) << " " << c.value;
        EXPECT_EQ(stored.reason, c.reason) << static_cast<int>(c.field) << " " << c.value;
    }
    EXPECT_EQ(addresses(), before);
    EXPECT_EQ(mid->GetBufferSize(), 10u);
    EXPECT_FALSE(viewModel.IsModified());
    // What the record refuses, the preview refuses as the setter does.
    EXPECT_THROW(mid->PreviewAddress(AddressField::Loop, SampleImage::AddressLimit + 1), std::exception);
}

// Uses the plain row fixture because it needs an image of its own with a chosen buffer size.
TEST_F(RowTest, AStartThatMovesIsAnnouncedEvenWhenAStaleBufferSizeHappensToFit)
{
    // The file's buffer size of 6 already fits a start of 12, so the record reports no resize.
    RowImage image;
    image.AddSample({0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, L"Stale", 6);
    Open(image);
    const auto row = Sample(0);
    shell.Watch(row, L"Stale");
    // Points 2 to 4 remain, and three points at two each make 6, exactly the size already stored.
    // Whether the record reports a new size therefore cannot decide if the start is announced.
    row->SetStartAddress(2);
    EXPECT_EQ(row->GetStartAddress(), 2u);
    EXPECT_TRUE(viewModel.IsModified());
    const auto announcements = shell.TakeAnnouncements();
    // Stops the test on an empty list, on which front() and back() must not be called.
    ASSERT_FALSE(announcements.empty());
    EXPECT_EQ(announcements.front(), (Announcement{L"Stale", L"StartAddress"}));
    EXPECT_EQ(announcements.back(), (Announcement{L"Stale", L"BufferSize"}));
}

TEST_F(SampleViewModelTests, AForeignErrorDuringAnEditReachesTheShellAsTheGenericError)
{
    // Stands in for a listener that fails with an exception type which is not the shell's own.
    const auto token = mid->PropertyChanged().Subscribe([](auto&, const auto&)
                                                        { throw std::runtime_error("view failure"); });
    const ShellError error = CatchShellError([&] { mid->SetPitch(5); });
    // Left subscribed, the handler would throw again at the next change the row announces.
    mid->PropertyChanged().Unsubscribe(token);
    EXPECT_EQ(error.message, L"An unknown error has occurred.");
    EXPECT_EQ(error.resultCode, 0);
    // Work done before the failure stays done.
    EXPECT_EQ(mid->GetPitch(), 5);
}

// Two kinds of bad address are treated differently: one inside the data area but outside the
// sample is limited without an error, while one beyond the area is refused and leaves everything
// as it was.
TEST_F(SampleViewModelTests, AnAddressOutsideTheDataAreaIsRefusedWithTheRecordsError)
{
    shell.Watch(mid, L"Mid");
    for (const auto& write : std::vector<std::function<void()>>{[&] { mid->SetStartAddress(16777212); },
                                                                [&] { mid->SetLoopAddress(0xFFFFFFFFu); },
                                                                [&] { mid->SetOffset8Address(16777212); }})
    {
        const ShellError error = CatchShellError(write);
        EXPECT_EQ(error.message, RecordError(E_INVALIDARG).message);
        EXPECT_EQ(error.resultCode, E_INVALIDARG);
    }
    EXPECT_EQ(mid->GetStartAddress(), 10u);
    EXPECT_EQ(mid->GetLoopAddress(), 10u);
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(SampleViewModelTests, ALoopOrOffsetRequeriesOnlyItsOwnTwoCommands)
{
    WatchZeroCrossCommands();
    shell.Watch(mid, L"Mid");
    mid->SetOffset5Address(12);
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Mid", L"Offset5Address"}}));
    // Offset 5 has number 7 among the address fields, so just the pair labelled 7 may be asked
    // again.
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"Previous7", L"Next7"}));

    // The record keeps an offset inside the sample; a value it clamps to the one held changes nothing.
    mid->SetOffset5Address(100);
    EXPECT_EQ(mid->GetOffset5Address(), 14u);
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"Previous7", L"Next7"}));
    // Limited to 14 like the write before it, but 14 is now the value held. The announcement list
    // was last emptied before both writes, so the single entry expected below comes from the first
    // of them.
    mid->SetOffset5Address(20);
    EXPECT_TRUE(shell.TakeCanExecuteChanges().empty());
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Mid", L"Offset5Address"}}));
}

TEST_F(SampleViewModelTests, CompactionMakesTheNewStartAndEndTheActualExtent)
{
    WatchZeroCrossCommands();
    // Cuts Low to its first five points; 5 to 9 then belong to no sample until the compaction
    // closes the gap and moves Mid from 10 down to 5.
    Sample(0)->SetEndAddress(4);
    shell.TakeCanExecuteChanges();
    viewModel.OptimizeSamples();
    EXPECT_EQ(mid->GetStartAddress(), 5u);
    EXPECT_EQ(mid->GetEndAddress(), 9u);
    // The actual extent must move along with the data; an old lower limit of 10 would lie above
    // the new start.
    EXPECT_EQ(mid->GetActualStartAddress(), 5u);
    EXPECT_EQ(mid->GetActualEndAddress(), 9u);
    EXPECT_EQ(Sample(0)->GetActualEndAddress(), 4u);
    // UpdateActualAddresses itself requeries the four commands of the start and end.
    shell.TakeCanExecuteChanges();
    mid->UpdateActualAddresses();
    EXPECT_EQ(shell.TakeCanExecuteChanges(),
              (std::vector<std::wstring>{L"Previous0", L"Next0", L"Previous1", L"Next1"}));
}

// The switch on the main window governs all ten commands, and each must tell its listeners once
// when the switch turns, in both directions.
TEST_F(SampleViewModelTests, PlaybackCommandsFollowThePlaybackSwitch)
{
    const auto commands = PlaybackCommands();
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        shell.WatchCommand(commands[i].get(), std::to_wstring(i));
        EXPECT_FALSE(commands[i].get().CanExecute({}));
    }
    viewModel.SetIsSamplePlaybackEnabled(true);
    EXPECT_EQ(shell.TakeCanExecuteChanges().size(), 10u);
    for (const auto& command : commands)
    {
        EXPECT_TRUE(command.get().CanExecute({}));
    }
    // Selects the row before its playback commands are run, which happens while the switch is on.
    viewModel.SetSelectedSample(mid);
    Execute(mid->GetStartSamplePlaybackFromOffset3AddressCommand());
    Execute(mid->GetStopSamplePlaybackCommand());

    viewModel.SetIsSamplePlaybackEnabled(false);
    EXPECT_EQ(shell.TakeCanExecuteChanges().size(), 10u);
    for (const auto& command : commands)
    {
        EXPECT_FALSE(command.get().CanExecute({}));
    }
}

// A row makes its commands when the first is asked for, so a command asked for late still answers for the
// present state and hears of later changes; a removed row hears of none, whenever its commands were made.
TEST_F(SampleViewModelTests, CommandsAskedForLateFollowTheSwitchUntilTheirRowIsRemoved)
{
    viewModel.SetIsSamplePlaybackEnabled(true);
    // Asked for only after the switch was turned on, so the command has to read the present state
    // and cannot wait for a change to be told of.
    auto& midStop = mid->GetStopSamplePlaybackCommand();
    EXPECT_TRUE(midStop.CanExecute({}));
    EXPECT_TRUE(mid->GetMoveLoopAddressToNextZeroCrossPointCommand().CanExecute({}));
    shell.WatchCommand(midStop, L"mid");
    // Both rows are fetched before any removal, since the remaining rows are numbered anew
    // afterwards; the pointers also keep the removed rows alive for the checks below.
    const auto low = Sample(0);
    const auto high = Sample(2);
    // High covers the case of commands made before the removal; the commands of Low are first
    // asked for after it.
    shell.WatchCommand(high->GetStopSamplePlaybackCommand(), L"high", high);
    for (const auto& removed : {high, low})
    {
        viewModel.SetSelectedSample(removed);
        Execute(viewModel.GetRemoveSampleCommand());
    }
    ASSERT_EQ(viewModel.GetSamples().GetCount(), 1);
    shell.WatchCommand(low->GetStopSamplePlaybackCommand(), L"low", low);

    viewModel.SetIsSamplePlaybackEnabled(false);
    // Three stop commands are watched, but only the row still in the list may report the change.
    EXPECT_EQ(shell.TakeCanExecuteChanges(), std::vector<std::wstring>{L"mid"});
    EXPECT_FALSE(midStop.CanExecute({}));
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
