#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// New, Open and disposal empty both lists one row at a time, each row detached and disposed by the change
// handling. The rows go from the back and the multisample rows first, so that no remaining row is renumbered
// and no zone announces a moved SampleId: emptying the lists stays linear in the rows.
struct EmptyingCase
{
    const char* name;
    // Empties the lists of the view model; the folder holds a second pair to open.
    void (*empty)(MainWindowViewModel& viewModel, TestShell& shell, const std::wstring& otherPair);
};

class MainWindowEmptyingTests : public MainWindowTest, public ::testing::WithParamInterface<EmptyingCase>
{
protected:
    ~MainWindowEmptyingTests() override
    {
        for (const auto& unsubscribe : unsubscribers)
        {
            unsubscribe();
        }
    }

    std::wstring MakePair(const std::string& name)
    {
        std::filesystem::create_directory(folder.Path(name));
        WriteImage(folder.WidePath(name), {100, 100, 100}, {{0, 1, 2}, {2}});
        return folder.WidePath(name);
    }

    // The removals a shell sees, as "list:position of the removed row:rows left".
    template <class Collection> void RecordRemovals(Collection& rows, const std::string& label)
    {
        const auto token = rows.CollectionChanged().Subscribe(
            [this, label](Collection& list, const auto& e)
            {
                if (e.GetAction() == Tarvenel::Collections::NotifyCollectionChangedAction::Remove)
                {
                    removals.push_back(label + ":" + std::to_string(e.GetOldStartingIndex()) + ":" +
                                       std::to_string(list.GetCount()));
                }
            });
        unsubscribers.push_back([&rows, token] { rows.CollectionChanged().Unsubscribe(token); });
    }

    std::vector<std::string> removals;
    std::vector<std::function<void()>> unsubscribers;
};

TEST_P(MainWindowEmptyingTests, RowsLeaveInOneRemovalWithoutRenumberingTheRest)
{
    viewModel.SetIsModified(false);
    shell.ChooseFolder(MakePair("pair"));
    Execute(viewModel.GetOpenCommand());
    for (int k = 0; k < viewModel.GetSamples().GetCount(); ++k)
    {
        shell.Watch(Sample(k), L"sample " + std::to_wstring(k));
    }
    for (int m = 0; m < viewModel.GetMultisamples().GetCount(); ++m)
    {
        shell.Watch(Multisample(m), L"multisample " + std::to_wstring(m));
        for (const auto& index : Multisample(m)->GetIndices())
        {
            shell.Watch(index, L"index");
        }
        RecordRemovals(Multisample(m)->GetIndices(), "indices " + std::to_string(m));
    }
    RecordRemovals(viewModel.GetMultisamples(), "multisamples");
    RecordRemovals(viewModel.GetSamples(), "samples");

    GetParam().empty(viewModel, shell, MakePair("other"));
    EXPECT_EQ(Only(shell.TakeAnnouncements(), {L"Number", L"StartIndex", L"SampleId"}),
              std::vector<Announcement>{});
    // Each list leaves in one removal. The main window's handling disposes the removed multisample rows, and
    // so empties their zones, before a shell's handler hears of the removal.
    EXPECT_EQ(removals, (std::vector<std::string>{"indices 0:0:0", "indices 1:0:0", "multisamples:0:0",
                                                  "samples:0:0"}));
}

const EmptyingCase EmptyingCases[] = {
    {"New", [](MainWindowViewModel& viewModel, TestShell&, const std::wstring&)
     { viewModel.GetNewCommand().Execute(std::any()); }},
    {"Open",
     [](MainWindowViewModel& viewModel, TestShell& shell, const std::wstring& otherPair)
     {
         shell.ChooseFolder(otherPair);
         viewModel.GetOpenCommand().Execute(std::any());
     }},
    {"Dispose", [](MainWindowViewModel& viewModel, TestShell&, const std::wstring&) { viewModel.Dispose(); }},
};

INSTANTIATE_TEST_SUITE_P(Lists, MainWindowEmptyingTests, ::testing::ValuesIn(EmptyingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
