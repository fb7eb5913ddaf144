// Keys played on the selected multisample, and the tapping flags that turn a key or the playhead into a
// value of the selected zone or the playing sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using TappingTarget = MainWindowViewModel::TappingTarget;
using AddressField = SampleViewModel::AddressField;

// Playback at the reference rate, where a sample of Pitch 0 moves one point a frame.
constexpr std::int32_t Rate = 48000;

class MainWindowKeysTests : public MainWindowTest
{
protected:
    // Multisample 0 plays sample 0 up to key 59 and sample 1 up to key 72; multisample 1 plays sample 2 up to
    // key 127.
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Path("pair"));
        WriteImage(folder.WidePath("pair"), {1000, 1500, 800}, {{0, 1}, {2}});
        shell.ChooseFolder(folder.WidePath("pair"));
        Execute(viewModel.GetOpenCommand());
        Multisample(0)->GetIndices()[0]->SetTopKey(59);
        Multisample(0)->GetIndices()[1]->SetTopKey(72);
        Multisample(1)->GetIndices()[0]->SetTopKey(127);
        viewModel.SetSelectedMultisample(Multisample(0));
    }

    // The loudest value of the next frames.
    float Loudest(std::uint64_t frameCount = 2000)
    {
        std::vector<float> frames(2 * frameCount);
        viewModel.GetMainDataModel().RenderSamplePlayback(frames.data(), frameCount, Rate);
        float loudest = 0.0f;
        for (const float value : frames)
        {
            loudest = std::max(loudest, std::abs(value));
        }
        return loudest;
    }

    std::uint32_t PlayingAddress()
    {
        const auto playing = viewModel.GetMainDataModel().GetPlayingAddress();
        EXPECT_TRUE(playing.has_value());
        return playing ? playing->address : 0;
    }

    // Plays the sample from its start and renders the frames, as the device would while the user listens.
    void PlayFor(int sampleNumber, std::uint64_t frameCount)
    {
        viewModel.SetSelectedSample(Sample(sampleNumber));
        viewModel.PlaySample(sampleNumber, Sample(sampleNumber)->GetStartAddress());
        Loudest(frameCount);
    }
};

TEST_F(MainWindowKeysTests, AKeySoundsTheSelectedMultisampleAndItsLayeredPartnerUntilReleased)
{
    EXPECT_EQ(viewModel.PlayKey(60, 127), 1);
    EXPECT_GT(Loudest(), 0.0f);
    viewModel.ReleaseKey(60);
    EXPECT_EQ(Loudest(), 0.0f);

    // Beyond the last zone's top key nothing sounds; without a selected multisample neither.
    EXPECT_EQ(viewModel.PlayKey(100, 127), 0);
    viewModel.SetSelectedMultisample(nullptr);
    EXPECT_EQ(viewModel.PlayKey(60, 127), 0);

    Multisample(0)->SetName(L"Pad-L");
    Multisample(1)->SetName(L"Pad-R");
    viewModel.SetSelectedMultisample(Multisample(0));
    EXPECT_EQ(viewModel.PlayKey(60, 127), 2);
    EXPECT_EQ(viewModel.PlayKey(40, 127), 2);
    viewModel.ReleaseKey(60);
    EXPECT_GT(Loudest(), 0.0f);
    viewModel.ReleaseKey(-1);
    EXPECT_EQ(Loudest(), 0.0f);
}

TEST_F(MainWindowKeysTests, WithKeyTappingSetAKeyPlayedBecomesTheSelectedZonesKeyOneStepEach)
{
    const auto& zone = Multisample(0)->GetIndices()[1];
    Multisample(0)->SetSelectedIndex(zone);
    const int originalKey = zone->GetOriginalKey();
    viewModel.PlayKey(64, 127);
    viewModel.ReleaseKey(64);
    EXPECT_EQ(zone->GetTopKey(), 72);
    EXPECT_EQ(zone->GetOriginalKey(), originalKey);

    viewModel.SetIsTopKeyTappingEnabled(true);
    viewModel.SetIsOriginalKeyTappingEnabled(true);
    // The zone reaches the key played before the key sounds, so it is heard through the zone as set.
    EXPECT_EQ(viewModel.PlayKey(66, 127), 1);
    viewModel.ReleaseKey(66);
    EXPECT_EQ(zone->GetTopKey(), 66);
    EXPECT_EQ(zone->GetOriginalKey(), 66);
    EXPECT_EQ(viewModel.GetUndoDescription(), L"Set OriginalKey of zone 1 of Multisample 0");
    Execute(viewModel.GetUndoCommand());
    EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetOriginalKey(), originalKey);
    EXPECT_EQ(Multisample(0)->GetIndices()[1]->GetTopKey(), 66);
    EXPECT_EQ(viewModel.GetUndoDescription(), L"Set TopKey of zone 1 of Multisample 0");
}

// Each address target moves only its own address to the playhead, one step that Undo takes back whole.
TEST_F(MainWindowKeysTests, TappingAnAddressWhileASamplePlaysMovesItToThePlayheadAsOneStep)
{
    struct Case
    {
        TappingTarget target;
        AddressField field;
        const wchar_t* step;
    };
    const Case cases[] = {
        {TappingTarget::StartAddress, AddressField::Start, L"Set Start of Sample 1"},
        {TappingTarget::LoopAddress, AddressField::Loop, L"Set Loop of Sample 1"},
        {TappingTarget::EndAddress, AddressField::End, L"Set End of Sample 1"},
        {TappingTarget::Offset3Address, AddressField::Offset3, L"Set Offset3 of Sample 1"},
    };
    for (const Case& tap : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(tap.target));
        const std::uint32_t start = Sample(1)->GetStartAddress();
        const std::uint32_t before = Sample(1)->GetAddress(tap.field);
        viewModel.SetIsTappingEnabled(tap.target, true);
        PlayFor(1, 600);
        ASSERT_EQ(PlayingAddress(), start + 600);
        EXPECT_TRUE(viewModel.TapAddress(tap.target));
        viewModel.StopSample();
        EXPECT_EQ(Sample(1)->GetAddress(tap.field), start + 600);
        EXPECT_EQ(viewModel.GetUndoDescription(), tap.step);
        Execute(viewModel.GetUndoCommand());
        EXPECT_EQ(Sample(1)->GetAddress(tap.field), before);
        viewModel.SetIsTappingEnabled(tap.target, false);
    }

    // The sound that plays ends where End was tapped, and goes on from its loop.
    viewModel.SetIsEndAddressTappingEnabled(true);
    PlayFor(1, 600);
    ASSERT_TRUE(viewModel.TapAddress(TappingTarget::EndAddress));
    Loudest(100);
    EXPECT_LT(PlayingAddress(), Sample(1)->GetStartAddress() + 600);
}

// A tap on one side of a linked stereo pair moves the other side's address along, in the same step.
TEST_F(MainWindowKeysTests, ATapOnOneSideOfALinkedPairMovesBothSides)
{
    Sample(0)->SetName(L"Pad-L");
    Sample(1)->SetName(L"Pad-R");
    const std::uint32_t leftLoop = Sample(0)->GetLoopAddress();
    const std::uint32_t rightLoop = Sample(1)->GetLoopAddress();
    viewModel.SetIsLoopAddressTappingEnabled(true);
    PlayFor(1, 600);
    ASSERT_TRUE(viewModel.TapAddress(TappingTarget::LoopAddress));
    viewModel.StopSample();
    EXPECT_EQ(Sample(1)->GetLoopAddress(), Sample(1)->GetStartAddress() + 600);
    EXPECT_EQ(Sample(0)->GetLoopAddress(), Sample(0)->GetStartAddress() + 600);
    Execute(viewModel.GetUndoCommand());
    EXPECT_EQ(Sample(0)->GetLoopAddress(), leftLoop);
    EXPECT_EQ(Sample(1)->GetLoopAddress(), rightLoop);
}

TEST_F(MainWindowKeysTests, ATapChangesNothingWithoutItsFlagOrWithoutPlayback)
{
    const std::uint32_t end = Sample(1)->GetEndAddress();
    const std::wstring lastStep = viewModel.GetUndoDescription();
    PlayFor(1, 600);
    EXPECT_FALSE(viewModel.TapAddress(TappingTarget::EndAddress));
    viewModel.SetIsEndAddressTappingEnabled(true);
    viewModel.StopSample();
    EXPECT_FALSE(viewModel.TapAddress(TappingTarget::EndAddress));
    // The key targets are tapped by playing a key, never at the playhead.
    viewModel.SetIsTopKeyTappingEnabled(true);
    PlayFor(1, 600);
    EXPECT_FALSE(viewModel.TapAddress(TappingTarget::TopKey));
    EXPECT_EQ(Sample(1)->GetEndAddress(), end);
    EXPECT_EQ(viewModel.GetUndoDescription(), lastStep);
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
