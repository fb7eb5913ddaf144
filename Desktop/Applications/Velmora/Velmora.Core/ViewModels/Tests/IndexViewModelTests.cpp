/*
 * Opens a small image of four samples and two multisamples and drives the zone rows of its
 * multisamples through their setters, the commands of the multisample row and the shared list of
 * sample names. A shell records the property announcements of the rows it watches, so the tests
 * compare what a row tells its listeners as well as the value it then holds. Taking the
 * announcements also empties the record, which splits a test into steps. Rows that are to be heard
 * must be watched before the change under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orbilex/Core/ResultCodes.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Orbilex::Core::E_FAIL;
using Orbilex::Core::E_INVALIDARG;

// Four samples; multisample 0 plays samples 3, 1, 3 and none; multisample 1 plays sample 0.
class IndexViewModelTests : public RowTest
{
protected:
    void SetUp() override
    {
        RowImage image;
        for (int s = 0; s < 4; ++s)
        {
            // The names are padded with blanks on purpose: the tests expect "Sample 2" and the
            // like, so the rows have to show them without the padding.
            image.AddSample({0.5f, -0.5f}, L"Sample " + std::to_wstring(s) + L"   ");
        }
        // The -1 stands for no sample. It makes Index(0, 3) the zone that shows "No Sample", while
        // zones 0 and 2 both play sample 3.
        image.AddMultisample(L"Piano", {3, 1, 3, -1});
        image.AddMultisample(L"Bass", {0});
        Open(image);
    }

    std::shared_ptr<IndexViewModel> Index(int multisample, int index)
    {
        return Multisample(multisample)->GetIndices()[index];
    }

    // Labels each row by its place when the call is made, so Index0.2 is the third zone of the
    // first multisample. Rows appended afterwards are not watched, and a label does not follow a
    // row that moves.
    void WatchAllIndexRows()
    {
        for (int m = 0; m < viewModel.GetMultisamples().GetCount(); ++m)
        {
            for (int i = 0; i < Multisample(m)->GetIndices().GetCount(); ++i)
            {
                shell.Watch(Index(m, i), L"Index" + std::to_wstring(m) + L"." + std::to_wstring(i));
            }
        }
    }
};

// An integer field: the value held, one the record refuses with its result code, and a new one.
FieldCase<IndexViewModel> IntField(const wchar_t* name, int (IndexViewModel::*get)() const,
                                   void (IndexViewModel::*set)(int), int held, int refused,
                                   Orbilex::Core::HRESULT refusedCode, int changed)
{
    // Values are compared as text so that int and bool fields fit the same case type. The lambdas
    // capture by value because they are run after this function has returned.
    return {name,
            [get](IndexViewModel& row) { return std::to_wstring((row.*get)()); },
            [set, held](IndexViewModel& row) { (row.*set)(held); },
            [set, refused](IndexViewModel& row) { (row.*set)(refused); },
            refusedCode,
            [set, changed](IndexViewModel& row) { (row.*set)(changed); },
            std::to_wstring(changed)};
}

TEST_F(IndexViewModelTests, EveryFieldFollowsTheRecordSetterPattern)
{
    using Row = IndexViewModel;
    // The second zone is used because its keys are 1, not 0, so the held value of the key fields
    // differs from that of the other fields.
    const auto row = Index(0, 1);
    shell.Watch(row, L"Index");
    // The keys of an appended index rise from 0 in steps of one.
    const std::vector<FieldCase<Row>> cases{
        IntField(L"TopKey", &Row::GetTopKey, &Row::SetTopKey, 1, 128, E_INVALIDARG, 60),
        IntField(L"OriginalKey", &Row::GetOriginalKey, &Row::SetOriginalKey, 1, -1, E_INVALIDARG, 127),
        IntField(L"Pitch", &Row::GetPitch, &Row::SetPitch, 0, 32768, E_INVALIDARG, -32768),
        IntField(L"Level", &Row::GetLevel, &Row::SetLevel, 0, 128, E_INVALIDARG, -128),
        IntField(L"FilterCutoff", &Row::GetFilterCutoff, &Row::SetFilterCutoff, 0, 1, E_INVALIDARG, -128),
        IntField(L"FilterResonance", &Row::GetFilterResonance, &Row::SetFilterResonance, 0, 128, E_INVALIDARG,
                 5),
        IntField(L"FadeInTime", &Row::GetFadeInTime, &Row::SetFadeInTime, 0, -1, E_INVALIDARG, 127),
        IntField(L"LevelBoost", &Row::GetLevelBoost, &Row::SetLevelBoost, 0, 128, E_INVALIDARG, 3),
        IntField(L"LowBoost", &Row::GetLowBoost, &Row::SetLowBoost, 0, 128, E_INVALIDARG, 4),
        IntField(L"EqLow", &Row::GetEqLow, &Row::SetEqLow, 0, -129, E_INVALIDARG, -5),
        IntField(L"EqMid", &Row::GetEqMid, &Row::SetEqMid, 0, 128, E_INVALIDARG, 6),
        IntField(L"EqHigh", &Row::GetEqHigh, &Row::SetEqHigh, 0, -129, E_INVALIDARG, 7),
        {L"ConstantPitch",
         [](Row& r) { return std::to_wstring(r.GetConstantPitch()); },
         [](Row& r) { r.SetConstantPitch(false); },
         {},
         0,
         [](Row& r) { r.SetConstantPitch(true); },
         L"1"},
    };
    ExpectRecordSetterPattern(viewModel, shell, *row, L"Index", cases);

    // Has to be alive while the second table runs: in the default state these same setters are
    // refused with E_FAIL, as the next test shows.
    const UnknownFieldsEnabled unknownFields(viewModel);
    const std::vector<FieldCase<Row>> unknown{
        // Without the check a bank has no range; it is kept to its byte.
        {L"Bank",
         [](Row& r) { return std::to_wstring(r.GetBank()); },
         [](Row& r) { r.SetBank(2); },
         {},
         0,
         [](Row& r) { r.SetBank(3); },
         L"3"},
        IntField(L"Unknown1", &Row::GetUnknown1, &Row::SetUnknown1, 0, 256, E_INVALIDARG, 255),
        IntField(L"Unknown2", &Row::GetUnknown2, &Row::SetUnknown2, 0, -1, E_INVALIDARG, 1),
        IntField(L"Unknown3", &Row::GetUnknown3, &Row::SetUnknown3, 0, 256, E_INVALIDARG, 9),
    };
    ExpectRecordSetterPattern(viewModel, shell, *row, L"Index", unknown);
}

// With the check on, a write is refused for the field itself and not for its value: 0 is what
// Unknown1 and Unknown3 already hold, and it still fails. The code is E_FAIL here, whereas a value
// out of range gives E_INVALIDARG.
TEST_F(IndexViewModelTests, TheValidationCheckRefusesTheUnknownFieldsAndOtherBanks)
{
    const auto row = Index(0, 0);
    for (const auto& write :
         std::vector<std::function<void()>>{[&] { row->SetUnknown1(0); }, [&] { row->SetUnknown2(1); },
                                            [&] { row->SetUnknown3(0); }, [&] { row->SetBank(3); }})
    {
        const ShellError error = CatchShellError(write);
        EXPECT_EQ(error.message, RecordError(E_FAIL).message);
        EXPECT_EQ(error.resultCode, E_FAIL);
    }
    // A refused write leaves no trace: the bank keeps its 2 and the document does not count as
    // modified.
    EXPECT_EQ(row->GetBank(), 2);
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(IndexViewModelTests, ANewSampleIdAnnouncesTheIdAndThenTheName)
{
    const auto row = Index(0, 3);
    shell.Watch(row, L"Index");
    EXPECT_EQ(row->GetSampleName(), L"No Sample");

    // Writing the id the row already holds is no change, so it neither announces anything nor
    // marks the document.
    row->SetSampleId(-1);
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_FALSE(viewModel.IsModified());

    // 32768 is the first value above the signed 16-bit range; the next test shows that 32767 is
    // still accepted.
    const ShellError error = CatchShellError([&] { row->SetSampleId(32768); });
    EXPECT_EQ(error.resultCode, E_INVALIDARG);
    EXPECT_EQ(error.message, RecordError(E_INVALIDARG).message);
    EXPECT_EQ(row->GetSampleId(), -1);

    row->SetSampleId(2);
    EXPECT_EQ(row->GetSampleName(), L"Sample 2");
    EXPECT_TRUE(viewModel.IsModified());
    // The name depends on the id, so a listener that reads the row on each announcement sees the
    // id first and then the name belonging to it.
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"Index", L"SampleId"}, {L"Index", L"SampleName"}}));
}

TEST_F(IndexViewModelTests, ASampleIdThatNamesNoSampleShowsAnEmptyName)
{
    const auto row = Index(0, 3);
    // With samples 0 to 3 in the image, 4 is the first id without a sample and 32767 the largest
    // id the setter takes. Both are stored as given and show an empty name, unlike -1, which shows
    // "No Sample".
    for (const int sampleId : {4, 32767})
    {
        row->SetSampleId(sampleId);
        EXPECT_EQ(row->GetSampleId(), sampleId);
        EXPECT_EQ(row->GetSampleName(), L"");
    }
}

TEST_F(IndexViewModelTests, RenamingASampleAnnouncesTheNameOnlyOnTheIndexRowsThatPlayIt)
{
    WatchAllIndexRows();
    Sample(3)->SetName(L"Strings");

    const auto announcements = shell.TakeAnnouncements();
    std::vector<std::wstring> senders;
    for (const Announcement& a : announcements)
    {
        // One rename is announced more than once per row, so each sender is noted at its first
        // announcement and the comparison is about which rows speak, in what order.
        if (a.propertyName == L"SampleName" &&
            std::find(senders.begin(), senders.end(), a.sender) == senders.end())
        {
            senders.push_back(a.sender);
        }
    }
    EXPECT_EQ(senders, (std::vector<std::wstring>{L"Index0.0", L"Index0.2"}));
    EXPECT_EQ(Index(0, 0)->GetSampleName(), L"Strings");
    EXPECT_EQ(Index(0, 1)->GetSampleName(), L"Sample 1");
}

// The multisample row passes the renames on to the rows it holds at the time: one appended later hears them,
// one removed no longer does.
TEST_F(IndexViewModelTests, AnAppendedZoneFollowsRenamesAndARemovedOneNoLonger)
{
    const auto piano = Multisample(0);
    Execute(piano->GetAppendIndexCommand());
    // The piano starts with four zones, so the appended one is at position 4.
    const auto appended = Index(0, piano->GetIndices().GetCount() - 1);
    appended->SetSampleId(3);
    // The pointer keeps the row alive after its removal, so that it can still be watched and its
    // silence shown.
    const auto removed = Index(0, 0);
    piano->SetSelectedIndex(removed);
    Execute(piano->GetRemoveIndexCommand());
    shell.Watch(appended, L"appended");
    shell.Watch(removed, L"removed");
    // With the first zone gone the others move up by one, so position 1 now holds the former zone
    // 2, which plays sample 3. The watches start after the edits to keep the announcements of
    // those edits out of the record.
    shell.Watch(Index(0, 1), L"kept");

    Sample(3)->SetName(L"Strings");
    // The sample row and then the main window each replace the entry, and each replacement is heard.
    const std::vector<Announcement> heard{{L"kept", L"SampleName"}, {L"appended", L"SampleName"}};
    // The expected order is kept, appended, kept, appended: both rows hear the first replacement
    // before either hears the second.
    std::vector<Announcement> twice = heard;
    twice.insert(twice.end(), heard.begin(), heard.end());
    EXPECT_EQ(Only(shell.TakeAnnouncements(), {L"SampleName"}), twice);
    EXPECT_EQ(appended->GetSampleName(), L"Strings");
}

TEST_F(IndexViewModelTests, InsertedMovedAndRemovedSampleNamesLeaveSampleNameAlone)
{
    WatchAllIndexRows();
    // Entry 0 is "No Sample" and sample n stands at n + 1, five entries in all. "Extra" therefore
    // lands at 5 and is the one removed there, and Move(1, 2) swaps samples 0 and 1 without
    // touching entry 3.
    auto& sampleNames = viewModel.GetSampleNames();
    sampleNames.Add(L"Extra");
    sampleNames.Move(1, 2);
    sampleNames.RemoveAt(5);
    sampleNames.SetItem(3, L"Renamed");
    // Only the replacement of entry 3 (sample 2) is heard, and no index row plays sample 2.
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
}

TEST_F(IndexViewModelTests, NumberIsThePositionInTheMultisampleRow)
{
    const auto multisample = Multisample(0);
    for (int i = 0; i < multisample->GetIndices().GetCount(); ++i)
    {
        EXPECT_EQ(Index(0, i)->GetNumber(), i);
    }
    // A second row for an existing record, never put into the multisample's list. Its -1 shows
    // that the number is found by looking for the row itself, not for its record.
    const auto stranger = std::make_shared<IndexViewModel>(viewModel.GetMainDataModel().GetIndices()[0],
                                                           viewModel, *multisample);
    EXPECT_EQ(stranger->GetNumber(), -1);
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
