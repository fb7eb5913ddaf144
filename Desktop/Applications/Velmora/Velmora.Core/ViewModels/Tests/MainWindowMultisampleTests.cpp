/*
 * Runs the multisample commands of the main view model on three prepared rows and checks what a
 * view would notice afterwards: row names and numbers, the selection, the modified flag and the
 * property announcements. SetUp builds the rows and clears the flag; a test then selects a row,
 * calls WatchRows if it looks at announcements, executes its commands and compares. WatchRows
 * comes after the selection is made, so that the announcements taken belong to the command alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

// Multisample rows named A, B and C, with 2, 1 and 2 indices.
class MainWindowMultisampleTests : public MainWindowTest
{
protected:
    // The names identify the rows after they move, and the unequal run lengths tell their start
    // indices apart: A starts at 0, B at 2 and C at 3.
    void SetUp() override
    {
        AppendMultisamples(3);
        const wchar_t* names[] = {L"A", L"B", L"C"};
        const int indexCounts[] = {2, 1, 2};
        for (int k = 0; k < 3; ++k)
        {
            Multisample(k)->SetName(names[k]);
            AppendIndices(*Multisample(k), std::vector<int>(indexCounts[k], -1));
        }
        // Cleared so that a command is seen to set the flag itself, and to announce it.
        viewModel.SetIsModified(false);
    }

    // A sender is named by its row's position at the time of this call and keeps that name when
    // the row moves. A row added later is not watched and does not show up among the
    // announcements.
    void WatchRows()
    {
        shell.Watch(viewModel, L"main");
        shell.Watch(viewModel.GetMetaImageHeader(), L"header");
        for (int k = 0; k < viewModel.GetMultisamples().GetCount(); ++k)
        {
            shell.Watch(Multisample(k), stdext::to_tstring(k));
        }
    }
};

TEST_F(MainWindowMultisampleTests, CommandsEditTheImageAndKeepTheSelectionOnTheRightRow)
{
    struct Step
    {
        const char* what;
        std::function<Tarvenel::Windows::Input::ICommand&(MainWindowViewModel&)> command;
        int selectBefore;
        std::vector<std::wstring> namesAfter;
        int selectedAfter;
    };
    // New records are named by the count before them; a copy keeps the first 17 characters of the padded
    // name, which its row shows without the padding.
    const std::wstring copiedB = L"B copied";
    // The steps run in order on one document, each starting from the rows the one before left. A
    // selectBefore of -1 leaves the selection alone. The first new row joins three others and gets
    // the number 4, the second joins four and gets 5.
    const Step steps[] = {
        {"append",
         &MainWindowViewModel::GetAppendMultisampleCommand,
         -1,
         {L"A", L"B", L"C", L"New Multisample 4"},
         -1},
        {"insert before B",
         &MainWindowViewModel::GetInsertMultisampleCommand,
         1,
         {L"A", L"New Multisample 5", L"B", L"C", L"New Multisample 4"},
         2},
        {"copy B",
         &MainWindowViewModel::GetCopyMultisampleCommand,
         2,
         {L"A", L"New Multisample 5", L"B", copiedB, L"C", L"New Multisample 4"},
         2},
        {"up B",
         &MainWindowViewModel::GetUpMultisampleCommand,
         2,
         {L"A", L"B", L"New Multisample 5", copiedB, L"C", L"New Multisample 4"},
         1},
        {"down A",
         &MainWindowViewModel::GetDownMultisampleCommand,
         0,
         {L"B", L"A", L"New Multisample 5", copiedB, L"C", L"New Multisample 4"},
         1},
        {"remove the second",
         &MainWindowViewModel::GetRemoveMultisampleCommand,
         1,
         {L"B", L"New Multisample 5", copiedB, L"C", L"New Multisample 4"},
         1},
        {"remove the last",
         &MainWindowViewModel::GetRemoveMultisampleCommand,
         4,
         {L"B", L"New Multisample 5", copiedB, L"C"},
         3},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.selectBefore >= 0)
        {
            viewModel.SetSelectedMultisample(Multisample(step.selectBefore));
        }
        const auto selected = viewModel.GetSelectedMultisample();
        // Cleared before each command, so that the check below speaks for this step and not for an
        // earlier one.
        viewModel.SetIsModified(false);
        Execute(step.command(viewModel));
        EXPECT_TRUE(viewModel.IsModified());
        EXPECT_EQ(MultisampleRowNames(), step.namesAfter);
        // Fatal on a mismatch, because the next check reads through the selected row.
        ASSERT_EQ(viewModel.GetSelectedMultisample() != nullptr, step.selectedAfter >= 0);
        if (step.selectedAfter >= 0)
        {
            EXPECT_EQ(viewModel.GetSelectedMultisample()->GetNumber(), step.selectedAfter);
        }
        ExpectRowsMatchRecords();
    }
}

TEST_F(MainWindowMultisampleTests, RemovingTheOnlyRowLeavesNothingSelected)
{
    for (int k = 0; k < 3; ++k)
    {
        // Row 0 is selected anew in each pass. The third pass removes the only row left, and by
        // then the five indices have gone with their rows.
        viewModel.SetSelectedMultisample(Multisample(0));
        Execute(viewModel.GetRemoveMultisampleCommand());
    }
    EXPECT_EQ(viewModel.GetMultisamples().GetCount(), 0);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedIndex(), nullptr);
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetIndexCount(), 0u);
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowMultisampleTests, AppendingAnnouncesTheCountAndNoNumber)
{
    WatchRows();
    Execute(viewModel.GetAppendMultisampleCommand());
    // The new row comes last, so the three watched rows keep their numbers.
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"header", L"MultisampleCount"}, {L"main", L"IsModified"}}));
}

TEST_F(MainWindowMultisampleTests, InsertingAtTheFrontRenumbersEveryRowAfterIt)
{
    viewModel.SetSelectedMultisample(Multisample(0));
    WatchRows();
    Execute(viewModel.GetInsertMultisampleCommand());
    // The senders 0, 1 and 2 are the old positions of A, B and C, which now stand at 1, 2 and 3.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"header", L"MultisampleCount"},
                                                                    {L"0", L"Number"},
                                                                    {L"1", L"Number"},
                                                                    {L"2", L"Number"},
                                                                    {L"main", L"IsModified"}}));
}

TEST_F(MainWindowMultisampleTests, MovingRenumbersTheTwoRowsOnly)
{
    viewModel.SetSelectedMultisample(Multisample(1));
    WatchRows();
    Execute(viewModel.GetDownMultisampleCommand());
    // B goes from 1 to 2 and C from 2 to 1, and C, watched as 2, announces first. The exact list
    // also shows that a move announces no StartIndex.
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"2", L"Number"}, {L"1", L"Number"}, {L"main", L"IsModified"}}));
}

TEST_F(MainWindowMultisampleTests, RemovingAnnouncesTheStartIndexOfEveryRowWhoseRunMoved)
{
    viewModel.SetSelectedMultisample(Multisample(1));
    WatchRows();
    Execute(viewModel.GetRemoveMultisampleCommand());
    // B's run started at 2, so of A and C only C's run moved (to 2), and only C is renumbered. The index rows
    // that leave with B announce on their own; the main window's part comes after them.
    const auto seen = Only(shell.TakeAnnouncements(), {L"MultisampleCount", L"Number", L"StartIndex"});
    // The checks on the first entry and on the last two need three entries to be there.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), (Announcement{L"header", L"MultisampleCount"}));
    EXPECT_EQ(std::vector<Announcement>(seen.end() - 2, seen.end()),
              (std::vector<Announcement>{{L"2", L"Number"}, {L"2", L"StartIndex"}}));
    for (const Announcement& announcement : seen)
    {
        EXPECT_NE(announcement.sender, L"0") << announcement;
    }
    // C is row 1 now; losing B's single index took its start from 3 to 2.
    EXPECT_EQ(Multisample(1)->GetStartIndex(), 2);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), Multisample(1));
    ExpectRowsMatchRecords();
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
