/*
 * Checks how the main window's commands and its selected index react to the selected rows. The
 * fixture starts with three rows in each list, the fewest that give a first, a middle and a last
 * row. Two helpers list the commands in a fixed order, and the expected tables and the expected
 * change lists rely on that order. The tests read whether a command can run, which changes the
 * shell recorded, and what happens when a disabled command is run anyway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Tarvenel::Windows::Input::ICommand;

// Three multisample rows and three sample rows, nothing selected.
class MainWindowSelectionTests : public MainWindowTest
{
protected:
    void SetUp() override
    {
        AppendMultisamples(3);
        AppendWaveFiles({MonoFile, OtherMonoFile, MonoFile});
        // The added files selected the first of them; the tests start from no selection.
        viewModel.SetSelectedSample(nullptr);
    }

    // Pairs a command with the name the shell records for it. The command is held by reference, so
    // an entry is usable only as long as the view model that owns it.
    struct ListCommand
    {
        const wchar_t* name;
        ICommand& command;
    };

    // The order here is the column order of the table in the multisample test. A command added or
    // moved here needs the same change there.
    std::vector<ListCommand> MultisampleCommands()
    {
        return {{L"AppendMultisample", viewModel.GetAppendMultisampleCommand()},
                {L"InsertMultisample", viewModel.GetInsertMultisampleCommand()},
                {L"CopyMultisample", viewModel.GetCopyMultisampleCommand()},
                {L"UpMultisample", viewModel.GetUpMultisampleCommand()},
                {L"DownMultisample", viewModel.GetDownMultisampleCommand()},
                {L"RemoveMultisample", viewModel.GetRemoveMultisampleCommand()}};
    }

    // As with the multisample commands, the position in this list is the column in the sample
    // test's table.
    std::vector<ListCommand> SampleCommands()
    {
        return {
            {L"AppendSample", viewModel.GetAppendSampleCommand()},
            {L"InsertSample", viewModel.GetInsertSampleCommand()},
            {L"CopySample", viewModel.GetCopySampleCommand()},
            {L"UpSample", viewModel.GetUpSampleCommand()},
            {L"DownSample", viewModel.GetDownSampleCommand()},
            {L"RemoveSample", viewModel.GetRemoveSampleCommand()},
            {L"ExportSample", viewModel.GetExportSampleCommand()},
            {L"ShowEmphasisFilterImpulseResponse", viewModel.GetShowEmphasisFilterImpulseResponseCommand()}};
    }

    // Answers by position, so a whole row of the table is compared at once. The commands take no
    // parameter, hence the empty std::any.
    static std::vector<bool> CanExecute(const std::vector<ListCommand>& commands)
    {
        std::vector<bool> result;
        for (const ListCommand& entry : commands)
        {
            result.push_back(entry.command.CanExecute(std::any()));
        }
        return result;
    }

    void WatchCommands()
    {
        for (const ListCommand& entry : MultisampleCommands())
        {
            shell.WatchCommand(entry.command, entry.name);
        }
        for (const ListCommand& entry : SampleCommands())
        {
            shell.WatchCommand(entry.command, entry.name);
        }
    }
};

// With three rows, row 0 cannot go up and row 2 cannot go down, while row 1 can do both. Appending
// needs no selection; -1 stands for none and is turned into a null pointer.
TEST_F(MainWindowSelectionTests, MultisampleCommandsFollowTheSelectedRowAndItsPlace)
{
    struct Case
    {
        int selected;
        // Append, Insert, Copy, Up, Down, Remove.
        std::vector<bool> executable;
    };
    const Case cases[] = {
        {-1, {true, false, false, false, false, false}},
        {0, {true, true, true, false, true, true}},
        {1, {true, true, true, true, true, true}},
        {2, {true, true, true, true, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected);
        viewModel.SetSelectedMultisample(c.selected < 0 ? nullptr : Multisample(c.selected));
        EXPECT_EQ(CanExecute(MultisampleCommands()), c.executable);
    }
}

// Follows the same pattern as the multisample rows. Export and the impulse response need a
// selected sample, but its place in the list makes no difference to them.
TEST_F(MainWindowSelectionTests, SampleCommandsFollowTheSelectedRowAndItsPlace)
{
    struct Case
    {
        int selected;
        // Append, Insert, Copy, Up, Down, Remove, Export, ShowEmphasisFilterImpulseResponse.
        std::vector<bool> executable;
    };
    const Case cases[] = {
        {-1, {true, false, false, false, false, false, false, false}},
        {0, {true, true, true, false, true, true, true, true}},
        {1, {true, true, true, true, true, true, true, true}},
        {2, {true, true, true, true, false, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected);
        viewModel.SetSelectedSample(c.selected < 0 ? nullptr : Sample(c.selected));
        EXPECT_EQ(CanExecute(SampleCommands()), c.executable);
    }
}

// The append commands are watched too, and their absence from the expected lists shows that a
// selection change leaves them alone. Taking the changes also empties the shell's record, so each
// check sees just what happened since the last one.
TEST_F(MainWindowSelectionTests, ASelectionChangeRequeriesTheCommandsThatDependOnIt)
{
    WatchCommands();
    shell.Watch(viewModel, L"main");

    viewModel.SetSelectedMultisample(Multisample(1));
    EXPECT_EQ(shell.TakeCanExecuteChanges(),
              (std::vector<std::wstring>{L"InsertMultisample", L"CopyMultisample", L"UpMultisample",
                                         L"DownMultisample", L"RemoveMultisample"}));
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"SelectedMultisample"}}));

    // Selecting the row that is already selected must stay silent, for the commands as well as for
    // the property.
    viewModel.SetSelectedMultisample(Multisample(1));
    EXPECT_TRUE(shell.TakeCanExecuteChanges().empty());
    EXPECT_TRUE(shell.TakeAnnouncements().empty());

    viewModel.SetSelectedSample(Sample(2));
    EXPECT_EQ(
        shell.TakeCanExecuteChanges(),
        (std::vector<std::wstring>{L"InsertSample", L"CopySample", L"UpSample", L"DownSample",
                                   L"RemoveSample", L"ExportSample", L"ShowEmphasisFilterImpulseResponse"}));
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"SelectedSample"}}));
}

TEST_F(MainWindowSelectionTests, EveryListChangeRequeriesUpAndDownOfThatList)
{
    WatchCommands();
    // Nothing is selected, yet a new last row can change whether a row may go down, so both move
    // commands are requeried.
    Execute(viewModel.GetAppendMultisampleCommand());
    EXPECT_EQ(shell.TakeCanExecuteChanges(),
              (std::vector<std::wstring>{L"UpMultisample", L"DownMultisample"}));

    viewModel.SetSelectedSample(Sample(0));
    // Drops the changes caused by the selection itself, leaving the record empty for the move.
    shell.TakeCanExecuteChanges();
    // The row goes from number 0 to number 1 and stays selected. It is now the middle row, so Up
    // becomes possible. The move requeries each of the two commands once.
    Execute(viewModel.GetDownSampleCommand());
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"UpSample", L"DownSample"}));
    EXPECT_EQ(viewModel.GetSelectedSample()->GetNumber(), 1);
    EXPECT_TRUE(viewModel.GetUpSampleCommand().CanExecute(std::any()));
}

TEST_F(MainWindowSelectionTests, SelectedIndexFollowsTheSelectedMultisampleRowOnly)
{
    AppendIndices(*Multisample(0), {0, 1});
    AppendIndices(*Multisample(1), {2});
    Multisample(0)->SetSelectedIndex(Multisample(0)->GetIndices()[1]);

    viewModel.SetSelectedMultisample(Multisample(0));
    EXPECT_EQ(viewModel.GetSelectedIndex(), Multisample(0)->GetIndices()[1]);

    // Watching starts after the row is selected, so that selection's own announcements are not
    // recorded.
    shell.Watch(viewModel, L"main");
    Multisample(0)->SetSelectedIndex(Multisample(0)->GetIndices()[0]);
    EXPECT_EQ(viewModel.GetSelectedIndex(), Multisample(0)->GetIndices()[0]);
    // Row 1 is not selected, so its change is neither shown nor announced. That is why two index
    // changes give a single announcement.
    Multisample(1)->SetSelectedIndex(Multisample(1)->GetIndices()[0]);
    EXPECT_EQ(viewModel.GetSelectedIndex(), Multisample(0)->GetIndices()[0]) << "another row's selection";
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"SelectedIndex"}}));

    // Row 2 has no indices and gives null. Going to row 1 then shows the index chosen while that
    // row was not selected, so each row keeps its own choice.
    viewModel.SetSelectedMultisample(Multisample(2));
    EXPECT_EQ(viewModel.GetSelectedIndex(), nullptr);
    viewModel.SetSelectedMultisample(Multisample(1));
    EXPECT_EQ(viewModel.GetSelectedIndex(), Multisample(1)->GetIndices()[0]);
    viewModel.SetSelectedMultisample(nullptr);
    EXPECT_EQ(viewModel.GetSelectedIndex(), nullptr);
}

// Without a selection all commands but the two append ones are disabled, so 5 and 7 commands are
// run here, 12 in all. The append commands are skipped because they would really add rows.
TEST_F(MainWindowSelectionTests, CommandsRunWithoutASelectionDoNothing)
{
    // Clears the flag after the set-up, so that finding it set at the end points to one of the
    // commands below.
    viewModel.SetIsModified(false);
    for (const auto& entry : MultisampleCommands())
    {
        if (!entry.command.CanExecute(std::any()))
        {
            Execute(entry.command);
        }
    }
    for (const auto& entry : SampleCommands())
    {
        if (!entry.command.CanExecute(std::any()))
        {
            Execute(entry.command);
        }
    }
    EXPECT_FALSE(viewModel.IsModified());
    ExpectRowsMatchRecords();
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
