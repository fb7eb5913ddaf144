/*
 * Drives the sample commands of the main view model through a scripted shell: adding and inserting
 * wave files, moving, copying, removing and exporting samples, and showing a sample's filter. An
 * import goes through the file dialog and then the filter window, so the replies to both are
 * queued before the command runs. The second fixture adds a multisample whose indices play the
 * samples, which shows that indices follow their samples when numbers change and that a sample in
 * use cannot be removed. Several tests end with ExpectRowsMatchRecords, which compares the rows of
 * the view with the records beneath them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using MainWindowSampleTests = MainWindowTest;

// A row is named after its file without the extension; the mono names are short enough to stay
// whole.
const std::wstring MonoName = L"pywave-s16-mono-32000";
const std::wstring OtherMonoName = L"sf-f32-mono-peak-48000";
// A stereo base name is cut to 22 characters before "-L" and "-R".
const std::wstring StereoLeftName = L"pywave-s24-stereo-4410-L";
// Both sides share the same 22 characters, which with the suffix make 24.
const std::wstring StereoRightName = L"pywave-s24-stereo-4410-R";

TEST_F(MainWindowSampleTests, AppendingOneFileAsksForWaveFilesAndOnceForTheFilter)
{
    shell.ChooseFilesToOpen({MonoFile});
    // Stands in for the user: enters two coefficients in the window's view model and accepts.
    shell.emphasisFilterWindows.Then(
        [](ShowEmphasisFilterWindowRequestConfirmation& context)
        {
            context.GetViewModel()->SetCoefficient1(0.5);
            context.GetViewModel()->SetCoefficient2(-0.25);
            context.SetConfirmed(true);
        });
    shell.Watch(viewModel, L"main");
    shell.Watch(viewModel.GetMetaImageHeader(), L"header");
    Execute(viewModel.GetAppendSampleCommand());

    const auto& files = shell.openFileDialogs.GetAsked().at(0);
    EXPECT_EQ(files.GetDefaultExt(), L"wav");
    EXPECT_EQ(files.GetFilter(), L"WAVE files (*.wav)|*.wav|All files (*.*)|*.*");
    EXPECT_EQ(files.GetMultiselect(), std::optional<bool>(true));
    const auto& window = *shell.emphasisFilterWindows.GetAsked().at(0).GetViewModel();
    // With a single file there is nothing to apply to the rest, so the value is unset and not
    // false.
    EXPECT_FALSE(window.GetApplyToAll().has_value()) << "one file leaves apply-to-all unset";
    EXPECT_EQ(window.GetSamplingRate(), 32000.0);
    EXPECT_FALSE(window.IsReadOnly());

    EXPECT_EQ(SampleRowNames(), std::vector<std::wstring>{MonoName});
    // The list of names starts with an entry for no sample, so the name of sample n stands at n +
    // 1.
    EXPECT_EQ(SampleNames(), (std::vector<std::wstring>{L"No Sample", MonoName}));
    const auto& record = *viewModel.GetMainDataModel().GetSamples()[0];
    // The record holds a coefficient as a whole number of 1/16384 steps: 0.5 gives 8192 and -0.25
    // gives -4096.
    EXPECT_EQ(record.GetFilterCoefficient1(), 8192);
    EXPECT_EQ(record.GetFilterCoefficient2(), -4096);
    // The order counts too: the new sample is selected last, after the count, the size and the
    // modified flag have been announced.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"header", L"SampleCount"},
                                                                    {L"main", L"ActualSampleDataSize"},
                                                                    {L"main", L"IsModified"},
                                                                    {L"main", L"SelectedSample"}}));
    EXPECT_GT(viewModel.GetActualSampleDataSize(), 0u);

    // The accepted coefficients are offered again at the next insertion.
    AppendWaveFiles({OtherMonoFile});
    const auto& next = *shell.emphasisFilterWindows.GetAsked().at(1).GetViewModel();
    EXPECT_EQ(next.GetCoefficient1(), 0.5);
    EXPECT_EQ(next.GetCoefficient2(), -0.25);
    EXPECT_EQ(next.GetSamplingRate(), 48000.0);
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleTests, ApplyToAllInsertsTheRemainingFilesWithoutAskingAgain)
{
    shell.ChooseFilesToOpen({MonoFile, StereoFile, OtherMonoFile});
    // Filled inside the handler before it switches the option on, since the view model looked at
    // afterwards would show the changed value.
    std::optional<bool> applyToAllShown;
    shell.emphasisFilterWindows.Then(
        [&applyToAllShown](ShowEmphasisFilterWindowRequestConfirmation& context)
        {
            applyToAllShown = context.GetViewModel()->GetApplyToAll();
            context.GetViewModel()->SetCoefficient1(0.5);
            context.GetViewModel()->SetApplyToAll(true);
            context.SetConfirmed(true);
        });
    Execute(viewModel.GetAppendSampleCommand());

    EXPECT_EQ(applyToAllShown, std::optional<bool>(false)) << "several files start with apply-to-all off";
    // One window for three files: the first answer also covers the two that follow.
    EXPECT_EQ(shell.emphasisFilterWindows.GetAsked().size(), 1u);
    // Three files make four rows, as the stereo file gives one for each side.
    EXPECT_EQ(SampleRowNames(),
              (std::vector<std::wstring>{MonoName, StereoLeftName, StereoRightName, OtherMonoName}));
    // The 0.5 entered once must reach the files for which no window was shown, and both sides of
    // the stereo file.
    for (const auto& record : viewModel.GetMainDataModel().GetSamples())
    {
        EXPECT_EQ(record->GetFilterCoefficient1(), 8192);
    }
    ExpectRowsMatchRecords();
}

// The window takes any pair the record can hold; new data gets only pairs the decoder can undo, and the
// refusal names the file and the pair. A 64-bit float file is named with what its header shows.
TEST_F(MainWindowSampleTests, InsertionRefusesCoefficientsThatCannotDecodeAndNamesTheFile)
{
    shell.ChooseFilesToOpen({MonoFile});
    // Only the first coefficient is set and the second stays 0, which is the pair "1,0" in the
    // message. The window accepts it, and the refusal comes when the file is inserted.
    shell.emphasisFilterWindows.Then(
        [](ShowEmphasisFilterWindowRequestConfirmation& context)
        {
            context.GetViewModel()->SetCoefficient1(1.0);
            context.SetConfirmed(true);
        });
    const ShellError unstable = CatchShellError([&] { Execute(viewModel.GetAppendSampleCommand()); });
    EXPECT_EQ(unstable.message,
              L"pywave-s16-mono-32000.wav: emphasis coefficients 1,0: the decoder's recursion "
              L"is unstable: a pole lies at radius 1, on the unit circle");
    // The refusal comes before anything is stored, so no half-made record is left behind.
    EXPECT_TRUE(viewModel.GetMainDataModel().GetSamples().empty());

    // Refused before its coefficients are asked for.
    shell.ChooseFilesToOpen({CopyCorpusFile("sox-f64-mono-44100.wav")});
    // No reply for the filter window is queued here, as the file is turned away first.
    const ShellError wide = CatchShellError([&] { Execute(viewModel.GetAppendSampleCommand()); });
    EXPECT_EQ(wide.message, L"sox-f64-mono-44100.wav: Catastrophic failure (64-bit float samples are not "
                            L"supported; 8, 16, 24 and 32-bit PCM and 32-bit float are)");
    EXPECT_TRUE(viewModel.GetMainDataModel().GetSamples().empty());
}

TEST_F(MainWindowSampleTests, CancellingTheFilterWindowAtTheSecondFileKeepsOnlyTheFirst)
{
    shell.ChooseFilesToOpen({MonoFile, OtherMonoFile, StereoFile});
    // The replies are used in order: the first file is accepted and the second declined.
    shell.emphasisFilterWindows.Then(AcceptFilter);
    TestShell::Decline(shell.emphasisFilterWindows);
    Execute(viewModel.GetAppendSampleCommand());

    // Declining ends the whole run, so the third file gets no window of its own.
    EXPECT_EQ(shell.emphasisFilterWindows.GetAsked().size(), 2u);
    EXPECT_EQ(SampleRowNames(), std::vector<std::wstring>{MonoName});
    // The first file stays in the document, so the cancelled command has still changed it.
    EXPECT_TRUE(viewModel.IsModified());
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleTests, DecliningTheFileDialogChangesNothing)
{
    // Without files the command ends before the filter window, so no reply is queued for it.
    TestShell::Decline(shell.openFileDialogs);
    Execute(viewModel.GetAppendSampleCommand());
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 0);
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(MainWindowSampleTests, AFileThatFailsStillBringsTheRowsInLineWithWhatWasInserted)
{
    // The failing file stands between two good ones: the one before it stays and the one after it
    // is not reached.
    shell.ChooseFilesToOpen({MonoFile, EmptyFile, OtherMonoFile});
    shell.emphasisFilterWindows.Then(AcceptFilter);
    shell.Watch(viewModel, L"main");
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetAppendSampleCommand()); });

    EXPECT_FALSE(error.message.empty());
    EXPECT_NE(error.resultCode, 0);
    EXPECT_EQ(SampleRowNames(), std::vector<std::wstring>{MonoName});
    EXPECT_TRUE(viewModel.IsModified());
    // Unlike a run that succeeds, this one announces no SelectedSample. The header is not watched
    // here, so its count is not in the list.
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"main", L"ActualSampleDataSize"}, {L"main", L"IsModified"}}));
    ExpectRowsMatchRecords();
}

// 1,000 points are left: a stereo file of 1,000 frames needs twice that. It is refused, naming both sizes,
// before the filter window and before its left side is stored; a mono file of 1,000 points still fits.
TEST_F(MainWindowSampleTests, AFileThatDoesNotFitIsRefusedWithTheBytesItNeedsAndTheBytesFree)
{
    const std::wstring full = folder.WidePath("full");
    std::filesystem::create_directory(folder.Path("full"));
    // One sample that takes all of the data area but 1,000 points, with no multisample.
    WriteImage(full, {DataModels::SampleImage::DataAreaSize - 1000}, {});
    shell.ChooseFolder(full);
    Execute(viewModel.GetOpenCommand());
    const std::wstring stereo = CopyCorpusFile("sf-s16-stereo-info-44100.wav");
    shell.ChooseFilesToOpen({stereo});
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetAppendSampleCommand()); });

    // 1,000 frames for each of two sides make the 2,000 bytes, so one point takes one byte.
    EXPECT_EQ(error.message,
              L"sf-s16-stereo-info-44100.wav: needs 2000 bytes of sample memory and 1000 are free");
    EXPECT_TRUE(shell.emphasisFilterWindows.GetAsked().empty());
    // Still the one large sample: the left side alone would have fitted, but must not be stored.
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 1);
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), DataModels::SampleImage::DataAreaSize - 1000);

    AppendWaveFiles({OtherMonoFile});
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 2);
    // The mono file takes exactly the 1,000 that were left, so a file may fill the area to its
    // end.
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), DataModels::SampleImage::DataAreaSize);
}

// So that the waveform shows what was just added; a stereo file selects its left side.
TEST_F(MainWindowSampleTests, AnAddedOrInsertedFileIsSelected)
{
    AppendWaveFiles({MonoFile});
    AppendWaveFiles({StereoFile});
    // The mono file is row 0 and the two sides of the stereo file are rows 1 and 2.
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(1));
    EXPECT_EQ(viewModel.GetSelectedSample()->GetName(), StereoLeftName);

    viewModel.SetSelectedSample(Sample(0));
    shell.ChooseFilesToOpen({OtherMonoFile});
    shell.emphasisFilterWindows.Then(AcceptFilter);
    Execute(viewModel.GetInsertSampleCommand());
    // The new row takes the place of the selected one, which moves down, and the selection goes to
    // the new row.
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(0));
    EXPECT_EQ(viewModel.GetSelectedSample()->GetName(), OtherMonoName);
}

TEST_F(MainWindowSampleTests, InsertingPutsEachFilesSamplesAfterThoseOfTheFileBefore)
{
    AppendWaveFiles({OtherMonoFile, OtherMonoFile});
    // Both rows come from the same file and would share a name; the new one shows where the second
    // row ends up.
    Sample(1)->SetName(L"Last");
    viewModel.SetSelectedSample(Sample(1));
    // Holds on to the row itself, since its number changes during the insertion.
    const auto selected = viewModel.GetSelectedSample();

    shell.ChooseFilesToOpen({StereoFile, MonoFile});
    // One reply for each file, because AcceptFilter is not relied on to switch apply-to-all on.
    shell.emphasisFilterWindows.Then(AcceptFilter);
    shell.emphasisFilterWindows.Then(AcceptFilter);
    Execute(viewModel.GetInsertSampleCommand());

    EXPECT_EQ(SampleRowNames(),
              (std::vector<std::wstring>{OtherMonoName, StereoLeftName, StereoRightName, MonoName, L"Last"}));
    // The first inserted sample is selected; the row that was selected moved on.
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(1));
    // The row stood at 1, and three new rows went in before it: two sides of the stereo file and
    // one mono sample.
    EXPECT_EQ(selected->GetNumber(), 4);
    ExpectRowsMatchRecords();
}

// Five samples named S0 to S4 and one multisample whose indices play samples 1 to 4.
class MainWindowSampleListTests : public MainWindowTest
{
protected:
    // Index i plays sample i + 1 and nothing plays S0. The files alternate, so neighbouring
    // samples come from different files, the odd ones from OtherMonoFile. The modified flag is not
    // cleared here.
    void SetUp() override
    {
        AppendWaveFiles({MonoFile, OtherMonoFile, MonoFile, OtherMonoFile, MonoFile});
        for (int k = 0; k < 5; ++k)
        {
            Sample(k)->SetName(L"S" + std::to_wstring(k));
        }
        AppendMultisamples(1);
        AppendIndices(*Multisample(0), {1, 2, 3, 4});
    }

    // Rows and indices are named by where they stand at this call and keep those names when they
    // move, so S3 means the same sample throughout a test. Rows made later are not watched.
    void WatchRows()
    {
        shell.Watch(viewModel, L"main");
        shell.Watch(viewModel.GetMetaImageHeader(), L"header");
        for (int k = 0; k < viewModel.GetSamples().GetCount(); ++k)
        {
            shell.Watch(Sample(k), L"S" + std::to_wstring(k));
        }
        const auto& indices = Multisample(0)->GetIndices();
        for (int i = 0; i < indices.GetCount(); ++i)
        {
            shell.Watch(indices[i], L"I" + std::to_wstring(i));
        }
    }

    // Sample 2, selected, played by zone 1 of "Lead" (multisample 0) and of "Pad" (multisample 1).
    void SelectASampleTwoMultisamplesPlay()
    {
        // Zones are counted from 0: zone 1 of Lead plays sample 2 since SetUp, and zone 1 of Pad
        // plays it as the second of its two indices.
        Multisample(0)->SetName(L"Lead");
        AppendMultisamples(1);
        Multisample(1)->SetName(L"Pad");
        AppendIndices(*Multisample(1), {0, 2});
        viewModel.SetSelectedSample(Sample(2));
    }

    // The ids as the index rows of multisample 0 show them; changed ids mean that an index
    // followed its sample to a new number.
    std::vector<int> IndexSampleIds()
    {
        std::vector<int> ids;
        for (const auto& index : Multisample(0)->GetIndices())
        {
            ids.push_back(index->GetSampleId());
        }
        return ids;
    }
};

TEST_F(MainWindowSampleListTests, MovingSample2To3AnnouncesExactlyWhatMoved)
{
    viewModel.SetSelectedSample(Sample(2));
    WatchRows();
    Execute(viewModel.GetDownSampleCommand());

    EXPECT_EQ(SampleNames(), (std::vector<std::wstring>{L"No Sample", L"S0", L"S1", L"S3", L"S2", L"S4"}));
    // Indices 1 and 2 swap their ids, so each still plays the sample it played before.
    EXPECT_EQ(IndexSampleIds(), (std::vector<int>{1, 3, 2, 4}));
    // S0, S1, S4 and the indices 0 and 3 must not appear. S3, which moves up to 2, announces
    // before S2. IsModified is missing because the document was already modified.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"S3", L"Number"},
                                                                    {L"S2", L"Number"},
                                                                    {L"I1", L"SampleId"},
                                                                    {L"I2", L"SampleId"},
                                                                    {L"main", L"ActualSampleDataSize"}}));
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleListTests, CopyingInsertsTheCopyAfterItsSourceAndRenumbersTheRest)
{
    viewModel.SetSelectedSample(Sample(3));
    WatchRows();
    Execute(viewModel.GetCopySampleCommand());

    // The row leaves out the padding that the copy's name took from its source's.
    EXPECT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"S0", L"S1", L"S2", L"S3", L"S3 copied", L"S4"}));
    // The copy takes number 4 and S4 becomes 5, so only the last index changes, from 4 to 5.
    EXPECT_EQ(IndexSampleIds(), (std::vector<int>{1, 2, 3, 5}));
    const auto seen = Only(shell.TakeAnnouncements(), {L"SampleCount", L"Number", L"SampleId"});
    // The copy itself is not watched, which leaves S4 and the index that plays it.
    EXPECT_EQ(seen, (std::vector<Announcement>{
                        {L"header", L"SampleCount"}, {L"S4", L"Number"}, {L"I3", L"SampleId"}}));
    // The source stays selected, unlike an import, which selects what it added.
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(3));
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleListTests, RemovingASampleThatAnIndexPlaysIsRefusedNamingEveryZoneThatPlaysIt)
{
    SelectASampleTwoMultisamplesPlay();
    const std::uint32_t sizeBefore = viewModel.GetActualSampleDataSize();
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetRemoveSampleCommand()); });

    // The message lists both uses, so the user can find every zone to change before trying again.
    EXPECT_EQ(error.message, L"sample 2 (S2): played by multisample 0 (Lead) zone 1, multisample 1 (Pad) zone 1: "
                             L"This sample is assigned to some multisamples.");
    EXPECT_EQ(error.resultCode, Orbilex::Core::E_FAIL);
    // After a refusal that leaves as an error no sample is selected, although the sample itself is
    // still there.
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 5);
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), sizeBefore);
    ExpectRowsMatchRecords();
}

// A view that knows the question shows the refusal itself, with the zones, and may have one selected: the
// sample stays, nothing leaves the command as an error, and the zone chosen and its multisample are selected.
TEST_F(MainWindowSampleListTests, AViewToldOfASampleInUseCanSelectAZoneThatPlaysIt)
{
    SelectASampleTwoMultisamplesPlay();
    // Once something answers this request the refusal goes there, and the command no longer ends
    // in an error as it does in the test before.
    ScriptedRequest<ShowSampleInUseRequestConfirmation> request(viewModel.GetShowSampleInUseRequest());
    request.Then(
        [](ShowSampleInUseRequestConfirmation& context)
        {
            context.SetConfirmed(true);
            // The choice is a position in the list of uses, counted from 0, so 1 means the zone of
            // Pad.
            context.SetSelectedUse(1);
        });
    // Cleared so that the check at the end can show that being refused and selecting a zone is no
    // edit.
    viewModel.SetIsModified(false);
    Execute(viewModel.GetRemoveSampleCommand());

    ASSERT_EQ(request.GetAsked().size(), 1u);
    const ShowSampleInUseRequestConfirmation& asked = request.GetAsked().front();
    EXPECT_EQ(asked.GetRefusal().GetMessage(),
              L"sample 2 (S2): played by multisample 0 (Lead) zone 1, multisample 1 (Pad) zone 1: "
              L"This sample is assigned to some multisamples.");
    ASSERT_EQ(asked.GetUses().size(), 2u);
    EXPECT_EQ(asked.GetUses()[1].description, L"multisample 1 (Pad) zone 1");
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 5);
    // Three selections have to agree: the multisample, the index within it and the index that the
    // main view model reports.
    EXPECT_EQ(viewModel.GetSelectedMultisample(), Multisample(1));
    EXPECT_EQ(Multisample(1)->GetSelectedIndex(), Multisample(1)->GetIndices()[1]);
    EXPECT_EQ(viewModel.GetSelectedIndex(), Multisample(1)->GetIndices()[1]);
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(2));
    EXPECT_FALSE(viewModel.IsModified());
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleListTests, RemovingCompactsTheDataAndSelectsTheRowThatTookItsPlace)
{
    // A sample in use cannot be removed, so the first two indices go: {1, 2, 3, 4} becomes {2, 3,
    // 4} and then {3, 4}. That frees samples 1 and 2. Position 0 is right both times because the
    // rest move up.
    for (int k = 0; k < 2; ++k)
    {
        Multisample(0)->SetSelectedIndex(Multisample(0)->GetIndices()[0]);
        Execute(Multisample(0)->GetRemoveIndexCommand());
    }
    ASSERT_EQ(IndexSampleIds(), (std::vector<int>{3, 4}));

    const std::uint32_t sizeBefore = viewModel.GetActualSampleDataSize();
    // The end address belongs to the sample, hence the 1 added.
    const std::uint32_t removedLength = Sample(1)->GetEndAddress() - Sample(1)->GetStartAddress() + 1;
    // The numbers and the row are taken before the command runs, because Sample(1) and Sample(2)
    // mean other rows afterwards.
    const std::uint32_t nextStart = Sample(2)->GetStartAddress();
    const auto removed = Sample(1);
    viewModel.SetSelectedSample(removed);
    WatchRows();
    Execute(viewModel.GetRemoveSampleCommand());

    EXPECT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"S0", L"S2", L"S3", L"S4"}));
    EXPECT_EQ(removed->GetNumber(), -1) << "a row that left the list has no number";
    // The remaining indices played samples 3 and 4, which are now 2 and 3.
    EXPECT_EQ(IndexSampleIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), sizeBefore - removedLength);
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(1));
    // S2 lay behind the removed data and moves down by exactly its length.
    EXPECT_EQ(Sample(1)->GetStartAddress(), nextStart - removedLength);
    EXPECT_EQ(Sample(1)->GetActualStartAddress(), Sample(1)->GetStartAddress());
    EXPECT_EQ(Sample(1)->GetActualEndAddress(), Sample(1)->GetEndAddress());
    EXPECT_NE(viewModel.GetSampleData(static_cast<int>(Sample(1)->GetStartAddress()) + 20), 0.0)
        << "the new selection's data is decoded at its new place";

    // Checked on S4, the last row: the data of the rows behind the gap moves as well, so the view
    // has to read all their addresses again, not only those of the new selection.
    const auto seen = shell.TakeAnnouncements();
    for (const wchar_t* name : {L"StartAddress", L"EndAddress", L"LoopAddress", L"Offset1Address",
                                L"Offset8Address", L"BufferAddress"})
    {
        EXPECT_NE(std::find(seen.begin(), seen.end(), Announcement{L"S4", name}), seen.end()) << name;
    }
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleListTests, RemovingTheLastRowSelectsTheNewLastAndTheOnlyRowLeavesNone)
{
    // The only multisample goes first, because its indices would keep samples 1 to 4 from being
    // removed.
    viewModel.SetSelectedMultisample(Multisample(0));
    Execute(viewModel.GetRemoveMultisampleCommand());
    viewModel.SetSelectedSample(Sample(4));
    Execute(viewModel.GetRemoveSampleCommand());
    EXPECT_EQ(viewModel.GetSelectedSample(), Sample(3));
    // Nothing is selected by hand in this loop. Each removal leaves the next last row selected,
    // from 3 down to 0, and the final one leaves none.
    for (int k = 0; k < 4; ++k)
    {
        Execute(viewModel.GetRemoveSampleCommand());
    }
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 0);
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), 0u);
    ExpectRowsMatchRecords();
}

TEST_F(MainWindowSampleListTests, ARenamedSampleRenamesItsEntryAndTellsTheIndicesThatPlayIt)
{
    WatchRows();
    Sample(3)->SetName(L"  Kick  ");
    // Entry 4 is sample 3, as entry 0 stands for no sample; the blanks around the name are left
    // out.
    EXPECT_EQ(SampleNames()[4], L"Kick");
    const auto seen = Only(shell.TakeAnnouncements(), {L"SampleId", L"SampleName"});
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(seen.empty());
    for (const Announcement& announcement : seen)
    {
        // Index 2 is the only one that plays sample 3, so the others have nothing to announce.
        EXPECT_EQ(announcement.sender, L"I2") << announcement;
    }
    EXPECT_EQ(Multisample(0)->GetIndices()[2]->GetSampleName(), L"Kick");
}

TEST_F(MainWindowSampleListTests, ExportProposesTheTrimmedNameAndWritesTheChosenFile)
{
    viewModel.SetSelectedSample(Sample(1));
    viewModel.SetIsModified(false);
    // A folder of its own, so that its entries show what the exports wrote and nothing else.
    std::filesystem::create_directory(folder.Path("exports"));
    const std::wstring fileName = folder.WidePath("exports/export.wav");
    shell.ChooseFileToSave(fileName);
    Execute(viewModel.GetExportSampleCommand());

    const auto& asked = shell.saveFileDialogs.GetAsked().at(0);
    EXPECT_EQ(asked.GetFileName(), L"S1");
    EXPECT_EQ(asked.GetDefaultExt(), L"wav");
    EXPECT_EQ(asked.GetFilter(), L"WAVE files (*.wav)|*.wav|All files (*.*)|*.*");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("exports/export.wav")));
    // Sample 1 came from the 48,000 Hz file, and its rate is read back from the exported file.
    EXPECT_EQ(viewModel.GetMainDataModel().GetSamplingRate(fileName), 48000);
    // Writing a sample out does not change the document.
    EXPECT_FALSE(viewModel.IsModified());

    TestShell::Decline(shell.saveFileDialogs);
    Execute(viewModel.GetExportSampleCommand());
    // Declining the dialog adds no second file.
    EXPECT_EQ(folder.Entries("exports"), std::vector<std::string>{"export.wav"});

    // A file that cannot be written is named before the library's description.
    const std::wstring nowhere = folder.WidePath("missing/export.wav");
    // The folder "missing" is not created, so opening the file for writing fails.
    shell.ChooseFileToSave(nowhere);
    const ShellError error = CatchShellError([this] { Execute(viewModel.GetExportSampleCommand()); });
    // The 2 counts the colon and the blank after the path; the next check asks for some text
    // behind them.
    EXPECT_EQ(error.message.substr(0, nowhere.size() + 2), nowhere + L": ");
    EXPECT_GT(error.message.size(), nowhere.size() + 2);
    EXPECT_NE(error.resultCode, 0);
}

TEST_F(MainWindowSampleListTests, TheImpulseResponseWindowShowsTheSelectedSamplesFilterReadOnly)
{
    Sample(2)->SetFilterCoefficient1(0.75);
    Sample(2)->SetFilterCoefficient2(-0.5);
    // The window gets its sampling rate from the sample's pitch and not from the file it came
    // from, so an unusual pitch is set and converted for the comparison.
    Sample(2)->SetPitch(-188);
    viewModel.SetSelectedSample(Sample(2));
    shell.emphasisFilterWindows.Then(AcceptFilter);
    Execute(viewModel.GetShowEmphasisFilterImpulseResponseCommand());

    // The imports in SetUp opened filter windows too, so the one meant here is the last.
    const auto& window = *shell.emphasisFilterWindows.GetAsked().back().GetViewModel();
    // The window only shows the filter here; during an import the same window can be edited.
    EXPECT_TRUE(window.IsReadOnly());
    EXPECT_EQ(window.GetCoefficient1(), 0.75);
    EXPECT_EQ(window.GetCoefficient2(), -0.5);
    EXPECT_DOUBLE_EQ(window.GetSamplingRate(), SampleImage::ConvertPitchToSamplingRate(-188));
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
