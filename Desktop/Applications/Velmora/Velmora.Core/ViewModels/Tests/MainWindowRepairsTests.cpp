/*
 * Checks how the view model guards a pair that could be opened only with repairs. SetUp shortens
 * one file of the pair, opens it and edits it, so the view model holds a repair note together with
 * the folder it came from. The tests then save over that folder or into another one, and follow
 * when the extra question is asked, what declining it leaves alone and when the note goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport/FileBytes.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using TestSupport::ReadBytes;
using TestSupport::TemporaryFolder;

// The exact text expected for the one repair; the first number is the length that SetUp cuts the
// file to.
const std::wstring CutSampleImage =
    L"\"SAMPLE.IMG\" holds 1000000 bytes instead of 16777216; the sample data it "
    L"lacks reads as silence.";

// A pair "pair" whose "SAMPLE.IMG" was cut to 1,000,000 bytes, opened and then edited.
class MainWindowRepairsTests : public MainWindowTest
{
protected:
    // The file is cut after it is written and before it is opened, and the watch starts before
    // Open so that the announcement made while opening is caught.
    void SetUp() override
    {
        std::filesystem::create_directory(folder.Path("pair"));
        WriteImage(pair, {100, 200}, {{0, 1}});
        std::filesystem::resize_file(folder.Path("pair") / "SAMPLE.IMG", 1'000'000);
        shell.Watch(viewModel, L"main");
        shell.ChooseFolder(pair);
        Execute(viewModel.GetOpenCommand());
        Sample(0)->SetName(L"Edited");
    }

    std::vector<std::uint8_t> PairBytes() const
    {
        std::vector<std::uint8_t> bytes = ReadBytes(folder.Path("pair") / "META.IMG");
        const std::vector<std::uint8_t> sample = ReadBytes(folder.Path("pair") / "SAMPLE.IMG");
        bytes.insert(bytes.end(), sample.begin(), sample.end());
        return bytes;
    }

    // The folder is queued first because the command asks for it while it runs.
    void SaveAs(const std::wstring& target)
    {
        shell.ChooseFolder(target);
        Execute(viewModel.GetSaveAsCommand());
    }

    // Fits the Then calls of the shell's repairedSaves script, as the counterpart of Decline.
    static void Confirm(ConfirmRepairedSaveRequestConfirmation& context) { context.SetConfirmed(true); }

    const std::wstring pair = folder.WidePath("pair");
};

TEST_F(MainWindowRepairsTests, OpenKeepsTheRepairsWithTheFolderAndAnnouncesThem)
{
    EXPECT_EQ(viewModel.GetLoadRepairs().GetRepairs(), std::vector<std::wstring>{CutSampleImage});
    EXPECT_EQ(viewModel.GetLoadRepairs().GetFolder(), pair);
    EXPECT_EQ(Only(shell.TakeAnnouncements(), {L"LoadRepairs"}),
              (std::vector<Announcement>{{L"main", L"LoadRepairs"}}));

    // A new document has none to keep.
    shell.AnswerMessageBox(MessageBoxResult::No);
    // No gives up the edit from SetUp. Clearing the note is announced as well, and the list holds
    // one entry because the check above took the earlier one.
    Execute(viewModel.GetNewCommand());
    EXPECT_TRUE(viewModel.GetLoadRepairs().IsEmpty());
    EXPECT_EQ(Only(shell.TakeAnnouncements(), {L"LoadRepairs"}),
              (std::vector<Announcement>{{L"main", L"LoadRepairs"}}));
}

// Declined, the save writes nothing and the document stays as it was; the folder may be named another way.
TEST_F(MainWindowRepairsTests, ASaveOverTheRepairedPairAsksFirstAndNoWritesNothing)
{
    const std::vector<std::uint8_t> before = PairBytes();
    // The same folder written in three ways, so a plain comparison of the path text would miss the
    // last two.
    for (const std::wstring& name : {pair, pair + L"/", folder.WidePath() + L"/./pair"})
    {
        TestShell::Decline(shell.repairedSaves);
        SaveAs(name);
        EXPECT_EQ(PairBytes(), before);
        EXPECT_TRUE(viewModel.IsModified());
        EXPECT_EQ(viewModel.GetLoadRepairs().GetRepairs(), std::vector<std::wstring>{CutSampleImage});
    }
    // Save, which writes into the pair's own folder without a dialog, asks all the same.
    TestShell::Decline(shell.repairedSaves);
    Execute(viewModel.GetSaveCommand());
    EXPECT_EQ(PairBytes(), before);
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().size(), 4u) << "Open and the three Save As only";
    // Three Save As and one Save, each with its own declined question.
    ASSERT_EQ(shell.repairedSaves.GetAsked().size(), 4u);
    const auto& asked = shell.repairedSaves.GetAsked().front();
    EXPECT_EQ(asked.GetTitle(), L"Save over a repaired pair?");
    EXPECT_EQ(asked.GetFolder(), pair);
    EXPECT_EQ(asked.GetRepairs(), std::vector<std::wstring>{CutSampleImage});
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty()) << "refused before the overwrite question";
}

TEST_F(MainWindowRepairsTests, ConfirmedTheSaveGoesOverThePairAndTheRepairsAreDone)
{
    // Drops what opening announced, so that the list below is the save's alone.
    shell.TakeAnnouncements();
    // Two questions come in this order: first the one about the repairs, then the message box
    // about overwriting.
    shell.repairedSaves.Then(Confirm);
    shell.AnswerMessageBox(MessageBoxResult::Yes);
    SaveAs(pair);
    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_TRUE(viewModel.GetLoadRepairs().IsEmpty());
    EXPECT_EQ(Only(shell.TakeAnnouncements(), {L"LoadRepairs"}),
              (std::vector<Announcement>{{L"main", L"LoadRepairs"}}));
    // The save writes the sample file at its full size again, up from 1,000,000 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.Path("pair") / "SAMPLE.IMG"), SampleImage::SampleDataSize);
    SampleImage saved;
    saved.Load(pair);
    EXPECT_EQ(TrimmedRecordName(*saved.GetSamples()[0]), L"Edited");
}

// Another folder is not the damaged pair: saved without the question, and the pair still needs it.
TEST_F(MainWindowRepairsTests, ASaveIntoAnotherFolderGoesAheadAndKeepsTheRepairedPairGuarded)
{
    const std::vector<std::uint8_t> before = PairBytes();
    std::filesystem::create_directory(folder.Path("copy"));
    SaveAs(folder.WidePath("copy"));
    EXPECT_EQ(folder.Entries("copy"), (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));
    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_TRUE(shell.repairedSaves.GetAsked().empty());
    // The note belongs to the damaged folder and not to the document's latest place, so a save
    // elsewhere does not clear it.
    EXPECT_EQ(viewModel.GetLoadRepairs().GetRepairs(), std::vector<std::wstring>{CutSampleImage});

    // The copy is saved and nothing is modified, yet going back to the damaged pair still asks.
    TestShell::Decline(shell.repairedSaves);
    SaveAs(pair);
    EXPECT_EQ(PairBytes(), before);
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
