/*
 * Runs one long round trip through the main window's view model: WAVE files are appended, edited,
 * reordered, saved to a folder, cleared with New and opened again. Answers to the windows and
 * folder prompts are queued on the shell before the command that asks for them, so the order of
 * those lines matters. Values taken before the save are compared afterwards, with addresses
 * measured from a sample's start, because the reordering may move the data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

// The unknown fields are a process-wide switch; put back for the tests that follow.
class ValidationRestorer
{
public:
    ~ValidationRestorer() { SampleImage::SetValidationCheckEnabled(true); }
};

using MainWindowScenarioTests = MainWindowTest;

// A user builds an image from WAVE files through the main window alone, saves it, starts anew, opens it
// again and finds every edit.
TEST_F(MainWindowScenarioTests, AnImageBuiltEditedAndSavedThroughTheViewModelsOpensWithEveryEdit)
{
    // Being a local object, it also puts the switch back when a failed ASSERT_ macro returns from
    // the test early.
    ValidationRestorer restorer;
    shell.ChooseFilesToOpen({MonoFile, StereoFile});
    // One window opens per file, not per channel. The first answer gives the mono file 0.5, and
    // the second gives both channels of the stereo file 0.0.
    shell.emphasisFilterWindows.Then(
        [](ShowEmphasisFilterWindowRequestConfirmation& context)
        {
            context.GetViewModel()->SetCoefficient1(0.5);
            context.SetConfirmed(true);
        });
    shell.emphasisFilterWindows.Then(
        [](ShowEmphasisFilterWindowRequestConfirmation& context)
        {
            context.GetViewModel()->SetCoefficient1(0.0);
            context.SetConfirmed(true);
        });
    Execute(viewModel.GetAppendSampleCommand());
    ASSERT_EQ(viewModel.GetSamples().GetCount(), 3);

    Sample(0)->SetName(L"Kick");
    Sample(1)->SetName(L"Pad L");
    Sample(2)->SetName(L"Pad R");
    const std::uint32_t kickStart = Sample(0)->GetStartAddress();
    Sample(0)->SetLoopAddress(kickStart + 100);
    Sample(0)->SetOneShot(true);
    Sample(0)->SetLoopTune(12);
    Sample(0)->SetPitch(-100);
    Sample(2)->SetEndAddress(Sample(2)->GetEndAddress() - 50);
    // Mode 1 reads the stored data at any address, so no sample has to be selected here.
    viewModel.SetSampleDataMode(1);
    std::vector<double> kickData;
    for (std::uint32_t k = 0; k < 200; ++k)
    {
        kickData.push_back(viewModel.GetSampleData(static_cast<int>(kickStart + k)));
    }

    AppendMultisamples(2);
    Multisample(0)->SetName(L"Pad");
    Multisample(1)->SetName(L"Drums");
    Multisample(1)->SetOffsetCount(4);
    // The numbers are sample rows at this moment: 1 and 2 are Pad L and Pad R, 0 is Kick.
    AppendIndices(*Multisample(0), {1, 2});
    Multisample(0)->GetIndices()[0]->SetTopKey(60);
    Multisample(0)->GetIndices()[1]->SetTopKey(72);
    AppendIndices(*Multisample(1), {0});
    Multisample(1)->GetIndices()[0]->SetTopKey(127);
    Multisample(1)->GetIndices()[0]->SetLevel(-10);
    viewModel.SetAreUnknownFieldsEnabled(true);
    viewModel.GetMetaImageHeader().SetUnknown1(7);

    viewModel.SetSelectedSample(Sample(0));
    // Moves Kick from row 0 to row 1 after the multisamples refer to it, so the name checks at the
    // end also prove that the references follow the sample and not its row.
    Execute(viewModel.GetDownSampleCommand());
    ASSERT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"Pad L", L"Kick", L"Pad R"}));

    std::filesystem::create_directory(folder.Path("scenario"));
    const std::wstring pair = folder.WidePath("scenario");
    shell.ChooseFolder(pair);
    Execute(viewModel.GetSaveCommand());
    ASSERT_FALSE(viewModel.IsModified());
    const std::uint32_t savedDataSize = viewModel.GetActualSampleDataSize();

    Execute(viewModel.GetNewCommand());
    ASSERT_EQ(viewModel.GetSamples().GetCount(), 0);
    shell.ChooseFolder(pair);
    Execute(viewModel.GetOpenCommand());

    EXPECT_EQ(viewModel.GetCurrentPath(), pair);
    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), savedDataSize);
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetUnknown1(), 7u);
    // The record list starts with the "No Sample" entry, which has no row, so row 0 is record 1.
    EXPECT_EQ(SampleNames(), (std::vector<std::wstring>{L"No Sample", L"Pad L", L"Kick", L"Pad R"}));
    EXPECT_EQ(MultisampleRowNames(), (std::vector<std::wstring>{L"Pad", L"Drums"}));
    ExpectRowsMatchRecords();

    const auto& kick = *Sample(1);
    EXPECT_EQ(kick.GetLoopAddress() - kick.GetStartAddress(), 100u);
    EXPECT_TRUE(kick.GetOneShot());
    EXPECT_EQ(kick.GetLoopTune(), 12);
    EXPECT_EQ(kick.GetPitch(), -100);
    EXPECT_EQ(kick.GetFilterCoefficient1(), 0.5);
    EXPECT_EQ(Sample(0)->GetFilterCoefficient1(), 0.0);
    // Both channels had the same length before the right one lost 50 at its end. If the left spans
    // 1000 values, the right must span 950.
    EXPECT_EQ(Sample(2)->GetEndAddress() - Sample(2)->GetStartAddress() + 1,
              Sample(0)->GetEndAddress() - Sample(0)->GetStartAddress() + 1 - 50);
    viewModel.SetSampleDataMode(1);
    for (std::uint32_t k = 0; k < kickData.size(); ++k)
    {
        // An ASSERT ends the loop at the first wrong value, and k tells how far into the sample it
        // lies.
        ASSERT_EQ(viewModel.GetSampleData(static_cast<int>(kick.GetStartAddress() + k)), kickData[k]) << k;
    }

    const auto& pad = Multisample(0)->GetIndices();
    ASSERT_EQ(pad.GetCount(), 2);
    EXPECT_EQ(pad[0]->GetSampleName(), L"Pad L");
    EXPECT_EQ(pad[1]->GetSampleName(), L"Pad R");
    EXPECT_EQ(pad[0]->GetTopKey(), 60);
    EXPECT_EQ(pad[1]->GetTopKey(), 72);
    const auto& drums = Multisample(1)->GetIndices();
    ASSERT_EQ(drums.GetCount(), 1);
    EXPECT_EQ(drums[0]->GetSampleName(), L"Kick");
    EXPECT_EQ(drums[0]->GetTopKey(), 127);
    EXPECT_EQ(drums[0]->GetLevel(), -10);
    EXPECT_EQ(Multisample(1)->GetOffsetCount(), 4);
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
