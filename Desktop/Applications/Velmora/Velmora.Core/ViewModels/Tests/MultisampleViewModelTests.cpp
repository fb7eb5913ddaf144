/*
 * Checks the row that presents a multisample together with the rows of its zones, which the code
 * calls indices. All zones lie in one list of records and each multisample owns a run of it, given
 * by a start and a count, so adding or removing a zone in one multisample moves the start of those
 * after it. The tests run the row's commands and then compare three things: the rows against the
 * records, the announcements in their exact order, and the selection. Refused operations must
 * leave rows and document as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/ResultCodes.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Orbilex::Core::E_FAIL;
using Orbilex::Core::E_INVALIDARG;
using Tarvenel::Windows::Interactivity::MessageBoxButton;

// Three samples; "Piano" plays samples 0 and 1 (index records 0 and 1), "Bass" plays sample 2 (record 2),
// "Empty" has no indices and starts at record 3.
class MultisampleViewModelTests : public RowTest
{
protected:
    void SetUp() override
    {
        RowImage image;
        for (int s = 0; s < 3; ++s)
        {
            image.AddSample({0.25f, -0.25f}, L"Sample " + std::to_wstring(s));
        }
        // The leading blanks are stored in the record but not shown: the row reads "Piano".
        image.AddMultisample(L"  Piano", {0, 1});
        image.AddMultisample(L"Bass", {2});
        image.AddMultisample(L"Empty", {});
        Open(image);
        // Can be fetched only after Open has built the rows. Undo rebuilds them, so after an undo
        // this pointer refers to a row no longer shown.
        piano = Multisample(0);
    }

    // A label stays with the row object it was given to. After a zone is inserted at place 0,
    // "Index0" still means the row that was first when this ran, now at place 1. Call it after any
    // setup edits, so that only the tested command is recorded.
    void WatchRows()
    {
        shell.Watch(viewModel.GetMetaImageHeader(), L"Header");
        shell.Watch(Multisample(0), L"Piano");
        shell.Watch(Multisample(1), L"Bass");
        shell.Watch(Multisample(2), L"Empty");
        for (int i = 0; i < piano->GetIndices().GetCount(); ++i)
        {
            shell.Watch(Index(i), L"Index" + std::to_wstring(i));
        }
    }

    void WatchIndexCommands()
    {
        shell.WatchCommand(piano->GetAppendIndexCommand(), L"AppendIndex");
        shell.WatchCommand(piano->GetInsertIndexCommand(), L"InsertIndex");
        shell.WatchCommand(piano->GetUpIndexCommand(), L"UpIndex");
        shell.WatchCommand(piano->GetDownIndexCommand(), L"DownIndex");
        shell.WatchCommand(piano->GetRemoveIndexCommand(), L"RemoveIndex");
        shell.WatchCommand(piano->GetCheckIndicesCommand(), L"CheckIndices");
    }

    // Goes by the place in the list now, unlike the labels of WatchRows, which follow the row.
    std::shared_ptr<IndexViewModel> Index(int i) { return piano->GetIndices()[i]; }

    // Each index row of the multisample presents the image's record at StartIndex + its position.
    void ExpectIndexRowsMatchRecords(const MultisampleViewModel& row)
    {
        const auto& records = viewModel.GetMainDataModel().GetIndices();
        // Guards the indexing below; when it fails, only this helper is left and the test goes on.
        ASSERT_EQ(row.GetIndices().GetCount(), row.GetIndexCount());
        for (int i = 0; i < row.GetIndexCount(); ++i)
        {
            // For "Bass" as opened StartIndex is 2, so its row 0 is compared with record 2.
            const auto& record = *records[static_cast<std::size_t>(row.GetStartIndex() + i)];
            EXPECT_EQ(row.GetIndices()[i]->GetNumber(), i);
            EXPECT_EQ(row.GetIndices()[i]->GetTopKey(), record.GetTopKey()) << i;
            EXPECT_EQ(row.GetIndices()[i]->GetSampleId(), record.GetSampleId()) << i;
        }
    }

    // Gives the starts in list order, {0, 2, 3} as opened. A multisample without zones has the
    // same start as the one after it.
    std::vector<int> StartIndices()
    {
        std::vector<int> starts;
        for (const auto& row : viewModel.GetMultisamples())
        {
            starts.push_back(row->GetStartIndex());
        }
        return starts;
    }

    // Turns all fields into numbers so that two rows can be compared in one step. A field left out
    // here could be lost in copying without the copy test noticing.
    static std::vector<int> FieldsOf(const IndexViewModel& row)
    {
        return {row.GetSampleId(),     row.GetBank(),
                row.GetTopKey(),       row.GetOriginalKey(),
                row.GetPitch(),        row.GetLevel(),
                row.GetUnknown1(),     row.GetUnknown2(),
                row.GetFilterCutoff(), row.GetFilterResonance(),
                row.GetFadeInTime(),   row.GetUnknown3(),
                row.GetLevelBoost(),   row.GetConstantPitch() ? 1 : 0};
    }

    std::shared_ptr<MultisampleViewModel> piano;
};

TEST_F(MultisampleViewModelTests, RowsPresentTheRecordAndItsRunOfIndices)
{
    EXPECT_EQ(piano->GetNumber(), 0);
    EXPECT_EQ(piano->GetName(), L"Piano");
    EXPECT_EQ(piano->GetStartIndex(), 0);
    EXPECT_EQ(piano->GetIndexCount(), 2);
    EXPECT_EQ(piano->GetSelectedIndex(), nullptr);
    EXPECT_EQ(Multisample(2)->GetNumber(), 2);
    EXPECT_EQ(Multisample(2)->GetIndices().GetCount(), 0);
    for (int m = 0; m < 3; ++m)
    {
        ExpectIndexRowsMatchRecords(*Multisample(m));
    }
    EXPECT_EQ(Index(1)->GetSampleName(), L"Sample 1");
}

TEST_F(MultisampleViewModelTests, NameAndOffsetCountFollowTheRecordSetterPattern)
{
    using Row = MultisampleViewModel;
    shell.Watch(piano, L"Piano");
    const int heldOffsetCount = piano->GetOffsetCount();
    // Picks a value that is allowed yet differs from the one held, whatever that is: 8, or 7 if 8
    // is already there. The refused case uses 9.
    const int newOffsetCount = heldOffsetCount == 8 ? 7 : 8;
    // Writing "  Piano" counts as writing the held name, so it must be silent. The long name is
    // cut and reads back as its first 23 characters. The offset lambdas capture by value, so each
    // keeps its own copy of the numbers.
    const std::vector<FieldCase<Row>> cases{
        {L"Name",
         [](Row& r) { return r.GetName(); },
         [](Row& r) { r.SetName(L"  Piano"); },
         {},
         0,
         [](Row& r) { r.SetName(L"Grand piano with a very long name"); },
         L"Grand piano with a very"},
        {L"OffsetCount", [](Row& r) { return std::to_wstring(r.GetOffsetCount()); },
         [=](Row& r) { r.SetOffsetCount(heldOffsetCount); }, [](Row& r) { r.SetOffsetCount(9); },
         E_INVALIDARG, [=](Row& r) { r.SetOffsetCount(newOffsetCount); }, std::to_wstring(newOffsetCount)},
    };
    ExpectRecordSetterPattern(viewModel, shell, *piano, L"Piano", cases);
}

TEST_F(MultisampleViewModelTests, IndexCommandsFollowTheSelectedIndexAndItsPlace)
{
    // Makes three zones, so that place 1 has a neighbour on both sides and places 0 and 2 are the
    // two ends.
    piano->GetAppendIndexCommand().Execute({});
    struct Case
    {
        int selected;
        std::vector<bool> executable; // append, insert, up, down, remove, check
    };
    // Append and check need no selection. Insert and remove need one, while up and down also need
    // a zone on that side: with zone 0 selected up is off, with zone 2 down is off.
    const std::vector<Case> cases{
        {-1, {true, false, false, false, false, true}},
        {0, {true, true, false, true, true, true}},
        {1, {true, true, true, true, true, true}},
        {2, {true, true, true, false, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected);
        piano->SetSelectedIndex(c.selected < 0 ? nullptr : Index(c.selected));
        const std::vector<bool> executable{
            piano->GetAppendIndexCommand().CanExecute({}), piano->GetInsertIndexCommand().CanExecute({}),
            piano->GetUpIndexCommand().CanExecute({}),     piano->GetDownIndexCommand().CanExecute({}),
            piano->GetRemoveIndexCommand().CanExecute({}), piano->GetCheckIndicesCommand().CanExecute({})};
        EXPECT_EQ(executable, c.executable);
    }
}

TEST_F(MultisampleViewModelTests, ChangingTheSelectedIndexRequeriesTheFourCommandsThatDependOnIt)
{
    WatchIndexCommands();
    shell.Watch(piano, L"Piano");
    piano->SetSelectedIndex(Index(1));
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Piano", L"SelectedIndex"}}));
    // Append and check are missing here because their answer does not depend on the selection.
    EXPECT_EQ(shell.TakeCanExecuteChanges(),
              (std::vector<std::wstring>{L"InsertIndex", L"UpIndex", L"DownIndex", L"RemoveIndex"}));

    // Selecting the same row again must raise nothing, so bound controls are not asked to refresh
    // for no reason.
    piano->SetSelectedIndex(Index(1));
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_TRUE(shell.TakeCanExecuteChanges().empty());
}

TEST_F(MultisampleViewModelTests, AppendingAnIndexAnnouncesTheCountsAndTheStartsThatMoved)
{
    WatchRows();
    WatchIndexCommands();
    Execute(piano->GetAppendIndexCommand());

    // The header's total comes first, then the changed multisample, then those after it whose runs
    // moved by one. Piano's own start stays at 0 and is not announced.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Header", L"IndexCount"},
                                                                    {L"Piano", L"IndexCount"},
                                                                    {L"Bass", L"StartIndex"},
                                                                    {L"Empty", L"StartIndex"}}));
    // Up and down depend on where the end of the list is, so they are requeried although no zone
    // is selected.
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"UpIndex", L"DownIndex"}));
    EXPECT_TRUE(viewModel.IsModified());
    // From {0, 2, 3}: the added record pushes Bass from 2 to 3 and Empty from 3 to 4.
    EXPECT_EQ(StartIndices(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetIndexCount(), 4u);
    ExpectIndexRowsMatchRecords(*piano);
    ExpectIndexRowsMatchRecords(*Multisample(1));
    EXPECT_EQ(Index(2)->GetSampleName(), L"No Sample");
}

TEST_F(MultisampleViewModelTests, InsertingAnIndexKeepsTheSelectionOnItsRowAndRenumbersTheRowsAfter)
{
    const auto selected = Index(0);
    piano->SetSelectedIndex(selected);
    WatchRows();
    Execute(piano->GetInsertIndexCommand());

    // The labels belong to the rows from before the insertion, now at places 1 and 2.
    // SelectedIndex is absent because the selection is still the same row object; only its number
    // changed.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Header", L"IndexCount"},
                                                                    {L"Piano", L"IndexCount"},
                                                                    {L"Bass", L"StartIndex"},
                                                                    {L"Empty", L"StartIndex"},
                                                                    {L"Index0", L"Number"},
                                                                    {L"Index1", L"Number"}}));
    EXPECT_EQ(piano->GetSelectedIndex(), selected);
    EXPECT_EQ(selected->GetNumber(), 1);
    // The new zone stands at place 0, before the selected one, and plays no sample yet.
    EXPECT_EQ(Index(0)->GetSampleId(), -1);
    ExpectIndexRowsMatchRecords(*piano);
    EXPECT_TRUE(viewModel.IsModified());
}

// A new zone takes the key above the highest top key before it, so none can follow a zone that reaches G9.
TEST_F(MultisampleViewModelTests, ANewZoneAfterOneThatReachesTheHighestKeyIsRefusedNamingThatZone)
{
    const struct
    {
        const char* what;
        int firstTopKey;
        int secondTopKey;
        // -1 appends; otherwise the zone selected for Insert.
        int selected;
        // Empty when the command must succeed; the checks below then expect one more zone and a
        // modified document.
        std::wstring refusal;
    } cases[] = {
        {"append after G9", 60, 127, -1, L"Zone 1 of Piano already reaches G9; lower its top key or use Insert"},
        {"insert after G9", 127, 120, 1,
         L"Zone 0 of Piano already reaches G9; lower its top key or insert the zone above it"},
        {"append after F#9", 60, 126, -1, L""},
        {"insert before G9", 60, 127, 1, L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Index(0)->SetTopKey(c.firstTopKey);
        Index(1)->SetTopKey(c.secondTopKey);
        piano->SetSelectedIndex(c.selected < 0 ? nullptr : Index(c.selected));
        // Setting the keys has marked the document as modified, so the flag is cleared to show the
        // effect of the command alone.
        viewModel.SetIsModified(false);
        const int countBefore = piano->GetIndices().GetCount();
        auto& command = c.selected < 0 ? piano->GetAppendIndexCommand() : piano->GetInsertIndexCommand();
        if (c.refusal.empty())
        {
            Execute(command);
        }
        else
        {
            EXPECT_EQ(CatchShellError([&] { Execute(command); }).message, c.refusal);
        }
        EXPECT_EQ(piano->GetIndices().GetCount(), countBefore + (c.refusal.empty() ? 1 : 0));
        EXPECT_EQ(viewModel.IsModified(), c.refusal.empty());
        ExpectIndexRowsMatchRecords(*piano);
        for (const auto& index : piano->GetIndices())
        {
            EXPECT_LE(index->GetTopKey(), 127);
        }
        // Brings the list back to two zones for the next case. After an insert the zone removed is
        // the old last one and not the new one, which does no harm because each case sets both top
        // keys again.
        while (piano->GetIndices().GetCount() > 2)
        {
            piano->SetSelectedIndex(Index(piano->GetIndices().GetCount() - 1));
            Execute(piano->GetRemoveIndexCommand());
        }
    }
}

// Of the first zone, which has a zone after it, and of the last: every field of the record is copied, the
// copy is selected and the runs after it move on; undo takes the copy away.
TEST_F(MultisampleViewModelTests, CopyingAZonePutsEveryFieldOfItsRecordAfterItAndSelectsTheCopy)
{
    // Values set apart from those of the other zones, so a copy that took its fields from the
    // wrong record would be noticed.
    Index(0)->SetTopKey(50);
    Index(0)->SetLevel(-7);
    Index(0)->SetPitch(300);
    // The last zone already has the highest key. A new zone would be refused after it, but a copy
    // takes over the top key unchanged and so is allowed.
    Index(1)->SetTopKey(127);
    // The first copy turns two zones into three and moves the old zone 1 to place 2, which is
    // therefore the last zone in the second round.
    for (const int zone : {0, 2})
    {
        SCOPED_TRACE(zone);
        piano->SetSelectedIndex(Index(zone));
        const std::vector<int> fields = FieldsOf(*Index(zone));
        const int countBefore = piano->GetIndices().GetCount();
        Execute(piano->GetCopyIndexCommand());

        ASSERT_EQ(piano->GetIndices().GetCount(), countBefore + 1);
        EXPECT_EQ(piano->GetSelectedIndex(), Index(zone + 1));
        EXPECT_EQ(FieldsOf(*Index(zone + 1)), fields);
        ExpectIndexRowsMatchRecords(*piano);
        // With two zones before the copy the starts become {0, 3, 4}, with three {0, 4, 5}.
        EXPECT_EQ(StartIndices(), (std::vector<int>{0, countBefore + 1, countBefore + 2}));
    }
    // Undo rebuilds the rows.
    Execute(viewModel.GetUndoCommand());
    // Fetched again, because piano still points to the row from before the undo. One undo takes
    // away the second copy only, so three of the four zones remain.
    const auto& undone = *viewModel.GetMultisamples()[0];
    EXPECT_EQ(undone.GetIndices().GetCount(), 3);
    ExpectIndexRowsMatchRecords(undone);
}

TEST_F(MultisampleViewModelTests, CopyingAZoneNeedsASelectedZone)
{
    piano->SetSelectedIndex(nullptr);
    EXPECT_FALSE(piano->GetCopyIndexCommand().CanExecute({}));
    piano->SetSelectedIndex(Index(1));
    EXPECT_TRUE(piano->GetCopyIndexCommand().CanExecute({}));
}

TEST_F(MultisampleViewModelTests, MovingAnIndexRenumbersTheTwoRowsAndTheRecords)
{
    const auto first = Index(0);
    piano->SetSelectedIndex(first);
    WatchRows();
    Execute(piano->GetDownIndexCommand());
    // The row that moved up gets its number first, then the one that moved down. No count or start
    // is announced, because the runs keep their size.
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"Index1", L"Number"}, {L"Index0", L"Number"}}));
    EXPECT_EQ(first->GetNumber(), 1);
    EXPECT_EQ(first->GetSampleId(), 0);
    ExpectIndexRowsMatchRecords(*piano);

    // Works without selecting again: the selection moved down with its row, so this brings the
    // same row back to place 0.
    Execute(piano->GetUpIndexCommand());
    EXPECT_EQ(first->GetNumber(), 0);
    ExpectIndexRowsMatchRecords(*piano);
    EXPECT_TRUE(viewModel.IsModified());
}

TEST_F(MultisampleViewModelTests, RemovingAnIndexSelectsTheRowNowInItsPlaceOrTheNewLast)
{
    Execute(piano->GetAppendIndexCommand());
    struct Case
    {
        int removed;
        int selectedAfter;
    };
    // Traced from three zones: removing the last selects the new last, 1; removing the first of
    // two selects the row that moves into place 0; removing the only one leaves no selection.
    for (const Case& c : {Case{2, 1}, Case{0, 0}, Case{0, -1}})
    {
        SCOPED_TRACE(piano->GetIndices().GetCount());
        piano->SetSelectedIndex(Index(c.removed));
        Execute(piano->GetRemoveIndexCommand());
        EXPECT_EQ(piano->GetSelectedIndex(), c.selectedAfter < 0 ? nullptr : Index(c.selectedAfter));
        ExpectIndexRowsMatchRecords(*piano);
    }
    EXPECT_EQ(piano->GetIndices().GetCount(), 0);
    // Piano is empty now, so it shares start 0 with Bass, whose one zone puts Empty at 1.
    EXPECT_EQ(StartIndices(), (std::vector<int>{0, 0, 1}));
}

TEST_F(MultisampleViewModelTests, RemovingAnIndexAnnouncesTheCountsTheStartsAndTheNumbersAfterIt)
{
    Execute(piano->GetAppendIndexCommand());
    piano->SetSelectedIndex(Index(1));
    WatchRows();
    Execute(piano->GetRemoveIndexCommand());

    // SelectedIndex appears twice: the selection is cleared before the row goes, and the row that
    // takes its place is selected once counts, starts and numbers are right. "Index2" is the zone
    // appended above, now number 1.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Piano", L"SelectedIndex"},
                                                                    {L"Header", L"IndexCount"},
                                                                    {L"Piano", L"IndexCount"},
                                                                    {L"Bass", L"StartIndex"},
                                                                    {L"Empty", L"StartIndex"},
                                                                    {L"Index2", L"Number"},
                                                                    {L"Piano", L"SelectedIndex"}}));
    EXPECT_EQ(piano->GetSelectedIndex(), Index(1));

    // The removed row was disposed: it no longer follows the name of the sample it played.
    Sample(1)->SetName(L"Renamed");
    const auto announcements = shell.TakeAnnouncements();
    // Only the label of the removed row is looked for, so announcements of other rows do not
    // matter here.
    EXPECT_TRUE(std::none_of(announcements.begin(), announcements.end(),
                             [](const Announcement& a) { return a.sender == L"Index1"; }));
}

TEST_F(MultisampleViewModelTests, CheckingCorrectTopKeysShowsAMessageAndLeavesTheDocumentAlone)
{
    // The answer is given beforehand, because the command shows its message box while it runs.
    shell.AnswerMessageBox(Tarvenel::Windows::Interactivity::MessageBoxResult::OK);
    Execute(piano->GetCheckIndicesCommand());
    ASSERT_EQ(shell.messageBoxes.GetAsked().size(), 1u);
    const auto& asked = shell.messageBoxes.GetAsked()[0];
    EXPECT_EQ(asked.GetTitle(), L"OK");
    EXPECT_EQ(asked.GetMessage(), L"These indices have valid top key values.");
    EXPECT_EQ(asked.GetButton(), MessageBoxButton::OK);
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(MultisampleViewModelTests, TopKeysOutOfOrderAreReportedInTheUsersWords)
{
    // Zone 0 has top key 0 as well, as the message shows. Equal keys already count as out of
    // order, since each must lie above the one before.
    Index(1)->SetTopKey(0);
    const ShellError error = CatchShellError([&] { Execute(piano->GetCheckIndicesCommand()); });
    EXPECT_EQ(error.message,
              L"multisample 0 (Piano): zone 1: TopKey 0 (C-1) does not lie above zone 0's TopKey "
              L"0 (C-1): Index top keys are out of order.  All keys must be specified in "
              L"ascending order.");
    EXPECT_EQ(error.resultCode, E_FAIL);
    // The error takes the place of the message box; the user is not told twice.
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty());
}

TEST_F(MultisampleViewModelTests, AFailingOperationLeavesTheRowsAsTheyWere)
{
    // A row that is not in Multisamples has no number, so the data model refuses every operation on it.
    const auto stranger =
        std::make_shared<MultisampleViewModel>(viewModel.GetMainDataModel().GetMultisamples()[0], viewModel);
    ASSERT_EQ(stranger->GetNumber(), -1);
    viewModel.SetIsModified(false);
    const ShellError error = CatchShellError([&] { Execute(stranger->GetAppendIndexCommand()); });
    EXPECT_EQ(error.resultCode, E_INVALIDARG);
    // The row built its two zones from record 0. The refusal must come before any row is added, or
    // the rows would show a zone without a record.
    EXPECT_EQ(stranger->GetIndices().GetCount(), 2);
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetIndexCount(), 3u);
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(MultisampleViewModelTests, ARunThatReachesPastTheIndexListShowsOnlyTheIndicesThatExist)
{
    // The run starts at record 2 and claims five zones, but the image holds records 0 to 2, so a
    // single row remains, the one that plays sample 2.
    const auto record = std::make_shared<SampleImage::Multisample>(2, 5, 0, L"Broken");
    const auto row = std::make_shared<MultisampleViewModel>(record, viewModel);
    EXPECT_EQ(row->GetIndices().GetCount(), 1);
    EXPECT_EQ(row->GetIndices()[0]->GetSampleId(), 2);

    // Here the start itself lies far beyond the list, so there is nothing to show and nothing may
    // be read.
    const auto beyond = std::make_shared<MultisampleViewModel>(
        std::make_shared<SampleImage::Multisample>(60000, 255, 0, L"Beyond"), viewModel);
    EXPECT_EQ(beyond->GetIndices().GetCount(), 0);
}

TEST_F(MultisampleViewModelTests, DisposalClearsTheSelectionAndDisposesEveryIndexRow)
{
    // A row of the test's own on the first record, so disposing it leaves the document's row
    // untouched.
    const auto row =
        std::make_shared<MultisampleViewModel>(viewModel.GetMainDataModel().GetMultisamples()[0], viewModel);
    row->SetSelectedIndex(row->GetIndices()[1]);
    // Keeps the zone's row alive after its parent lets go of it; if it still followed its sample,
    // the renaming at the end would be announced.
    const auto index = row->GetIndices()[0];
    shell.Watch(index, L"Index");
    row->Dispose();
    EXPECT_EQ(row->GetSelectedIndex(), nullptr);
    EXPECT_EQ(row->GetIndices().GetCount(), 0);
    // A second disposal must do no harm.
    row->Dispose();

    Sample(0)->SetName(L"Renamed");
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
}

TEST_F(MultisampleViewModelTests, ResettingTheIndexListIsRefusedWithAPlainError)
{
    try
    {
        piano->GetIndices().Clear();
        // Reached only if Clear does not throw. FAIL records the failure and returns from the
        // test, so the handler below does not catch it; an exception of another type leaves the
        // body and is reported by GoogleTest.
        FAIL() << "the reset was accepted";
    }
    catch (const Tarvenel::ComponentModel::PresentationException& e)
    {
        EXPECT_EQ(e.GetMessage(), L"");
    }
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
