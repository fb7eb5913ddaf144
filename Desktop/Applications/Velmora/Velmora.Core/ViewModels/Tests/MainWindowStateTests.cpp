/*
 * Checks the main window's own state rather than its editing: the values a new window starts with,
 * the settings and tapping flags, the audio device choice, message boxes and the sample data it
 * shows. Most tests follow one pattern: the shell watches the view model, setters are called, and
 * the recorded announcements are compared with the expected list. Setting a value that is already
 * in place must announce nothing. Some settings reach beyond the view model, so the validation
 * switch is put back and playback is turned off again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orbilex/Core/OutOfRangeException.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using MainWindowStateTests = MainWindowTest;

// Other tests lean on these starting values, such as automatic normalization being on and unknown
// fields being off. The record list is not empty even here: it holds the "No Sample" entry, while
// the list of sample rows has no row for it.
TEST_F(MainWindowStateTests, ANewWindowShowsAnEmptyDocument)
{
    EXPECT_EQ(SampleNames(), std::vector<std::wstring>{L"No Sample"});
    EXPECT_EQ(viewModel.GetMultisamples().GetCount(), 0);
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 0);
    EXPECT_EQ(viewModel.GetCurrentPath(), L"");
    EXPECT_FALSE(viewModel.IsModified());
    EXPECT_EQ(viewModel.GetActualSampleDataSize(), 0u);
    EXPECT_EQ(MainWindowViewModel::GetAddressLimit(), 16777211u);
    EXPECT_EQ(viewModel.GetSampleDataMode(), 0);
    EXPECT_EQ(viewModel.GetSelectedMultisample(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedIndex(), nullptr);
    EXPECT_EQ(viewModel.GetSelectedSample(), nullptr);
    EXPECT_TRUE(viewModel.IsAutoNormalizationEnabled());
    EXPECT_FALSE(viewModel.AreUnknownFieldsEnabled());
    EXPECT_FALSE(viewModel.IsSamplePlaybackEnabled());
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetMakerId(), L"KORG");
    EXPECT_EQ(viewModel.GetMetaImageHeader().GetFormatId(), L"0001");
}

// A reset carries no rows to detach and dispose, so the lists refuse it (the lists are empty here: a reset of
// rows would already have destroyed them undisposed).
TEST_F(MainWindowStateTests, AResetOfTheRowListsIsRefused)
{
    EXPECT_THROW(viewModel.GetMultisamples().Clear(), Orbilex::Core::ComException);
    EXPECT_THROW(viewModel.GetSamples().Clear(), Orbilex::Core::ComException);
}

TEST_F(MainWindowStateTests, DeviceNamesListTheDataModelsDevicesInOrder)
{
    DataModels::MainDataModel& model = viewModel.GetMainDataModel();
    // Without this check the loop could pass by comparing nothing. The equal count on the next
    // line then keeps the index within the name list.
    ASSERT_GT(model.GetAudioOutputDeviceCount(), 0);
    ASSERT_EQ(viewModel.GetAudioOutputDeviceNames().GetCount(), model.GetAudioOutputDeviceCount());
    for (int id = 0; id < model.GetAudioOutputDeviceCount(); ++id)
    {
        // A device's id is its position in the list, so the selected id can serve directly as an
        // index into the names.
        EXPECT_EQ(viewModel.GetAudioOutputDeviceNames()[id], model.GetAudioOutputDeviceName(id));
    }
}

// Holds pointers to a getter and its setter, so that one loop can test all the flags. The name
// must be the exact property name the view model announces.
struct FlagProperty
{
    const wchar_t* name;
    bool (MainWindowViewModel::*get)() const;
    void (MainWindowViewModel::*set)(bool);
};

// For each of the 13 flags, the first set to true gives one announcement under the flag's own name
// and the second gives none. A new tapping flag is covered once it has an entry in the table.
TEST_F(MainWindowStateTests, TappingFlagsAnnounceUnderTheirOwnNameOnlyWhenTheyChange)
{
    const FlagProperty flags[] = {
        {L"IsStartAddressTappingEnabled", &MainWindowViewModel::IsStartAddressTappingEnabled,
         &MainWindowViewModel::SetIsStartAddressTappingEnabled},
        {L"IsEndAddressTappingEnabled", &MainWindowViewModel::IsEndAddressTappingEnabled,
         &MainWindowViewModel::SetIsEndAddressTappingEnabled},
        {L"IsLoopAddressTappingEnabled", &MainWindowViewModel::IsLoopAddressTappingEnabled,
         &MainWindowViewModel::SetIsLoopAddressTappingEnabled},
        {L"IsOffset1AddressTappingEnabled", &MainWindowViewModel::IsOffset1AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset1AddressTappingEnabled},
        {L"IsOffset2AddressTappingEnabled", &MainWindowViewModel::IsOffset2AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset2AddressTappingEnabled},
        {L"IsOffset3AddressTappingEnabled", &MainWindowViewModel::IsOffset3AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset3AddressTappingEnabled},
        {L"IsOffset4AddressTappingEnabled", &MainWindowViewModel::IsOffset4AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset4AddressTappingEnabled},
        {L"IsOffset5AddressTappingEnabled", &MainWindowViewModel::IsOffset5AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset5AddressTappingEnabled},
        {L"IsOffset6AddressTappingEnabled", &MainWindowViewModel::IsOffset6AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset6AddressTappingEnabled},
        {L"IsOffset7AddressTappingEnabled", &MainWindowViewModel::IsOffset7AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset7AddressTappingEnabled},
        {L"IsOffset8AddressTappingEnabled", &MainWindowViewModel::IsOffset8AddressTappingEnabled,
         &MainWindowViewModel::SetIsOffset8AddressTappingEnabled},
        {L"IsTopKeyTappingEnabled", &MainWindowViewModel::IsTopKeyTappingEnabled,
         &MainWindowViewModel::SetIsTopKeyTappingEnabled},
        {L"IsOriginalKeyTappingEnabled", &MainWindowViewModel::IsOriginalKeyTappingEnabled,
         &MainWindowViewModel::SetIsOriginalKeyTappingEnabled},
    };
    shell.Watch(viewModel, L"main");
    for (const FlagProperty& flag : flags)
    {
        SCOPED_TRACE(stdext::to_utf8(flag.name));
        // The parentheses around the member pointer expression are required, because a call binds
        // more tightly than the .* operator. Flags tested earlier stay on, so this check also
        // shows that none of their setters turned this one on.
        EXPECT_FALSE((viewModel.*flag.get)());
        (viewModel.*flag.set)(true);
        EXPECT_TRUE((viewModel.*flag.get)());
        EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", flag.name}}));
        (viewModel.*flag.set)(true);
        EXPECT_TRUE(shell.TakeAnnouncements().empty());
    }
    viewModel.SetSampleDataMode(2);
    viewModel.SetSampleDataMode(2);
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"SampleDataMode"}}));
    // Tapping flags and the data mode belong to the view, not the document, so changing them must
    // not ask for a save.
    EXPECT_FALSE(viewModel.IsModified());
}

// The unknown-fields switch is process-wide; it is put back for the tests that follow.
class UnknownFieldsRestorer
{
public:
    // Sets the check to on without looking at its earlier value, and does so even when the test
    // ends early.
    ~UnknownFieldsRestorer() { SampleImage::SetValidationCheckEnabled(true); }
};

TEST_F(MainWindowStateTests, SettingsAnnounceOnlyWhatTheDataModelReportsAsChanged)
{
    UnknownFieldsRestorer restorer;
    shell.Watch(viewModel, L"main");

    // Normalization starts on and unknown fields start off, so the first call for each changes
    // nothing and the second does. Choosing the current device is silent too. Playback goes on, on
    // again and off, which is two changes. The eight calls therefore give four announcements.
    viewModel.SetIsAutoNormalizationEnabled(true);
    viewModel.SetIsAutoNormalizationEnabled(false);
    viewModel.SetAreUnknownFieldsEnabled(false);
    viewModel.SetAreUnknownFieldsEnabled(true);
    viewModel.SetSelectedAudioOutputDeviceId(viewModel.GetSelectedAudioOutputDeviceId());
    viewModel.SetIsSamplePlaybackEnabled(true);
    viewModel.SetIsSamplePlaybackEnabled(true);
    viewModel.SetIsSamplePlaybackEnabled(false);

    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"main", L"IsAutoNormalizationEnabled"},
                                                                    {L"main", L"AreUnknownFieldsEnabled"},
                                                                    {L"main", L"IsSamplePlaybackEnabled"},
                                                                    {L"main", L"IsSamplePlaybackEnabled"}}));
    EXPECT_FALSE(viewModel.IsAutoNormalizationEnabled());
    EXPECT_TRUE(viewModel.AreUnknownFieldsEnabled());
    // The two switches are opposites: enabling the unknown fields turns the validation check of
    // the sample image off.
    EXPECT_FALSE(SampleImage::IsValidationCheckEnabled());
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(MainWindowStateTests, ChoosingAnotherDeviceAnnouncesItAndRefusalsReachTheCallerUnconverted)
{
    const int count = viewModel.GetAudioOutputDeviceNames().GetCount();
    ASSERT_GE(count, 2) << "the virtual backend lists two endpoints";
    shell.Watch(viewModel, L"main");
    // Picks a valid id that differs from the current one, whichever device is selected at the
    // start.
    const int other = viewModel.GetSelectedAudioOutputDeviceId() == 0 ? 1 : 0;
    viewModel.SetSelectedAudioOutputDeviceId(other);
    EXPECT_EQ(viewModel.GetSelectedAudioOutputDeviceId(), other);
    EXPECT_EQ(shell.TakeAnnouncements(),
              (std::vector<Announcement>{{L"main", L"SelectedAudioOutputDeviceId"}}));

    // Valid ids run from 0 to count - 1, so these two calls try the nearest value on either side
    // of that range.
    EXPECT_THROW(viewModel.SetSelectedAudioOutputDeviceId(-1), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(viewModel.SetSelectedAudioOutputDeviceId(count), Orbilex::Core::OutOfRangeException);
    viewModel.SetIsSamplePlaybackEnabled(true);
    // A try block is used instead of EXPECT_THROW because the result code has to be read from the
    // exception. The id 1 - other is within range, so the refusal comes from playback being on.
    try
    {
        viewModel.SetSelectedAudioOutputDeviceId(1 - other);
        ADD_FAILURE() << "a device was chosen while playback was on";
    }
    catch (const Orbilex::Core::ComException& e)
    {
        EXPECT_EQ(e.GetResultCode(), Orbilex::Core::E_FAIL);
    }
    // The refused calls must leave the earlier choice in place.
    EXPECT_EQ(viewModel.GetSelectedAudioOutputDeviceId(), other);
    viewModel.SetIsSamplePlaybackEnabled(false);
}

TEST_F(MainWindowStateTests, ShowMessageBoxAsksWithTheTitleAndMessageAndLeavesTheButtonsToTheShell)
{
    // The answer has to be queued before the call, because ShowMessageBox asks at once.
    shell.AnswerMessageBox(MessageBoxResult::OK);
    viewModel.ShowMessageBox(L"The message.", L"The title");
    ASSERT_EQ(shell.messageBoxes.GetAsked().size(), 1u);
    const auto& asked = shell.messageBoxes.GetAsked()[0];
    EXPECT_EQ(asked.GetTitle(), L"The title");
    EXPECT_EQ(asked.GetMessage(), L"The message.");
    // Comparing with a freshly made request shows that the view model left the button at its
    // default, without the test having to name that default.
    EXPECT_EQ(asked.GetButton(), MainWindowViewModel::ShowMessageBoxRequestConfirmation().GetButton());
}

// Mode 0 shows the decoded data of the selected sample and gives 0.0 for any address outside it.
// Mode 1 shows the stored data, whichever sample is selected.
TEST_F(MainWindowStateTests, SampleDataIsTheSelectedSamplesDecodedDataOrTheStoredDataByMode)
{
    AppendWaveFiles({MonoFile, OtherMonoFile});
    DataModels::MainDataModel& model = viewModel.GetMainDataModel();
    viewModel.SetSelectedSample(Sample(0));
    const auto first = static_cast<int>(Sample(0)->GetStartAddress());
    // Ten values into the second sample, and so outside the range decoded for the first.
    const auto inOther = static_cast<int>(Sample(1)->GetStartAddress() + 10);

    EXPECT_EQ(viewModel.GetSampleData(first + 10), model.GetDecodedSampleData(first + 10));
    // Rules out that the two equal values above were both just the 0.0 given for addresses without
    // decoded data.
    EXPECT_NE(viewModel.GetSampleData(first + 10), 0.0);
    EXPECT_EQ(viewModel.GetSampleData(inOther), 0.0) << "outside the decoded range";

    viewModel.SetSampleDataMode(1);
    // The same address gave 0.0 in mode 0. The selection has not changed, so the mode alone makes
    // the difference.
    EXPECT_EQ(viewModel.GetSampleData(inOther), model.GetEncodedSampleData(inOther));
    EXPECT_NE(viewModel.GetSampleData(inOther), 0.0);

    viewModel.SetSampleDataMode(0);
    // The address read next gave a non-zero value while the first sample was selected, so 0.0 now
    // shows that the decoded data went with the selection.
    viewModel.SetSelectedSample(nullptr);
    EXPECT_EQ(viewModel.GetSampleData(first + 10), 0.0) << "no sample selected, nothing decoded";
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
