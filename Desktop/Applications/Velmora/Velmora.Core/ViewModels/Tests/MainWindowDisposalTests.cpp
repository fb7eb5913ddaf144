#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using MainWindowDisposalTests = MainWindowTest;

// The render thread reads the decoded data and the playback state for as long as the device runs, so the
// data model must stop it before any of that goes. Run under the address and thread sanitizers, this test
// catches a render step that touches freed data.
TEST_F(MainWindowDisposalTests, DisposingWhileASamplePlaysStopsTheRenderThreadBeforeTheDataGoes)
{
    AppendWaveFiles({MonoFile, StereoFile});
    viewModel.SetSelectedSample(Sample(0));
    viewModel.SetIsSamplePlaybackEnabled(true);
    ASSERT_TRUE(viewModel.IsSamplePlaybackEnabled());
    auto& play = Sample(0)->GetStartSamplePlaybackFromStartAddressCommand();
    ASSERT_TRUE(play.CanExecute(std::any()));
    Execute(play);
    // Several device periods, so that the render thread is in the middle of the looping sample.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    viewModel.Dispose();
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 0);
    EXPECT_EQ(viewModel.GetMultisamples().GetCount(), 0);
    viewModel.Dispose();
}

TEST_F(MainWindowDisposalTests, DisposalDetachesEveryRowAndIsDoneOnce)
{
    AppendWaveFiles({MonoFile, OtherMonoFile});
    AppendMultisamples(2);
    AppendIndices(*Multisample(0), {0, 1});
    viewModel.SetSelectedSample(Sample(1));
    viewModel.SetSelectedMultisample(Multisample(0));
    Multisample(0)->SetSelectedIndex(Multisample(0)->GetIndices()[0]);
    const auto sample = Sample(1);
    const auto multisample = Multisample(0);
    shell.Watch(viewModel, L"main");
    shell.Watch(sample, L"sample");

    viewModel.Dispose();
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedIndex(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), nullptr);
    EXPECT_EQ(multisample->GetIndices().GetCount(), 0) << "the multisample row was disposed";
    shell.TakeAnnouncements();
    // A detached row no longer reaches the main window.
    sample->RaisePropertyChanged(L"Name");
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"sample", L"Name"}}));
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
