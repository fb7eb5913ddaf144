/*
 * Checks how the import window's lists of samples and multisamples depend on each other, and how a
 * choice made there reaches the main window. Selecting a multisample selects the samples its zones
 * play and makes them dependent, which keeps them from being cleared until no selected multisample
 * uses them. The main fixture saves a small image to the test folder and loads the window from it,
 * so its tests start from records read from files. The last tests cover an empty image, a folder
 * without one and a damaged pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orbilex/Core/ResultCodes.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

// Six samples; "Lead" plays samples 2 and 5, "Pad" plays 2 and 3, "Silent" plays nothing and "Twice" plays
// sample 4 from two indices.
class ImportWindowViewModelTests : public RowTest
{
protected:
    void SetUp() override
    {
        RowImage image;
        for (int s = 0; s < 6; ++s)
        {
            // The trailing spaces here, and those around some multisample names, let a test see
            // that the rows trim them.
            image.AddSample({0.5f}, L"Sample " + std::to_wstring(s) + L"  ");
        }
        image.AddMultisample(L"Lead  ", {2, 5});
        image.AddMultisample(L" Pad", {2, 3});
        image.AddMultisample(L"Silent", {-1});
        image.AddMultisample(L"Twice", {4, 4});
        image.Get().Save(folder.WidePath());
        window = std::make_shared<ImportWindowViewModel>(folder.WidePath());
        shell.WatchCommand(window->GetCheckAllMultisamplesCommand(), L"CheckAllMultisamples", window);
        shell.WatchCommand(window->GetUncheckAllMultisamplesCommand(), L"UncheckAllMultisamples", window);
        shell.WatchCommand(window->GetCheckAllSamplesCommand(), L"CheckAllSamples", window);
        shell.WatchCommand(window->GetUncheckAllSamplesCommand(), L"UncheckAllSamples", window);
    }

    ImportMultisampleViewModel& MultisampleRow(int k) { return *window->GetMultisamples()[k]; }
    ImportSampleViewModel& SampleRow(int k) { return *window->GetSamples()[k]; }

    std::vector<bool> SelectedSamples()
    {
        std::vector<bool> selected;
        for (const auto& row : window->GetSamples())
        {
            selected.push_back(row->IsSelected());
        }
        return selected;
    }
    std::vector<bool> IndependentSamples()
    {
        std::vector<bool> independent;
        for (const auto& row : window->GetSamples())
        {
            independent.push_back(row->IsIndependent());
        }
        return independent;
    }
    // The order is check and uncheck all multisamples, then check and uncheck all samples; {true,
    // false, true, false} thus means that everything can be checked and nothing unchecked.
    std::vector<bool> CommandStates()
    {
        return {window->GetCheckAllMultisamplesCommand().CanExecute({}),
                window->GetUncheckAllMultisamplesCommand().CanExecute({}),
                window->GetCheckAllSamplesCommand().CanExecute({}),
                window->GetUncheckAllSamplesCommand().CanExecute({})};
    }

    std::shared_ptr<ImportWindowViewModel> window;
};

TEST_F(ImportWindowViewModelTests, RowsShowTheRecordsTrimmedWithNothingSelected)
{
    ASSERT_EQ(window->GetSamples().GetCount(), 6);
    ASSERT_EQ(window->GetMultisamples().GetCount(), 4);
    EXPECT_EQ(SampleRow(3).GetName(), L"Sample 3");
    EXPECT_EQ(MultisampleRow(0).GetName(), L"Lead");
    EXPECT_EQ(MultisampleRow(1).GetName(), L"Pad");
    EXPECT_EQ(SelectedSamples(), std::vector<bool>(6, false));
    EXPECT_EQ(IndependentSamples(), std::vector<bool>(6, true));
    EXPECT_FALSE(MultisampleRow(0).IsSelected());
    EXPECT_EQ(CommandStates(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(window->GetSampleImage().GetSamples().size(), 6u);
}

TEST_F(ImportWindowViewModelTests, SelectingAMultisampleSelectsItsSamplesAndMakesThemDependent)
{
    shell.Watch(window->GetMultisamples()[0], L"Lead");
    shell.Watch(window->GetSamples()[2], L"S2");
    shell.Watch(window->GetSamples()[5], L"S5");
    MultisampleRow(0).SetIsSelected(true);

    // The shell listens last: the window's counter and the dependent rows, in index order, hear Lead first.
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"S2", L"IsSelected"},
                                                                    {L"S2", L"IsIndependent"},
                                                                    {L"S5", L"IsSelected"},
                                                                    {L"S5", L"IsIndependent"},
                                                                    {L"Lead", L"IsSelected"}}));
    // The first two come from Lead's own selection. Samples 2 and 5 then add three each: being
    // selected touches both sample commands, while losing independence touches only
    // UncheckAllSamples, which needs a selected row that may be cleared. That makes 2 + 2 * 3 = 8.
    EXPECT_EQ(shell.TakeCanExecuteChanges(),
              (std::vector<std::wstring>{L"CheckAllMultisamples", L"UncheckAllMultisamples",
                                         L"CheckAllSamples", L"UncheckAllSamples", L"UncheckAllSamples",
                                         L"CheckAllSamples", L"UncheckAllSamples", L"UncheckAllSamples"}));
    EXPECT_EQ(SelectedSamples(), (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(IndependentSamples(), (std::vector<bool>{true, true, false, true, true, false}));

    // A dependent row cannot be cleared, and with every selected row dependent nothing can be unchecked.
    SampleRow(2).SetIsSelected(false);
    EXPECT_TRUE(SampleRow(2).IsSelected());
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    // CheckAllSamples stays available because samples 0, 1, 3 and 4 are still unselected.
    EXPECT_EQ(CommandStates(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ImportWindowViewModelTests, DeselectingAMultisampleFreesItsSamplesButLeavesThemSelected)
{
    MultisampleRow(0).SetIsSelected(true);
    MultisampleRow(0).SetIsSelected(false);
    EXPECT_EQ(SelectedSamples(), (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(IndependentSamples(), std::vector<bool>(6, true));
    // Deselecting Lead only lifts the lock: samples 2 and 5 are now selected and independent, so
    // UncheckAllSamples becomes available.
    EXPECT_EQ(CommandStates(), (std::vector<bool>{true, false, true, true}));

    SampleRow(2).SetIsSelected(false);
    EXPECT_FALSE(SampleRow(2).IsSelected());
}

TEST_F(ImportWindowViewModelTests, ASampleStaysDependentWhileAnySelectedMultisampleUsesIt)
{
    MultisampleRow(0).SetIsSelected(true);
    MultisampleRow(1).SetIsSelected(true);
    MultisampleRow(0).SetIsSelected(false);
    // Pad still holds samples 2 and 3, while 5, which only Lead used, is free again.
    EXPECT_EQ(IndependentSamples(), (std::vector<bool>{true, true, false, false, true, true}));
    MultisampleRow(1).SetIsSelected(false);
    EXPECT_EQ(IndependentSamples(), std::vector<bool>(6, true));
}

TEST_F(ImportWindowViewModelTests, AZoneWithoutASampleTakesNoneAlongAndOneSamplePlayedTwiceCountsOnce)
{
    MultisampleRow(2).SetIsSelected(true);
    // Silent's one zone has the sample id -1, which must be skipped and not used as a list
    // position.
    EXPECT_EQ(SelectedSamples(), std::vector<bool>(6, false));

    MultisampleRow(3).SetIsSelected(true);
    EXPECT_EQ(SelectedSamples(), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_FALSE(SampleRow(4).IsIndependent());
    // Both zones of Twice play sample 4. Counting it once per zone when selecting but once per
    // multisample when deselecting would leave it dependent after this.
    MultisampleRow(3).SetIsSelected(false);
    EXPECT_TRUE(SampleRow(4).IsIndependent());
}

TEST_F(ImportWindowViewModelTests, CheckAndUncheckAllWorkOnWholeListsAndSpareDependentRows)
{
    Execute(window->GetCheckAllMultisamplesCommand());
    EXPECT_EQ(CommandStates(), (std::vector<bool>{false, true, true, false}));
    // Lead, Pad and Twice together cover samples 2 to 5, so 0 and 1 remain to be checked; as the
    // selected rows are all dependent, none can be unchecked yet.
    EXPECT_EQ(SelectedSamples(), (std::vector<bool>{false, false, true, true, true, true}));

    Execute(window->GetCheckAllSamplesCommand());
    EXPECT_EQ(SelectedSamples(), std::vector<bool>(6, true));
    // Samples 0 and 1 are now selected and independent, which is what makes UncheckAllSamples
    // available.
    EXPECT_EQ(CommandStates(), (std::vector<bool>{false, true, false, true}));

    Execute(window->GetUncheckAllSamplesCommand());
    EXPECT_EQ(SelectedSamples(), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(CommandStates(), (std::vector<bool>{false, true, true, false}));

    Execute(window->GetUncheckAllMultisamplesCommand());
    // Unchecking the multisamples frees samples 2 to 5 but leaves them selected, so it takes
    // another UncheckAllSamples to clear the list.
    EXPECT_EQ(CommandStates(), (std::vector<bool>{true, false, true, true}));
    Execute(window->GetUncheckAllSamplesCommand());
    EXPECT_EQ(SelectedSamples(), std::vector<bool>(6, false));
    EXPECT_EQ(CommandStates(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(ImportWindowViewModelTests, DisposalEmptiesTheListsAndStopsTheDependence)
{
    // The two rows are held here because disposal empties the lists, after which the window no
    // longer leads to them.
    const auto lead = window->GetMultisamples()[0];
    const auto sample = window->GetSamples()[2];
    shell.Watch(sample, L"S2");
    window->Dispose();
    EXPECT_EQ(window->GetMultisamples().GetCount(), 0);
    EXPECT_EQ(window->GetSamples().GetCount(), 0);
    // Selecting the old row must no longer reach its sample.
    lead->SetIsSelected(true);
    EXPECT_FALSE(sample->IsSelected());
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    window->Dispose();
}

TEST_F(ImportWindowViewModelTests, TheMainWindowImportsASelectedMultisampleWithTheSamplesItNeeds)
{
    shell.ChooseFolder(folder.WidePath());
    // The answer is registered before the command runs, as the request is raised and answered
    // while Execute is under way. It acts as the user on the view model that the request carries,
    // not on the fixture's own window.
    shell.importWindows.Then(
        [](ShowImportWindowRequestConfirmation& context)
        {
            context.GetViewModel()->GetMultisamples()[0]->SetIsSelected(true);
            context.SetConfirmed(true);
        });
    Execute(viewModel.GetImportCommand());

    EXPECT_EQ(SampleRowNames(), (std::vector<std::wstring>{L"Sample 2", L"Sample 5"}));
    ASSERT_EQ(MultisampleRowNames(), (std::vector<std::wstring>{L"Lead"}));
    const auto& indices = Multisample(0)->GetIndices();
    ASSERT_EQ(indices.GetCount(), 2);
    // The samples stood at 2 and 5 in the imported image and stand at 0 and 1 here, so the zones
    // must refer to the new places to show the right names.
    EXPECT_EQ(indices[0]->GetSampleName(), L"Sample 2");
    EXPECT_EQ(indices[1]->GetSampleName(), L"Sample 5");
    ExpectRowsMatchRecords();
}

TEST_F(RowTest, AnImportWindowOverAnEmptyImageOffersNothingToCheck)
{
    RowImage().Get().Save(folder.WidePath());
    ImportWindowViewModel window(folder.WidePath());
    // Without rows there is nothing left unselected, so neither list can be checked.
    EXPECT_FALSE(window.GetCheckAllMultisamplesCommand().CanExecute({}));
    EXPECT_FALSE(window.GetCheckAllSamplesCommand().CanExecute({}));
}

TEST_F(RowTest, AFolderWithoutAnImageIsRefusedByTheLoad)
{
    try
    {
        ImportWindowViewModel window(folder.WidePath());
        FAIL() << "an empty folder was loaded";
    }
    catch (const Orbilex::Core::ComException& e)
    {
        // The load's own error comes through as a ComException with its code, unlike the E_FAIL
        // refusal of a damaged pair below.
        EXPECT_EQ(e.GetResultCode(), static_cast<Orbilex::Core::HRESULT>(0x80070002));
    }
}

TEST_F(RowTest, ADamagedPairIsRefusedWithTheFirstBrokenRule)
{
    RowImage image;
    image.AddSample({0.5f}, L"Only");
    image.AddMultisample(L"Broken", {0});
    // A run that reaches past the index list.
    image.Get().GetMultisamples()[0] = std::make_shared<SampleImage::Multisample>(0, 5, 0, L"Broken");
    image.Get().Save(folder.WidePath());
    try
    {
        ImportWindowViewModel window(folder.WidePath());
        FAIL() << "a damaged pair was offered";
    }
    catch (const Tarvenel::ComponentModel::PresentationComException& e)
    {
        EXPECT_EQ(e.GetResultCode(), Orbilex::Core::E_FAIL);
        EXPECT_EQ(e.GetMessage(),
                  L"The image in this folder cannot be imported. " + image.Get().CheckConsistency());
        // The expected text is taken from the image still in memory, so this guards against an
        // empty rule, with which the comparison above could pass on the prefix alone.
        EXPECT_FALSE(image.Get().CheckConsistency().empty());
    }
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
