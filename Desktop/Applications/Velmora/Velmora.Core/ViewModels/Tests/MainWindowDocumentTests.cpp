/*
 * Runs the document commands of the main window (New, Open, Save, Save As, Import and the question
 * on closing) against real files in a temporary folder. The user is played by a scripted shell: a
 * test first queues the answers to the dialogs a command will raise, then executes the command,
 * then checks which dialogs were asked and what became of rows, records, files, current path and
 * modified flag. Answers have to be queued in the order in which the command asks for them. The
 * base fixture builds a small unsaved document, and the derived ones add the answers to "Save
 * changes?", folders that cannot be opened, and a second image to import from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataModels/Tests/ImageBytes.h"
#include <unistd.h>

#include "Tarvenel/ComponentModel/CancelEventArgs.h"
#include "TestSupport/FileBytes.h"
#include "Tools/NoteName.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using DataModels::Testing::ImageBytes;
using Tarvenel::ComponentModel::CancelEventArgs;
using TestSupport::ReadBytes;
using TestSupport::TemporaryFolder;
using TestSupport::WriteBytes;

// The titles tell the tests which procedure raised a folder dialog. Open and Import share this
// one.
const std::wstring OpenTitle = L"Select a folder that contains \"META.IMG\" and \"SAMPLE.IMG\".";
const std::wstring SaveTitle = L"Select a folder to save \"META.IMG\" and \"SAMPLE.IMG\" in.";
// Starts with a line break because it follows the multisample's name directly in the error
// message.
const std::wstring TopKeysMessage =
    L"\nIndex top keys are out of order.  All keys must be specified in ascending order.";

// An unsaved document: samples "Kick" and "Snare" and a multisample "Drums" with two zones playing them.
class MainWindowDocumentTests : public MainWindowTest
{
protected:
    // The samples come first because the zones refer to them by position. Building the document
    // leaves it modified and without a current path, and many tests start from exactly that state.
    void SetUp() override
    {
        AppendWaveFiles({MonoFile, OtherMonoFile});
        Sample(0)->SetName(L"Kick");
        Sample(1)->SetName(L"Snare");
        AppendMultisamples(1);
        Multisample(0)->SetName(L"Drums");
        AppendIndices(*Multisample(0), {0, 1});
    }

    // Returns the path without a trailing separator. The tests rely on this to tell a path stored
    // by Save As, which gains a "/", from one stored by Open, which stays as chosen.
    std::wstring MakeFolder(const std::string& name)
    {
        std::filesystem::create_directory(folder.Path(name));
        return folder.WidePath(name);
    }

    void ExpectDocumentAsBuilt()
    {
        EXPECT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"Kick", L"Snare"}));
        EXPECT_EQ(MultisampleRowNames(), std::vector<std::wstring>{L"Drums"});
        // Guards the access to zone 1 below. A failed ASSERT leaves this helper alone, so the
        // calling test still runs on.
        ASSERT_EQ(Multisample(0)->GetIndices().GetCount(), 2);
        EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetSampleName(), L"Snare");
        ExpectRowsMatchRecords();
    }

    // Loads the pair into an image of its own, so the result comes from the disk and not from the
    // view model under test. The pair must hold at least one multisample.
    static std::wstring SavedMultisampleName(const std::wstring& pair)
    {
        SampleImage saved;
        saved.Load(pair);
        return TrimmedRecordName(*saved.GetMultisamples()[0]);
    }

    void ExecuteExitConfirm(CancelEventArgs& closing)
    {
        // The command is given a pointer, so its verdict lands in the caller's object. Passing the
        // arguments by value would put a copy into the std::any and the answer would be lost.
        viewModel.GetExitConfirmCommand().Execute(std::any(&closing));
    }
};

TEST_F(MainWindowDocumentTests, SaveAsAsksForTheFolderAndBeforeItOverwritesAndStoresTheFolderWithASeparator)
{
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveAsCommand());

    const auto& asked = shell.folderBrowserDialogs.GetAsked().at(0);
    EXPECT_EQ(asked.GetTitle(), SaveTitle);
    // A document that was never saved has no folder to propose.
    EXPECT_EQ(asked.GetSelectedPath(), L"");
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty()) << "nothing to overwrite";
    EXPECT_EQ(folder.Entries("pair"), (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));
    EXPECT_EQ(viewModel.GetCurrentPath(), pair + L"/");
    EXPECT_FALSE(viewModel.IsModified());

    // The next Save As starts where this one went and must ask before it overwrites.
    Multisample(0)->SetName(L"Drums 2");
    // The chosen folder already ends in a separator here, and the path checked below still has
    // just one: it is added when missing, not every time.
    shell.ChooseFolder(viewModel.GetCurrentPath());
    shell.AnswerMessageBox(MessageBoxResult::Yes);
    Execute(viewModel.GetSaveAsCommand());
    // The shell keeps all dialogs asked so far, so the second Save As is entry 1, while its
    // overwrite question is the first message box of the test.
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().at(1).GetSelectedPath(), pair + L"/");
    const auto& confirm = shell.messageBoxes.GetAsked().at(0);
    EXPECT_EQ(confirm.GetTitle(), L"Confirm");
    EXPECT_EQ(confirm.GetMessage(),
              L"\"META.IMG\" and \"SAMPLE.IMG\" already exist. Do you want to overwrite these?");
    EXPECT_EQ(confirm.GetButton(), Tarvenel::Windows::Interactivity::MessageBoxButton::YesNo);
    EXPECT_EQ(viewModel.GetCurrentPath(), pair + L"/");
    EXPECT_FALSE(viewModel.IsModified());

    // Read back from the files, which shows that Yes really replaced the earlier pair.
    EXPECT_EQ(SavedMultisampleName(pair), L"Drums 2");
}

// A model that defers the sample data and keeps no undo (as a single command of the shell runs it) builds its
// rows, takes edits of them and saves them without reading the data; selecting a sample alone does not read
// it either, and reading the selected sample's points, which decodes its waveform, does.
TEST_F(MainWindowDocumentTests, EditsOfRowsAreSavedWithoutReadingDeferredData)
{
    // A first save gives the test a pair to reopen and the bytes of SAMPLE.IMG to compare with
    // later.
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveCommand());
    const std::vector<std::uint8_t> data = ReadBytes(folder.Path("pair") / "SAMPLE.IMG");
    // Both settings are made before Open, so that the image is loaded and its rows are built under
    // them.
    viewModel.GetMainDataModel().SetDefersSampleData(true);
    viewModel.SetHistoryMemoryLimit(0);
    shell.ChooseFolder(pair);
    Execute(viewModel.GetOpenCommand());
    const auto& image = viewModel.GetMainDataModel().GetSampleImage();

    Sample(1)->SetName(L"Clap");
    Multisample(0)->SetName(L"Kit");
    Multisample(0)->GetIndices()[0]->SetLevel(-12);
    Execute(viewModel.GetSaveCommand());
    EXPECT_FALSE(image.IsSampleDataRead());
    EXPECT_EQ(SavedMultisampleName(pair), L"Kit");
    // The edits concern names and a level, which leave the sample data alone, so the file must
    // come out byte for byte the same although its content was never read.
    EXPECT_EQ(ReadBytes(folder.Path("pair") / "SAMPLE.IMG"), data);

    viewModel.SetSelectedSample(Sample(0));
    EXPECT_FALSE(image.IsSampleDataRead());
    // The result is dropped because the call is made for its effect: decoding sample 0 needs the
    // points and so forces the read.
    static_cast<void>(viewModel.GetMainDataModel().GetDecodedSampleData(0));
    EXPECT_TRUE(image.IsSampleDataRead());
    // The late read must still yield what the file held from the start, even though the pair has
    // been saved over in between.
    EXPECT_EQ(std::vector<std::uint8_t>(image.GetSampleData().begin(), image.GetSampleData().end()), data);
}

// Save without a folder is Save As; with one it writes there and asks nothing, whichever way the folder came.
TEST_F(MainWindowDocumentTests, SaveWritesIntoTheDocumentsFolderWithoutAskingOnceItHasOne)
{
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveCommand());
    ASSERT_EQ(shell.folderBrowserDialogs.GetAsked().size(), 1u);
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked()[0].GetTitle(), SaveTitle);
    EXPECT_EQ(viewModel.GetCurrentPath(), pair + L"/");

    // From here on no folder is queued for a save. The one queued below is for Open.
    Multisample(0)->SetName(L"Saved");
    Execute(viewModel.GetSaveCommand());
    shell.ChooseFolder(pair);
    Execute(viewModel.GetOpenCommand());
    Multisample(0)->SetName(L"Saved again");
    Execute(viewModel.GetSaveCommand());

    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().size(), 2u) << "only Open asked for a folder";
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty()) << "Save overwrites its own pair without a question";
    EXPECT_FALSE(viewModel.IsModified());
    // Open stores the folder as it was chosen, without the separator Save As adds, and the last
    // save shows that this form works as a target too.
    EXPECT_EQ(viewModel.GetCurrentPath(), pair);
    EXPECT_EQ(SavedMultisampleName(pair), L"Saved again");
}

// New leaves the folder behind: its first Save asks where, proposing the folder the last document had.
TEST_F(MainWindowDocumentTests, ANewDocumentsFirstSaveAsksProposingTheLastFolder)
{
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveAsCommand());
    // Needs no answer to "Save changes?" because the Save As just before cleared the modified
    // flag.
    Execute(viewModel.GetNewCommand());
    EXPECT_EQ(viewModel.GetCurrentPath(), L"");

    AppendMultisamples(1);
    const std::wstring other = MakeFolder("other");
    shell.ChooseFolder(other);
    Execute(viewModel.GetSaveCommand());

    ASSERT_EQ(shell.folderBrowserDialogs.GetAsked().size(), 2u);
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked()[1].GetTitle(), SaveTitle);
    // The current path is already empty at this point, so the proposal has to come from a folder
    // remembered apart from it.
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked()[1].GetSelectedPath(), pair + L"/");
    EXPECT_EQ(viewModel.GetCurrentPath(), other + L"/");
    EXPECT_EQ(SavedMultisampleName(pair), L"Drums") << "the earlier pair is untouched";
}

TEST_F(MainWindowDocumentTests, EitherFileOfThePairMakesSaveAskAndNoLeavesEverythingAsItWas)
{
    for (const char* existing : {"META.IMG", "SAMPLE.IMG"})
    {
        SCOPED_TRACE(existing);
        // A fresh folder for each round holds just one of the two files. The No of the first round
        // leaves the document unsaved and without a path, so the second round starts from the same
        // state.
        TemporaryFolder target;
        const std::vector<std::uint8_t> old{1, 2, 3};
        WriteBytes(target.Path(existing), old);
        shell.ChooseFolder(target.WidePath());
        shell.AnswerMessageBox(MessageBoxResult::No);
        Execute(viewModel.GetSaveCommand());

        // Neither the missing half of the pair may appear nor the existing one change, so the
        // question has to come before any writing.
        EXPECT_EQ(target.Entries(), std::vector<std::string>{existing});
        EXPECT_EQ(ReadBytes(target.Path(existing)), old);
        EXPECT_TRUE(viewModel.IsModified());
        EXPECT_EQ(viewModel.GetCurrentPath(), L"");
    }
}

TEST_F(MainWindowDocumentTests, SaveCompactsTheDataBeforeItChecksTheTopKeys)
{
    // The cut leaves 100 units of data that no sample uses. They still count in the size taken on
    // the next line and go when the data is compacted.
    Sample(0)->SetEndAddress(Sample(0)->GetEndAddress() - 100);
    const std::uint32_t sizeBefore = viewModel.GetActualSampleDataSize();
    const auto& indices = Multisample(0)->GetIndices();
    // Equal keys are enough to fail: each top key must lie strictly above the one before it.
    indices[1]->SetTopKey(indices[0]->GetTopKey());
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetSaveCommand()); });

    // Both zones have the same key, so the one text serves for both places in the message.
    const std::wstring key = Tools::NoteName::FormatWithNumber(indices[0]->GetTopKey());
    EXPECT_EQ(error.message, L"multisample 0 (Drums): zone 1: TopKey " + key + L" does not lie above zone 0's "
                             L"TopKey " + key + L": Multisample: Drums" + TopKeysMessage);
    EXPECT_EQ(error.resultCode, Orbilex::Core::E_FAIL);
    // The compaction stays although the save fails, while the folder remains empty and the
    // document keeps its modified flag and its empty path.
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), sizeBefore - 100) << "compacted before the check";
    EXPECT_TRUE(folder.Entries("pair").empty());
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), L"");
}

TEST_F(MainWindowDocumentTests, DecliningTheFolderEndsSaveWithoutAnyChange)
{
    // No message box is scripted, since without a folder there is nothing to overwrite and no
    // question to reach.
    TestShell::Decline(shell.folderBrowserDialogs);
    Execute(viewModel.GetSaveCommand());
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), L"");
    ExpectDocumentAsBuilt();
}

// How the user answers "Save changes?", and whether the command may then go on.
struct ModificationAnswer
{
    // Printed when a case fails, and its first three characters begin the name of the test.
    const char* what;
    MessageBoxResult answer;
    // For Yes: whether a folder is chosen in the save procedure's dialog.
    bool chooseFolder;
    // False for Cancel, and also for a Yes whose save was abandoned at the folder dialog: going on
    // then would lose the edits the user asked to keep.
    bool goesOn;

    // Found by GoogleTest through argument-dependent lookup, so a failing case is shown by its
    // description and not as raw bytes.
    friend void PrintTo(const ModificationAnswer& answer, std::ostream* stream) { *stream << answer.what; }
};

const ModificationAnswer ModificationAnswers[] = {
    {"cancel", MessageBoxResult::Cancel, false, false},
    {"no", MessageBoxResult::No, false, true},
    {"yes, folder declined", MessageBoxResult::Yes, false, false},
    {"yes, saved", MessageBoxResult::Yes, true, true},
};

// Runs each command that would discard the document through all the answers, on a document that is
// modified and has no folder, so that Yes always leads to the folder dialog.
class MainWindowModificationCheckTests : public MainWindowDocumentTests,
                                         public ::testing::WithParamInterface<ModificationAnswer>
{
protected:
    void ScriptAnswer()
    {
        // Call this before queuing a folder for the command itself: the save procedure runs first
        // and takes the first folder answer.
        shell.AnswerMessageBox(GetParam().answer);
        if (GetParam().answer == MessageBoxResult::Yes && GetParam().chooseFolder)
        {
            // The folder is new and empty, so the save raises no overwrite question that would
            // need a second message box answer.
            shell.ChooseFolder(MakeFolder("saved"));
        }
        else if (GetParam().answer == MessageBoxResult::Yes)
        {
            TestShell::Decline(shell.folderBrowserDialogs);
        }
    }

    void ExpectQuestionAsked()
    {
        const auto& asked = shell.messageBoxes.GetAsked().at(0);
        EXPECT_EQ(asked.GetTitle(), L"Save changes?");
        EXPECT_EQ(asked.GetMessage(), L"The data has been modified. Would you like to save it?");
        EXPECT_EQ(asked.GetButton(), Tarvenel::Windows::Interactivity::MessageBoxButton::YesNoCancel);
        // Ties the answer to the disk: the pair exists exactly when a folder was chosen for the
        // save, and neither No nor a declined dialog writes anything.
        EXPECT_EQ(GetParam().chooseFolder, std::filesystem::exists(folder.Path("saved/META.IMG")));
    }
};

TEST_P(MainWindowModificationCheckTests, NewClearsTheDocumentOnlyWhenTheCheckLetsItGoOn)
{
    // Gives New a selection to clear, and gives the stopped cases one that must survive.
    viewModel.SetSelectedSample(Sample(1));
    viewModel.SetSelectedMultisample(Multisample(0));
    ScriptAnswer();
    // Watching starts after the selections are made, so their own announcements are not recorded.
    shell.Watch(viewModel, L"main");
    shell.Watch(viewModel.GetMetaImageHeader(), L"header");
    Execute(viewModel.GetNewCommand());

    ExpectQuestionAsked();
    if (!GetParam().goesOn)
    {
        EXPECT_TRUE(viewModel.IsModified());
        EXPECT_EQ(viewModel.GetSelectedSample(), Sample(1));
        ExpectDocumentAsBuilt();
        return;
    }
    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), L"") << "a new document has no folder";
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), nullptr);
    EXPECT_EQ(SampleNames(), std::vector<std::wstring>{L"No Sample"});
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), 0u);
    ExpectRowsMatchRecords();
    const auto seen =
        Only(shell.TakeAnnouncements(), {L"SelectedSample", L"SelectedMultisample", L"ActualSampleDataSize",
                                         L"MakerId", L"FormatId", L"Unknown1", L"Unknown2"});
    // Compares the last seven announcements, because the same properties may also be announced
    // earlier, for instance while a Yes saves the document. The selections have to be dropped
    // before the new size and the header fields are announced.
    EXPECT_EQ(std::vector<Announcement>(seen.end() - 7, seen.end()),
              (std::vector<Announcement>{{L"main", L"SelectedMultisample"},
                                         {L"main", L"SelectedSample"},
                                         {L"main", L"ActualSampleDataSize"},
                                         {L"header", L"MakerId"},
                                         {L"header", L"FormatId"},
                                         {L"header", L"Unknown1"},
                                         {L"header", L"Unknown2"}}));
}

TEST_P(MainWindowModificationCheckTests, OpenAsksForAFolderOnlyWhenTheCheckLetsItGoOn)
{
    const std::wstring other = MakeFolder("other");
    // One sample and one multisample, so the row list afterwards cannot be mistaken for the
    // document's two samples.
    WriteImage(other, {100}, {{0}});
    ScriptAnswer();
    if (GetParam().goesOn)
    {
        // Queued after the folder for the save. With "yes, saved" the first folder answers the
        // save dialog and this one the Open dialog. When the check stops the command, no Open
        // dialog may appear, and so none is scripted.
        shell.ChooseFolder(other);
    }
    Execute(viewModel.GetOpenCommand());

    ExpectQuestionAsked();
    if (GetParam().goesOn)
    {
        EXPECT_EQ(SampleRowNames(), std::vector<std::wstring>{L"Sample 0"});
        EXPECT_FALSE(viewModel.IsModified());
    }
    else
    {
        ExpectDocumentAsBuilt();
        EXPECT_TRUE(viewModel.IsModified());
    }
}

TEST_P(MainWindowModificationCheckTests, ClosingTheWindowIsCancelledUnlessTheCheckLetsItGoOn)
{
    // Playback is on at the start so that the test can see it go off when the window may close and
    // stay on when closing is cancelled.
    viewModel.SetIsSamplePlaybackEnabled(true);
    ScriptAnswer();
    CancelEventArgs closing;
    ExecuteExitConfirm(closing);

    ExpectQuestionAsked();
    EXPECT_EQ(closing.GetCancel(), !GetParam().goesOn);
    EXPECT_EQ(viewModel.IsSamplePlaybackEnabled(), !GetParam().goesOn)
        << "playback stops before the window closes";
    // Ends the playback in the cases where the window stays open and it is still running.
    viewModel.SetIsSamplePlaybackEnabled(false);
}

TEST_P(MainWindowModificationCheckTests, OpenFolderOpensWithoutAFolderDialogWhenTheCheckLetsItGoOn)
{
    const std::wstring other = MakeFolder("other");
    WriteImage(other, {100}, {{0}});
    ScriptAnswer();
    // The folder travels as the command's parameter, which takes the place of the dialog.
    viewModel.GetOpenFolderCommand().Execute(std::any(other));

    ExpectQuestionAsked();
    // Either Yes opens the save dialog, including the one that is then declined, so both count one
    // dialog. Cancel and No count none.
    const std::size_t saveDialogs = GetParam().answer == MessageBoxResult::Yes ? 1 : 0;
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().size(), saveDialogs) << "only Save As asks for a folder";
    if (GetParam().goesOn)
    {
        EXPECT_EQ(SampleRowNames(), std::vector<std::wstring>{L"Sample 0"});
        // Like Open, it keeps the folder as given, without adding a separator.
        EXPECT_EQ(viewModel.GetCurrentPath(), other);
    }
    else
    {
        ExpectDocumentAsBuilt();
    }
}

// Gives the names can0, no1, yes2 and yes3. Cutting the text keeps its blanks and commas out,
// which GoogleTest does not allow in a name, and the index tells the two yes cases apart.
INSTANTIATE_TEST_SUITE_P(Answers, MainWindowModificationCheckTests, ::testing::ValuesIn(ModificationAnswers),
                         [](const auto& info)
                         { return std::string(info.param.what).substr(0, 3) + std::to_string(info.index); });

TEST_F(MainWindowDocumentTests, AnUnmodifiedDocumentIsLeftWithoutAQuestion)
{
    // The flag alone decides: this document has never been saved, yet once the flag is cleared it
    // is left without a question.
    viewModel.SetIsModified(false);
    CancelEventArgs closing;
    ExecuteExitConfirm(closing);
    EXPECT_FALSE(closing.GetCancel());
    Execute(viewModel.GetNewCommand());
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty());
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 0);
}

TEST_F(MainWindowDocumentTests, YesOnTheWayOutSavesIntoTheDocumentsFolderWithoutAnotherQuestion)
{
    const std::wstring pair = MakeFolder("pair");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveAsCommand());
    Multisample(0)->SetName(L"Last edit");
    shell.AnswerMessageBox(MessageBoxResult::Yes);
    CancelEventArgs closing;
    ExecuteExitConfirm(closing);

    // The single folder dialog counted below is the one of the Save As above, so the save on the
    // way out went straight to the known folder and did not ask before overwriting.
    EXPECT_FALSE(closing.GetCancel());
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().size(), 1u);
    EXPECT_EQ(shell.messageBoxes.GetAsked().size(), 1u) << "only Save changes? was asked";
    EXPECT_EQ(SavedMultisampleName(pair), L"Last edit");
}

TEST_F(MainWindowDocumentTests, ASaveThatFailsOnTheWayOutKeepsTheWindowOpen)
{
    shell.AnswerMessageBox(MessageBoxResult::Yes);
    // No such folder exists, so the save procedure gets its answer and then fails while writing.
    shell.ChooseFolder(folder.WidePath("missing/folder"));
    CancelEventArgs closing;
    EXPECT_ANY_THROW(ExecuteExitConfirm(closing));
    // The command ends in an exception, and the caller's object must say cancel all the same. If
    // it still held false, the window would close over edits that were never written.
    EXPECT_TRUE(closing.GetCancel());
    EXPECT_TRUE(viewModel.IsModified());
}

TEST_F(MainWindowDocumentTests, AZoneThatNamesNoSampleIsNoDamage)
{
    viewModel.SetIsModified(false);
    const std::wstring pair = MakeFolder("pair");
    // The image has samples 0 and 1, while the second zone names sample 7. Open accepts this and
    // keeps the id as it is, showing an empty name.
    WriteImage(pair, {100, 100}, {{0, 7}});
    shell.ChooseFolder(pair);
    Execute(viewModel.GetOpenCommand());

    ASSERT_EQ(viewModel.GetMultisamples().GetCount(), 1);
    EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetSampleId(), 7);
    EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetSampleName(), L"");
}

TEST_F(MainWindowDocumentTests, OpenBuildsOneRowPerRecordAndTakesTheFolderAsCurrentPath)
{
    viewModel.SetIsModified(false);
    const std::wstring pair = MakeFolder("pair");
    WriteImage(pair, {100, 100, 100}, {{0, 1}, {2}});
    // Selects a row of the old document, so that the empty selection checked at the end is a real
    // change.
    viewModel.SetSelectedSample(Sample(0));
    // A shell that shows each multisample row as it arrives reads its zones' sample names then.
    std::vector<std::wstring> namesShownOnArrival;
    // The handler sees the old multisample row leave as well. That change brings no new items, so
    // it adds no names.
    const auto token = viewModel.GetMultisamples().CollectionChanged().Subscribe(
        [&](auto&, const auto& e)
        {
            for (const auto& row : e.GetNewItems())
            {
                for (const auto& index : row->GetIndices())
                {
                    namesShownOnArrival.push_back(index->GetSampleName());
                }
            }
        });
    shell.ChooseFolder(pair);
    Execute(viewModel.GetOpenCommand());
    // The handler refers to a local variable, so it must not outlive this test.
    viewModel.GetMultisamples().CollectionChanged().Unsubscribe(token);

    // The names are complete as the rows arrive, which requires the samples to be in place before
    // the first multisample row is added. In the other order the zones would show empty names
    // here.
    EXPECT_EQ(namesShownOnArrival, (std::vector<std::wstring>{L"Sample 0", L"Sample 1", L"Sample 2"}));
    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().at(0).GetTitle(), OpenTitle);
    EXPECT_EQ(MultisampleRowNames(), (std::vector<std::wstring>{L"Multisample 0", L"Multisample 1"}));
    EXPECT_EQ(SampleNames(),
              (std::vector<std::wstring>{L"No Sample", L"Sample 0", L"Sample 1", L"Sample 2"}));
    EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetSampleName(), L"Sample 1");
    EXPECT_EQ(Multisample(1)->GetIndices()[0]->GetSampleName(), L"Sample 2");
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_EQ(viewModel.GetCurrentPath(), pair);
    // Three samples of 100 make 300.
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), 300u);
    EXPECT_FALSE(viewModel.IsModified());
    ExpectRowsMatchRecords();
}

// The message of a failed Open, Import or Save names the file or folder before the library's own text.
TEST_F(MainWindowDocumentTests, FailuresOfOpenImportAndSaveNameTheFileOrFolder)
{
    const std::wstring notFound = L": The system cannot find the file specified.";
    const std::wstring empty = MakeFolder("empty");
    const std::wstring half = MakeFolder("half");
    // A header with zero counts is enough, because Open is to fail on the absent SAMPLE.IMG and
    // not on the content of this file.
    WriteBytes(folder.Path("half") / "META.IMG", ImageBytes().Header(0, 0, 0).Get());
    const std::wstring missing = folder.WidePath("missing");
    // Open then asks nothing about unsaved changes.
    viewModel.SetIsModified(false);
    struct Case
    {
        Tarvenel::Windows::Input::ICommand& command;
        std::wstring chosen;
        // The beginning the message must have. For a missing file it includes the library's text,
        // but for Save As it ends after the colon, since the description there comes from the
        // system.
        std::wstring subject;
    };
    const Case cases[] = {
        {viewModel.GetOpenCommand(), empty, empty + L"/META.IMG" + notFound},
        {viewModel.GetOpenCommand(), half, half + L"/SAMPLE.IMG" + notFound},
        {viewModel.GetOpenCommand(), missing, missing + notFound},
        {viewModel.GetImportCommand(), empty, empty + L"/META.IMG" + notFound},
        {viewModel.GetSaveAsCommand(), missing, missing + L"/: "},
    };
    // All the cases run on one document, and it is compared once at the end, so a failure that
    // damaged it in any round would show.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::PrintToString(test.chosen));
        shell.ChooseFolder(test.chosen);
        const ShellError error = CatchShellError([&] { Execute(test.command); });
        EXPECT_EQ(error.message.substr(0, test.subject.size()), test.subject);
        EXPECT_NE(error.resultCode, 0);
    }
    ExpectDocumentAsBuilt();
}

TEST_F(MainWindowDocumentTests, ASaveIntoAReadOnlyFolderNamesTheFolder)
{
    // Permissions do not hold back the superuser, so the save would succeed and there would be no
    // error to look at.
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    const std::wstring locked = MakeFolder("locked");
    // The folder can be listed and entered but not written to, so the failure comes from writing
    // the files and not from finding the folder.
    std::filesystem::permissions(folder.Path("locked"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    shell.ChooseFolder(locked);
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetSaveAsCommand()); });
    // Restored before the expectations, so that the temporary folder can be cleared away whatever
    // they find.
    std::filesystem::permissions(folder.Path("locked"), std::filesystem::perms::owner_all);

    // The 3 counts the characters of "/: " after the folder.
    EXPECT_EQ(error.message.substr(0, locked.size() + 3), locked + L"/: ");
    EXPECT_GT(error.message.size(), locked.size() + 3) << "the library's description follows";
    EXPECT_NE(error.resultCode, 0);
    EXPECT_TRUE(viewModel.IsModified());
}

// Folders whose pair cannot be opened, and what the user is told.
struct BrokenPair
{
    const char* what;
    // Puts the files of the case into the given folder, which is empty at that time.
    std::function<void(const std::filesystem::path&)> write;
    bool hasResultCode;

    friend void PrintTo(const BrokenPair& pair, std::ostream* stream) { *stream << pair.what; }
};

// Adds a valid empty SAMPLE.IMG, so that a failure can be laid to META.IMG alone.
void WriteFiles(const std::filesystem::path& folder, const ImageBytes& meta)
{
    WriteBytes(folder / "META.IMG", meta.Get());
    WriteBytes(folder / "SAMPLE.IMG", ImageBytes::EmptySampleData());
}

// Writes one multisample record of 28 bytes: two for the start of its index run, one for the
// length of the run, one more, and a blank name of 24. Returns the builder for chaining.
ImageBytes& AppendMultisample(ImageBytes& bytes, std::uint16_t startIndex, std::uint8_t indexCount)
{
    return bytes.U16(startIndex).U8(indexCount).U8(8).Text(std::string(24, ' '));
}

ImageBytes& AppendIndex(ImageBytes& bytes)
{
    bytes.U16(0xFFFF).U8(2);
    // Three bytes are written already, so counting from 3 fills the record up to 20 bytes.
    for (int i = 3; i < 20; ++i)
    {
        bytes.U8(0);
    }
    return bytes;
}

const BrokenPair BrokenPairs[] = {
    {"no SAMPLE.IMG",
     [](const std::filesystem::path& folder)
     {
         ImageBytes meta;
         WriteBytes(folder / "META.IMG", meta.Header(0, 0, 0).Get());
     },
     true},
    {"another maker",
     [](const std::filesystem::path& folder)
     {
         ImageBytes meta;
         WriteFiles(folder, meta.Text("KORX0001").U32(0).U32(0).U32(0).U32(0).U32(0));
     },
     true},
    {"two multisamples sharing an index",
     [](const std::filesystem::path& folder)
     {
         // Both multisamples claim the run that starts at 0 with length 1, but there is one index
         // record, and an index may belong to just one multisample.
         ImageBytes meta;
         meta.Header(2, 1, 0);
         AppendMultisample(meta, 0, 1);
         AppendMultisample(meta, 0, 1);
         WriteFiles(folder, AppendIndex(meta));
     },
     true},
    {"a run beyond the index list",
     [](const std::filesystem::path& folder)
     {
         // The run starts at 0 and is three long, so it would take indices 0 to 2 where the image
         // has index 0 alone.
         ImageBytes meta;
         meta.Header(1, 1, 0);
         AppendMultisample(meta, 0, 3);
         WriteFiles(folder, AppendIndex(meta));
     },
     true},
};

// Builds on the document fixture so that each failed Open has something to lose.
class MainWindowFailedOpenTests : public MainWindowDocumentTests,
                                  public ::testing::WithParamInterface<BrokenPair>
{
};

TEST_P(MainWindowFailedOpenTests, AFailedOpenLeavesTheDocumentAsItWas)
{
    GetParam().write(folder.Path());
    // Copies the row pointers, so the later comparison demands the very same row objects and not
    // just rows with equal names.
    const auto rows = std::vector(viewModel.GetSamples().begin(), viewModel.GetSamples().end());
    const auto records = viewModel.GetMainDataModel().GetSamples();
    viewModel.SetSelectedSample(Sample(1));
    viewModel.SetCurrentPath(L"before/");
    // No lets the command go on to Open without saving first. The flag must still be set
    // afterwards, since the edits are neither saved nor replaced.
    shell.AnswerMessageBox(MessageBoxResult::No);
    shell.ChooseFolder(folder.WidePath());
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetOpenCommand()); });

    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(error.resultCode != 0, GetParam().hasResultCode);
    EXPECT_EQ(std::vector(viewModel.GetSamples().begin(), viewModel.GetSamples().end()), rows);
    EXPECT_EQ(viewModel.GetMainDataModel().GetSamples(), records);
    // The selection is the one thing a failed Open does change: it is dropped although the rows
    // stay.
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), L"before/");
    ExpectDocumentAsBuilt();

    // The document is whole: saved and opened again it shows the same rows.
    const std::wstring saved = MakeFolder("saved");
    shell.ChooseFolder(saved);
    Execute(viewModel.GetSaveAsCommand());
    // The save has cleared the modified flag, so this Open needs no further message box answer.
    shell.ChooseFolder(saved);
    Execute(viewModel.GetOpenCommand());
    ExpectDocumentAsBuilt();
}

// The descriptions contain blanks and a dot, which a test name cannot hold, so the cases are
// numbered.
INSTANTIATE_TEST_SUITE_P(BrokenPairs, MainWindowFailedOpenTests, ::testing::ValuesIn(BrokenPairs),
                         [](const auto& info) { return "Pair" + std::to_string(info.index); });

// A second image: three samples and two multisamples, the first playing sample 2 and the second samples 0
// and 1.
class MainWindowImportTests : public MainWindowDocumentTests
{
protected:
    void SetUp() override
    {
        // The document has to be built first, since building it sets the modified flag that is
        // cleared below. After that, a set flag can only come from the import.
        MainWindowDocumentTests::SetUp();
        source = MakeFolder("source");
        WriteImage(source, {100, 100, 100}, {{2}, {0, 1}});
        viewModel.SetCurrentPath(DocumentFolder);
        viewModel.SetIsModified(false);
    }

    // Only compared, never created on disk: an import must leave the document's own path alone.
    const std::wstring DocumentFolder = L"document/";
    std::wstring source;
};

TEST_F(MainWindowImportTests, ImportTakesTheChosenMultisamplesWithTheSamplesTheyPlay)
{
    shell.ChooseFolder(source);
    std::shared_ptr<ImportWindowViewModel> shown;
    // Runs when the command asks for the import window and plays the user: it ticks the first
    // multisample and confirms.
    shell.importWindows.Then(
        [&shown](ShowImportWindowRequestConfirmation& context)
        {
            // Keeps the view model alive beyond the command, so that its emptied lists can be
            // checked at the end.
            shown = context.GetViewModel();
            shown->GetMultisamples()[0]->SetIsSelected(true);
            context.SetConfirmed(true);
        });
    Execute(viewModel.GetImportCommand());

    EXPECT_EQ(shell.folderBrowserDialogs.GetAsked().at(0).GetTitle(), OpenTitle);
    // The chosen multisample plays sample 2 of the source, so that sample comes along unasked
    // while samples 0 and 1 stay behind.
    EXPECT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"Kick", L"Snare", L"Sample 2"}));
    EXPECT_EQ(MultisampleRowNames(), (std::vector<std::wstring>{L"Drums", L"Multisample 0"}));
    EXPECT_EQ(Multisample(1)->GetIndices()[0]->GetSampleName(), L"Sample 2");
    EXPECT_EQ(viewModel.GetCurrentPath(), DocumentFolder) << "the source is not the document's folder";
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty()) << "an import asks nothing about unsaved changes";
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSamples().GetCount(), 0) << "the import window's view model is disposed";
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowImportTests, DecliningTheFolderOrTheWindowImportsNothing)
{
    // Declining the folder ends the first import before its window, so the one window handler
    // queued below is left for the second import.
    TestShell::Decline(shell.folderBrowserDialogs);
    Execute(viewModel.GetImportCommand());
    shell.ChooseFolder(source);
    shell.importWindows.Then(
        [](ShowImportWindowRequestConfirmation& context)
        {
            // A multisample is ticked although the window is then declined, which shows that the
            // confirmation counts and not the selection.
            context.GetViewModel()->GetMultisamples()[1]->SetIsSelected(true);
            context.SetConfirmed(false);
        });
    Execute(viewModel.GetImportCommand());

    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), DocumentFolder);
    ExpectDocumentAsBuilt();
}

TEST_F(MainWindowImportTests, AnImportThatFailsStillBringsTheRowsInLineAndMarksTheDocument)
{
    // Two samples that fill the data area of their own image, so they do not fit beside the document's.
    const std::wstring large = MakeFolder("large");
    // The two sizes add up to one less than the data area. That fits in an image of its own, but
    // not beside the data of "Kick" and "Snare".
    WriteImage(large, {9000000, SampleImage::DataAreaSize - 9000000 - 1}, {});
    shell.ChooseFolder(large);
    shell.importWindows.Then(
        [](ShowImportWindowRequestConfirmation& context)
        {
            // The image has no multisamples to bring samples along, so the samples themselves are
            // chosen.
            Execute(context.GetViewModel()->GetCheckAllSamplesCommand());
            context.SetConfirmed(true);
        });
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetImportCommand()); });

    EXPECT_FALSE(error.message.empty());
    EXPECT_NE(error.resultCode, 0);
    // The import may have stopped halfway, so the document counts as changed. How many samples got
    // in is left open; what matters is that the rows agree with the records there are.
    EXPECT_TRUE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetCurrentPath(), DocumentFolder);
    ExpectRowsMatchRecords();
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
