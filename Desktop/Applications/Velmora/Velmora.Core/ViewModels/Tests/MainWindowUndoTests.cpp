/*
 * Checks that edits made through the main window's view model can be undone and redone without
 * losing a byte. The tests start from a small pair written to disk and opened; the table test
 * snapshots records and sample data around one edit from Edits, then compares the snapshots after
 * undo, redo and a second undo. The remaining tests cover what surrounds a step: grouping several
 * setters, edits that change nothing, the restored selection, the modified flag, emptying the
 * history, command announcements and the memory limit. Edits works on the fixture's base type and
 * reaches its protected helpers through Table().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ViewModels/EditStepScope.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

// The whole image as the pair would be saved: every record byte, the used size and the sample data.
struct ImageContent
{
    SampleImage::RecordState records;
    std::vector<std::uint8_t> data;

    // Compares member by member, so a difference in the records, in the data's length or in a
    // single data byte makes two images unequal.
    bool operator==(const ImageContent&) const = default;
};

// Gives the undo tests an opened pair of three samples and two multisamples, a second pair to
// import from, and helpers to snapshot the image and to check the rows against it.
class MainWindowUndoTests : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The folders come first, because both pairs are written into them.
        std::filesystem::create_directories(folder.Path("pair"));
        std::filesystem::create_directories(folder.Path("source"));
        // Sample 2 is played by no zone, so it can be removed; the data of each sample differs.
        WriteImage(folder.WidePath("pair"), {1000, 1500, 800}, {{0, 1}, {1}});
        // The source holds one sample and one multisample with one zone, so 0 is the only
        // multisample number AcceptImport can select here.
        WriteImage(folder.WidePath("source"), {600}, {{0}});
        // Opening comes last, so a test body begins with an empty history and an unmodified
        // document.
        OpenFolder(folder.WidePath("pair"));
    }

    // The switch is class-wide; a header edit turns it on.
    void TearDown() override { viewModel.SetAreUnknownFieldsEnabled(false); }

    void OpenFolder(const std::wstring& path)
    {
        // The choice is made before the command runs, because Open asks for the folder while it
        // executes.
        shell.ChooseFolder(path);
        Execute(viewModel.GetOpenCommand());
    }

    // Copies the sample data into a vector of its own, so a snapshot keeps its bytes while later
    // edits change the live image.
    ImageContent Content()
    {
        const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
        return {image.GetRecordState(), {image.GetSampleData().begin(), image.GetSampleData().end()}};
    }

    void Undo() { Execute(viewModel.GetUndoCommand()); }
    void Redo() { Execute(viewModel.GetRedoCommand()); }

    // Every row shows the records now in place, and the index rows those of their multisample's run.
    void ExpectRowsShowRecords()
    {
        ExpectRowsMatchRecords();
        const auto& indices = viewModel.GetMainDataModel().GetIndices();
        for (const auto& multisample : viewModel.GetMultisamples())
        {
            // The loop below indexes the rows up to this count. A failed ASSERT leaves only this
            // helper; the calling test goes on.
            ASSERT_EQ(multisample->GetIndices().GetCount(), multisample->GetIndexCount());
            for (int k = 0; k < multisample->GetIndices().GetCount(); ++k)
            {
                // The zones of all multisamples lie in one list, each multisample owning a run of
                // it. In the opened pair multisample 0 has records 0 and 1, so zone 0 of
                // multisample 1 is record 2.
                EXPECT_EQ(multisample->GetIndices()[k]->GetTopKey(),
                          indices[multisample->GetStartIndex() + k]->GetTopKey());
            }
        }
        for (const auto& sample : viewModel.GetSamples())
        {
            // The record is looked up by the row's own number, not by its place in the loop, so a
            // row left with an old number after undo is compared with the wrong record and shows
            // up when the starts differ.
            EXPECT_EQ(sample->GetStartAddress(),
                      viewModel.GetMainDataModel().GetSamples()[sample->GetNumber()]->GetStartAddress());
        }
    }

    // Plays the user's part in the import window. The handler is queued first and runs when the
    // Import command asks for the window: it selects one multisample of the source and confirms.
    // The number is captured by value, so the handler does not depend on this call's arguments.
    void AcceptImport(int multisampleNumber)
    {
        shell.ChooseFolder(folder.WidePath("source"));
        shell.importWindows.Then(
            [multisampleNumber](ShowImportWindowRequestConfirmation& context)
            {
                context.GetViewModel()->GetMultisamples()[multisampleNumber]->SetIsSelected(true);
                context.SetConfirmed(true);
            });
        Execute(viewModel.GetImportCommand());
    }
};

// One row of the undo table: what to set up, what to do, and how the step must be named.
struct EditCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Runs before the edit, unmeasured: selections, or a trim that leaves the compaction something to do.
    std::function<void(MainWindowUndoTests&)> prepare;
    // Has to change the image and has to amount to a single step, since the test expects one Undo
    // to lead back to the snapshot taken before it.
    std::function<void(MainWindowUndoTests&)> edit;
    // Only the beginning of the step's description, so that a case such as "Import from " can
    // leave out the part that depends on where the test folder lies.
    std::wstring description;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with a failure;
// without it the parameter would be printed as raw bytes.
void PrintTo(const EditCase& edit, std::ostream* os)
{
    *os << edit.name;
}

// Adds the table parameter to the fixture and, through the using-declarations, makes the protected
// helpers public, so the free functions and lambdas of the table can call them.
class MainWindowUndoTableTests : public MainWindowUndoTests, public ::testing::WithParamInterface<EditCase>
{
public:
    // The fixture's helpers, for the table's functions.
    using MainWindowUndoTests::AcceptImport;
    using MainWindowUndoTests::AppendWaveFiles;
    using MainWindowUndoTests::Execute;
    using MainWindowUndoTests::Multisample;
    using MainWindowUndoTests::Sample;
    using MainWindowUndoTests::MonoFile;
    using MainWindowUndoTests::OtherMonoFile;
    using MainWindowUndoTests::StereoFile;
    using MainWindowUndoTests::viewModel;
    using MainWindowUndoTests::shell;
};

// The second undo is there because a redone step must itself be undoable again, with the same
// result as the first time.
TEST_P(MainWindowUndoTableTests, UndoPutsBackEveryByteAndRedoBringsTheEditBack)
{
    const EditCase& edit = GetParam();
    if (edit.prepare)
    {
        edit.prepare(*this);
    }
    // Taken after the preparation, so undo has to lead back to the prepared state, not to the pair
    // as opened.
    const ImageContent before = Content();
    edit.edit(*this);
    const ImageContent after = Content();
    // An edit without effect would let every comparison below pass without proving anything, so
    // the test stops here.
    ASSERT_NE(after, before) << "the edit changes the image";
    ASSERT_TRUE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_TRUE(viewModel.GetUndoDescription().starts_with(edit.description)) << viewModel.GetUndoDescription();
    EXPECT_FALSE(viewModel.GetRedoCommand().CanExecute({}));
    // Kept because the text moves with the step: after Undo the same words must describe the redo.
    const std::wstring description = viewModel.GetUndoDescription();

    Undo();
    EXPECT_TRUE(Content() == before) << "undo";
    ExpectRowsShowRecords();
    EXPECT_EQ(viewModel.GetRedoDescription(), description);
    // Both sides ask whether an earlier step remains. For SampleName nothing came before, so both
    // are false; for Compaction the preparing trim is still in the history, so both are true.
    EXPECT_EQ(viewModel.IsModified(), viewModel.GetUndoCommand().CanExecute({}))
        << "back at the pair opened, the document is unmodified; after a preparing edit it is not";

    Redo();
    EXPECT_TRUE(Content() == after) << "redo";
    ExpectRowsShowRecords();
    EXPECT_TRUE(viewModel.IsModified());

    Undo();
    EXPECT_TRUE(Content() == before) << "undo after redo";
    ExpectRowsShowRecords();
}

// The downcast holds only for objects that really are table tests. The functions in Edits get
// theirs from the TEST_P body, which passes *this; a plain MainWindowUndoTests test must not call
// this or the helpers built on it.
MainWindowUndoTableTests& Table(MainWindowUndoTests& t)
{
    return static_cast<MainWindowUndoTableTests&>(t);
}

void SelectSample(MainWindowUndoTests& t, int number)
{
    Table(t).viewModel.SetSelectedSample(Table(t).Sample(number));
}

void SelectMultisample(MainWindowUndoTests& t, int number)
{
    Table(t).viewModel.SetSelectedMultisample(Table(t).Multisample(number));
}

// Zone commands belong to a multisample and act on its selected index, so the multisample is
// selected in the window first and the zone is then selected within it.
void SelectZone(MainWindowUndoTests& t, int multisampleNumber, int indexNumber)
{
    SelectMultisample(t, multisampleNumber);
    const auto multisample = Table(t).Multisample(multisampleNumber);
    multisample->SetSelectedIndex(multisample->GetIndices()[indexNumber]);
}

void Run(MainWindowUndoTests& t, Tarvenel::Windows::Input::ICommand& command)
{
    Table(t).Execute(command);
}

// Looked up anew on each call, since undo rebuilds the rows. The pointer returned by the lookup is
// gone afterwards, so the reference is good only while the view model still holds that row; use it
// at once and don't store it.
MultisampleViewModel& FirstMultisample(MainWindowUndoTests& t)
{
    return *Table(t).Multisample(0);
}

// Each entry gives name, preparation, edit and expected description. An empty preparation is an
// empty std::function, which the test skips. Numbers count from 0 and the text names the row as it
// was before the edit: MoveSample selects sample 2, moves it up to place 1 and still expects "Move
// sample Sample 2 up".
const std::vector<EditCase> Edits{
    {"SampleStart", {}, [](auto& t) { Table(t).Sample(0)->SetStartAddress(900); }, L"Set Start of Sample 0"},
    {"SampleName", {}, [](auto& t) { Table(t).Sample(1)->SetName(L"Snare"); }, L"Set Name of Sample 1"},
    {"SamplePitch", {}, [](auto& t) { Table(t).Sample(2)->SetPitch(-300); }, L"Set Pitch of Sample 2"},
    {"SampleCoefficient", {}, [](auto& t) { Table(t).Sample(2)->SetFilterCoefficient1(0.5); },
     L"Set FilterCoefficient1 of Sample 2"},
    {"MultisampleName", {}, [](auto& t) { FirstMultisample(t).SetName(L"Piano"); },
     L"Set Name of Multisample 0"},
    {"MultisampleOffsetCount", {}, [](auto& t) { FirstMultisample(t).SetOffsetCount(4); },
     L"Set OffsetCount of Multisample 0"},
    {"ZoneTopKey", {}, [](auto& t) { FirstMultisample(t).GetIndices()[0]->SetTopKey(40); },
     L"Set TopKey of zone 0 of Multisample 0"},
    {"ZoneSample", {}, [](auto& t) { FirstMultisample(t).GetIndices()[1]->SetSampleId(2); },
     L"Set SampleId of zone 1 of Multisample 0"},
    {"HeaderField", [](auto& t) { Table(t).viewModel.SetAreUnknownFieldsEnabled(true); },
     [](auto& t) { Table(t).viewModel.GetMetaImageHeader().SetUnknown1(7); }, L"Set Unknown1 of the header"},
    {"AddMultisample", {}, [](auto& t) { Run(t, Table(t).viewModel.GetAppendMultisampleCommand()); },
     L"Add multisample"},
    {"InsertMultisample", [](auto& t) { SelectMultisample(t, 1); },
     [](auto& t) { Run(t, Table(t).viewModel.GetInsertMultisampleCommand()); },
     L"Insert multisample before multisample Multisample 1"},
    {"CopyMultisample", [](auto& t) { SelectMultisample(t, 0); },
     [](auto& t) { Run(t, Table(t).viewModel.GetCopyMultisampleCommand()); },
     L"Copy multisample Multisample 0"},
    {"MoveMultisample", [](auto& t) { SelectMultisample(t, 0); },
     [](auto& t) { Run(t, Table(t).viewModel.GetDownMultisampleCommand()); },
     L"Move multisample Multisample 0 down"},
    {"RemoveMultisample", [](auto& t) { SelectMultisample(t, 0); },
     [](auto& t) { Run(t, Table(t).viewModel.GetRemoveMultisampleCommand()); },
     L"Remove multisample Multisample 0"},
    {"AddZone", {}, [](auto& t) { Run(t, FirstMultisample(t).GetAppendIndexCommand()); },
     L"Add zone to Multisample 0"},
    {"InsertZone", [](auto& t) { SelectZone(t, 0, 1); },
     [](auto& t) { Run(t, FirstMultisample(t).GetInsertIndexCommand()); },
     L"Insert zone before zone 1 of Multisample 0"},
    {"MoveZone", [](auto& t) { SelectZone(t, 0, 1); },
     [](auto& t) { Run(t, FirstMultisample(t).GetUpIndexCommand()); }, L"Move zone 1 of Multisample 0 up"},
    {"RemoveZone", [](auto& t) { SelectZone(t, 0, 0); },
     [](auto& t) { Run(t, FirstMultisample(t).GetRemoveIndexCommand()); },
     L"Remove zone 0 of Multisample 0"},
    {"CopySample", [](auto& t) { SelectSample(t, 1); },
     [](auto& t) { Run(t, Table(t).viewModel.GetCopySampleCommand()); }, L"Copy sample Sample 1"},
    {"MoveSample", [](auto& t) { SelectSample(t, 2); },
     [](auto& t) { Run(t, Table(t).viewModel.GetUpSampleCommand()); }, L"Move sample Sample 2 up"},
    // Removing compacts the data, so the data after the removed sample moves too.
    {"RemoveSample",
     [](auto& t)
     {
         // Zone 0 of multisample 0 is the only zone that plays sample 0; -1 leaves it without a
         // sample, so nothing plays sample 0 when it is removed. This is a step of its own, so the
         // document stays modified after the removal is undone.
         FirstMultisample(t).GetIndices()[0]->SetSampleId(-1);
         SelectSample(t, 0);
     },
     [](auto& t) { Run(t, Table(t).viewModel.GetRemoveSampleCommand()); }, L"Remove sample Sample 0"},
    {"Compaction", [](auto& t) { Table(t).Sample(0)->SetStartAddress(400); },
     [](auto& t) { Table(t).viewModel.OptimizeSamples(); }, L"Compact the sample data"},
    {"ZeroCross", {},
     [](auto& t)
     {
         // The case relies on sample data in which the start really moves; if it stayed in place,
         // the test's check that the edit changes the image would fail.
         Run(t, Table(t).Sample(1)->GetMoveAddressToNextZeroCrossPointCommand(SampleViewModel::AddressField::Start));
     },
     L"Move Start of Sample 1 to the next zero crossing"},
    {"AddWaveFile", {}, [](auto& t) { Table(t).AppendWaveFiles({Table(t).MonoFile}); },
     L"Add WAVE file pywave-s16-mono-32000.wav"},
    {"AddWaveFiles", {},
     [](auto& t) { Table(t).AppendWaveFiles({Table(t).OtherMonoFile, Table(t).StereoFile}); },
     L"Add WAVE files"},
    {"Import", {}, [](auto& t) { Table(t).AcceptImport(0); }, L"Import from "},
    // The loop tools: new bytes within a sample, and a sample moved onto a copy of its data.
    {"SampleData", [](auto& t) { SelectSample(t, 1); },
     [](auto& t)
     { Table(t).viewModel.ReplaceSampleData(1200, std::vector<std::uint8_t>(100, 0x55), L"Crossfade"); },
     L"Crossfade"},
    {"OwnData", [](auto& t) { SelectSample(t, 1); }, [](auto& t) { Table(t).viewModel.SeparateSampleData(1); },
     L"Give sample 1 its own data"},
};

// Without the scope the two setters would leave two steps, each with its own description.
TEST_F(MainWindowUndoTests, AStepScopeGathersEverySetterIntoOneStepNamedByIt)
{
    const ImageContent before = Content();
    {
        // The step is complete when the scope is destroyed at the closing brace, so the history is
        // read only after the block.
        const EditStepScope step(viewModel, L"set sample 0 Name=Kick Pitch=12");
        Sample(0)->SetName(L"Kick");
        Sample(0)->SetPitch(12);
    }
    EXPECT_EQ(viewModel.GetUndoDescription(), L"set sample 0 Name=Kick Pitch=12");
    Undo();
    EXPECT_TRUE(Content() == before);
    // One undo has emptied the history, which shows that the name and the pitch shared a single
    // step.
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_EQ(Sample(0)->GetName(), L"Sample 0");
}

TEST_F(MainWindowUndoTests, AnEditThatChangesNothingIsNoStep)
{
    // Both setters are given the value the row already shows. A step recorded for that would give
    // the user an undo with no visible effect.
    Sample(0)->SetPitch(Sample(0)->GetPitch());
    Sample(0)->SetStartAddress(Sample(0)->GetStartAddress());
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_EQ(viewModel.GetUndoDescription(), L"");
}

TEST_F(MainWindowUndoTests, UndoSelectsTheRowsAsTheyWereBeforeTheStep)
{
    viewModel.SetSelectedSample(Sample(2));
    Execute(viewModel.GetRemoveSampleCommand());
    ASSERT_EQ(viewModel.GetSamples().GetCount(), 2);
    Undo();
    ASSERT_NE(viewModel.GetSelectedSample(), nullptr);
    // Undo rebuilds the rows, so the selection is recognized by its name; the pointer selected
    // earlier belongs to a row that is gone.
    EXPECT_EQ(viewModel.GetSelectedSample()->GetName(), L"Sample 2");

    viewModel.SetSelectedMultisample(Multisample(0));
    Multisample(0)->SetSelectedIndex(Multisample(0)->GetIndices()[1]);
    Execute(Multisample(0)->GetRemoveIndexCommand());
    Undo();
    ASSERT_NE(viewModel.GetSelectedIndex(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), Multisample(0));
    EXPECT_EQ(viewModel.GetSelectedIndex()->GetNumber(), 1);
    // Zone 1 of multisample 0 plays sample 1 in the opened pair, so number and sample together
    // show that the removed zone is back and selected, not its neighbour.
    EXPECT_EQ(viewModel.GetSelectedIndex()->GetSampleId(), 1);
}

// The history has three states: the pitch as opened, pitch 1, which is saved, and pitch 2. Walking
// back and forth must find the document unmodified at pitch 1 alone.
TEST_F(MainWindowUndoTests, TheDocumentIsUnmodifiedExactlyWhereTheHistoryMeetsTheSavedPair)
{
    Sample(0)->SetPitch(1);
    // Into the pair's own folder, without a question.
    Execute(viewModel.GetSaveCommand());
    ASSERT_FALSE(viewModel.IsModified());
    Sample(0)->SetPitch(2);

    Undo();
    EXPECT_FALSE(viewModel.IsModified()) << "back at the save";
    // Saving keeps the earlier steps. The pair as opened counts as modified now, because the
    // folder holds pitch 1.
    Undo();
    EXPECT_TRUE(viewModel.IsModified()) << "before the save";
    Redo();
    EXPECT_FALSE(viewModel.IsModified());
    Redo();
    EXPECT_TRUE(viewModel.IsModified());
}

TEST_F(MainWindowUndoTests, OpenAndNewStartAnEmptyHistory)
{
    Sample(0)->SetPitch(1);
    // The edit is unsaved, so New asks about it; the answer has to be waiting before the command
    // runs.
    shell.AnswerMessageBox(MessageBoxResult::No);
    Execute(viewModel.GetNewCommand());
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    // Gives the new document a step of its own, so the Open that follows has a history to empty.
    Execute(viewModel.GetAppendMultisampleCommand());
    shell.AnswerMessageBox(MessageBoxResult::No);
    OpenFolder(folder.WidePath("source"));
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_FALSE(viewModel.GetRedoCommand().CanExecute({}));
}

TEST_F(MainWindowUndoTests, CanExecuteFollowsTheHistoryAndIsAnnounced)
{
    shell.WatchCommand(viewModel.GetUndoCommand(), L"undo");
    shell.WatchCommand(viewModel.GetRedoCommand(), L"redo");
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    Sample(1)->SetName(L"Snare");
    // Both commands are announced by one edit, undo first, although redo could not run before and
    // still cannot. Taking the list also empties it, so the next check sees only what Undo
    // announces.
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"undo", L"redo"}));
    EXPECT_TRUE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_EQ(viewModel.GetUndoDescription(), L"Set Name of Sample 1");
    Undo();
    EXPECT_EQ(shell.TakeCanExecuteChanges(), (std::vector<std::wstring>{L"undo", L"redo"}));
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
    EXPECT_TRUE(viewModel.GetRedoCommand().CanExecute({}));
    EXPECT_EQ(viewModel.GetRedoDescription(), L"Set Name of Sample 1");
}

// Goes through three limits: none at all, room for some of twenty steps, and too little for one
// large step. In each case the edit itself must still take effect.
TEST_F(MainWindowUndoTests, TheStepsStayWithinTheMemoryLimitAndTheEditsStandBeyondIt)
{
    viewModel.SetHistoryMemoryLimit(0);
    Sample(0)->SetPitch(5);
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({})) << "a limit of 0 keeps no step";

    // One step holds the records whole, about 1 kB here: the limit keeps only the last few.
    viewModel.SetHistoryMemoryLimit(4096);
    // Twenty edits set the pitch to 10, 11 and so on up to 29, each one a step that takes the
    // pitch one higher than the step before.
    for (int pitch = 10; pitch < 30; ++pitch)
    {
        Sample(0)->SetPitch(pitch);
    }
    int undone = 0;
    while (viewModel.GetUndoCommand().CanExecute({}))
    {
        Undo();
        ++undone;
    }
    EXPECT_GT(undone, 0);
    EXPECT_LT(undone, 20);
    // Each undo lowers the pitch by one, so if three steps were kept the pitch ends at 26. The
    // formula holds because fewer than twenty steps are undone, so the first edit, which came from
    // pitch 5, is not reached.
    EXPECT_EQ(Sample(0)->GetPitch(), 29 - undone);
    EXPECT_TRUE(viewModel.IsModified()) << "the steps dropped leave the pair opened out of reach";

    // About 1,600 points, more than the limit on their own.
    viewModel.SetHistoryMemoryLimit(2048);
    AppendWaveFiles({MonoFile});
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 4) << "a step larger than the limit still adds the file";
    // The loop above has used up the undo steps, so a step found here could only be that of the
    // added file.
    EXPECT_FALSE(viewModel.GetUndoCommand().CanExecute({}));
}

// The lambda names each test after its case instead of its position, as in
// EveryEdit/MainWindowUndoTableTests.UndoPutsBackEveryByteAndRedoBringsTheEditBack/SampleStart.
INSTANTIATE_TEST_SUITE_P(EveryEdit, MainWindowUndoTableTests, ::testing::ValuesIn(Edits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
