// Playback on virtual endpoints. Every suite here is named Playback…, so that the ThreadSanitizer
// run selects them with --gtest_filter='Playback*' (or ctest -R '^Playback').
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "ExpectedFailure.h"
#include "MainDataModelTestSupport.h"
#include "Orbilex/Multimedia/AudioPlatform.h"
#include "Orbilex/Multimedia/VirtualEndpoints.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Multimedia::VirtualClock;
using Orbilex::Multimedia::VirtualEndpoints;
using Orbilex::Multimedia::VirtualEndpointSettings;
using Orbilex::Multimedia::WaveFormatExtensible;

VirtualEndpointSettings Settings(const wchar_t* id, std::uint32_t samplingRate,
                                 VirtualClock clock = VirtualClock::Manual)
{
    VirtualEndpointSettings settings;
    settings.id = id;
    settings.name = std::wstring(L"Virtual ") + id;
    settings.mixFormat = WaveFormatExtensible::IeeeFloat(2, samplingRate, 32);
    settings.clock = clock;
    return settings;
}

// A left and right value per frame, as rendered.
struct Frame
{
    float left;
    float right;
};

// The samples of the tests: one rising and falling ramp of distinct values, so that every frame
// shows where playback stands.
std::vector<std::uint8_t> RampBytes(std::size_t length)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 0; k < length; ++k)
    {
        bytes.push_back(static_cast<std::uint8_t>(k % 2 == 0 ? k / 2 + 1 : 0xFF - k / 2));
    }
    return bytes;
}

// A data model whose audio output lists the given endpoints.
class PlaybackFixture : public testing::Test
{
protected:
    void Open(std::vector<VirtualEndpointSettings> listed, std::optional<std::size_t> defaultEndpoint)
    {
        endpoints.emplace(std::move(listed), defaultEndpoint);
        model = std::make_unique<MainDataModel>(endpoints->GetBackend());
    }

    // Two endpoints on manual clocks, at 48,000 and 44,100 Hz; the first is the default.
    void OpenTwoEndpoints() { Open({Settings(L"a", 48000), Settings(L"b", 44100)}, 0); }

    // Sample 0: a ramp of `length` points from address 0, with its loop address; selected and decoded.
    void SelectRamp(std::uint32_t length, std::uint32_t loopAddress)
    {
        SampleImage source;
        const std::vector<std::uint8_t> bytes = RampBytes(length);
        source.InsertSample(Testing::MakeSampleRecord(length, 0, 0, loopAddress), bytes.begin(), bytes.end(),
                            0);
        Testing::ImportAllSamples(*model, source);
        model->DecodeSampleData(0, 0, length - 1);
    }

    SampleImage::Sample& Record(std::size_t sampleId) const { return *model->GetSamples()[sampleId]; }

    float Decoded(double position) const
    {
        const auto below = static_cast<int>(std::floor(position));
        const double fraction = position - below;
        return static_cast<float>(model->GetDecodedSampleData(below) * (1.0 - fraction) +
                                  model->GetDecodedSampleData(below + 1) * fraction);
    }

    // The decoded values from one address to another, counting down when the second is lower.
    std::vector<float> DecodedRun(int first, int last) const
    {
        std::vector<float> values;
        const int direction = last < first ? -1 : 1;
        for (int address = first; address != last + direction; address += direction)
        {
            values.push_back(Decoded(address));
        }
        return values;
    }

    // Plays periods on the endpoint until it has recorded at least frameCount frames; returns all.
    std::vector<Frame> Render(std::size_t endpoint, std::size_t frameCount) const
    {
        std::vector<Frame> frames = Recorded(endpoint);
        while (frames.size() < frameCount)
        {
            EXPECT_TRUE(endpoints->Tick(endpoint));
            frames = Recorded(endpoint);
        }
        return frames;
    }

    std::vector<Frame> Recorded(std::size_t endpoint) const
    {
        const std::vector<std::byte> bytes = endpoints->GetRecordedBytes(endpoint);
        std::vector<Frame> frames(bytes.size() / sizeof(Frame));
        // Nothing recorded yet leaves both vectors without storage, which memcpy must not be given.
        if (!frames.empty())
        {
            std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(Frame));
        }
        return frames;
    }

    // Made before the model and destroyed after it, which stops its devices first.
    std::optional<VirtualEndpoints> endpoints;
    std::unique_ptr<MainDataModel> model;
};

// Each frame holds the value in both channels; the expected values are those of the positions.
void ExpectFrames(const std::vector<Frame>& frames, const std::vector<float>& expected)
{
    ASSERT_GE(frames.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_FLOAT_EQ(frames[k].left, expected[k]) << "frame " << k;
        EXPECT_EQ(frames[k].left, frames[k].right) << "frame " << k;
    }
}

using PlaybackDevices = PlaybackFixture;

TEST_F(PlaybackDevices, TheDefaultDeviceIsSelectedAndSelectionFollowsTheRules)
{
    OpenTwoEndpoints();
    ASSERT_EQ(model->GetAudioOutputDeviceCount(), 2);
    EXPECT_EQ(model->GetAudioOutputDeviceName(0), L"Virtual a");
    EXPECT_EQ(model->GetAudioOutputDeviceName(1), L"Virtual b");
    Testing::ExpectOutOfRange([&] { model->GetAudioOutputDeviceName(2); }, L"2", L"0", L"1");
    EXPECT_EQ(model->GetSelectedAudioOutputDeviceId(), 0);

    EXPECT_FALSE(model->SetSelectedAudioOutputDeviceId(0));
    EXPECT_TRUE(model->SetSelectedAudioOutputDeviceId(1));
    EXPECT_EQ(model->GetSelectedAudioOutputDeviceId(), 1);
    Testing::ExpectOutOfRange([&] { model->SetSelectedAudioOutputDeviceId(-1); }, L"-1", L"0", L"1");
    Testing::ExpectOutOfRange([&] { model->SetSelectedAudioOutputDeviceId(2); }, L"2", L"0", L"1");

    // While playback is on, the device stays, and that check comes before the range check.
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    Testing::ExpectFailure([&] { model->SetSelectedAudioOutputDeviceId(2); }, Orbilex::Core::E_FAIL);
    Testing::ExpectFailure([&] { model->SetSelectedAudioOutputDeviceId(0); }, Orbilex::Core::E_FAIL);
    EXPECT_EQ(model->GetSelectedAudioOutputDeviceId(), 1);
}

TEST_F(PlaybackDevices, WithoutADefaultNothingIsSelectedUntilChosen)
{
    Open({Settings(L"a", 48000)}, std::nullopt);
    EXPECT_EQ(model->GetSelectedAudioOutputDeviceId(), -1);
    EXPECT_FALSE(model->IsSamplePlaybackEnabled());
    EXPECT_FALSE(model->SetSamplePlaybackEnabled(true));
    EXPECT_FALSE(model->IsSamplePlaybackEnabled());

    ASSERT_TRUE(model->SetSelectedAudioOutputDeviceId(0));
    EXPECT_TRUE(model->SetSamplePlaybackEnabled(true));
    EXPECT_FALSE(model->SetSamplePlaybackEnabled(true));
    EXPECT_TRUE(model->IsSamplePlaybackEnabled());
    EXPECT_TRUE(model->SetSamplePlaybackEnabled(false));
    EXPECT_FALSE(model->IsSamplePlaybackEnabled());
}

TEST_F(PlaybackDevices, WithoutEndpointsThereIsNothingToSelect)
{
    Open({}, std::nullopt);
    EXPECT_EQ(model->GetAudioOutputDeviceCount(), 0);
    EXPECT_EQ(model->GetSelectedAudioOutputDeviceId(), -1);
    EXPECT_FALSE(model->SetSamplePlaybackEnabled(true));
    Testing::ExpectOutOfRange([&] { model->SetSelectedAudioOutputDeviceId(0); }, L"0", L"0", L"-1");
}

struct RefusedEndpoint
{
    const char* description;
    WaveFormatExtensible mixFormat;
    Orbilex::Core::HRESULT startResult;
    Orbilex::Core::HRESULT expected;
};

TEST_F(PlaybackDevices, DevicesThatCannotPlayFloatStereoOrStartAreRefused)
{
    const RefusedEndpoint cases[] = {
        {"16-bit mix format", WaveFormatExtensible::Pcm(2, 48000, 16), Orbilex::Core::S_OK,
         Orbilex::Multimedia::AUDCLNT_E_UNSUPPORTED_FORMAT},
        {"mono float mix format", WaveFormatExtensible::IeeeFloat(1, 48000, 32), Orbilex::Core::S_OK,
         Orbilex::Multimedia::AUDCLNT_E_UNSUPPORTED_FORMAT},
        {"six channels", WaveFormatExtensible::IeeeFloat(6, 48000, 32), Orbilex::Core::S_OK,
         Orbilex::Core::E_UNEXPECTED},
        {"busy", WaveFormatExtensible::IeeeFloat(2, 48000, 32), Orbilex::Multimedia::AUDCLNT_E_DEVICE_IN_USE,
         Orbilex::Multimedia::AUDCLNT_E_DEVICE_IN_USE},
    };
    std::vector<VirtualEndpointSettings> listed;
    for (const RefusedEndpoint& refused : cases)
    {
        VirtualEndpointSettings settings = Settings(L"refused", 48000);
        settings.mixFormat = refused.mixFormat;
        settings.startResult = refused.startResult;
        listed.push_back(settings);
    }
    listed.push_back(Settings(L"good", 48000));
    Open(listed, std::nullopt);
    for (int id = 0; id < static_cast<int>(std::size(cases)); ++id)
    {
        ASSERT_TRUE(model->SetSelectedAudioOutputDeviceId(id));
        Testing::ExpectFailure([&] { model->SetSamplePlaybackEnabled(true); }, cases[id].expected);
        EXPECT_FALSE(model->IsSamplePlaybackEnabled()) << cases[id].description;
    }
    // Nothing was left subscribed or started; another device plays.
    ASSERT_TRUE(model->SetSelectedAudioOutputDeviceId(static_cast<int>(std::size(cases))));
    EXPECT_TRUE(model->SetSamplePlaybackEnabled(true));
}

using PlaybackRendering = PlaybackFixture;

TEST_F(PlaybackRendering, WithoutAPlayingSampleEveryBufferIsSilent)
{
    OpenTwoEndpoints();
    SelectRamp(100, 50);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    const std::vector<Frame> frames = Render(0, 2000);
    ExpectFrames(frames, std::vector<float>(frames.size(), 0.0f));
}

struct PitchCase
{
    std::size_t endpoint;
    int pitch;
    double step;
};

class PlaybackPitch : public PlaybackFixture, public testing::WithParamInterface<PitchCase>
{
};

// The step is the sample's rate over the device's, and values between points are interpolated.
TEST_P(PlaybackPitch, AdvancesByTheRatioOfTheRates)
{
    OpenTwoEndpoints();
    SelectRamp(4000, 0);
    model->SetSelectedAudioOutputDeviceId(static_cast<int>(GetParam().endpoint));
    Record(0).SetPitch(GetParam().pitch);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));

    std::vector<float> expected;
    for (double position = 0.0; position <= 3999.0 && expected.size() < 1500; position += GetParam().step)
    {
        expected.push_back(Decoded(position));
    }
    ExpectFrames(Render(GetParam().endpoint, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(PlaybackRates, PlaybackPitch,
                         testing::Values(PitchCase{0, 0, 1.0}, PitchCase{0, 1536, 2.0},
                                         PitchCase{0, -1536, 0.5}, PitchCase{1, 0, 48000.0 / 44100.0}));

TEST_F(PlaybackRendering, ALoopingSampleRepeatsFromItsLoopAddress)
{
    OpenTwoEndpoints();
    SelectRamp(300, 200);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    std::vector<float> expected = DecodedRun(0, 299);
    for (int cycle = 0; cycle < 10; ++cycle)
    {
        const std::vector<float> loop = DecodedRun(200, 299);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    ExpectFrames(Render(0, expected.size()), expected);
}

TEST_F(PlaybackRendering, ALoopingReverseSampleRepeatsFromItsEnd)
{
    OpenTwoEndpoints();
    SelectRamp(300, 200);
    Record(0).SetReverse(true);
    // A reverse sample starts at its end, whatever the start address.
    model->PlaySample(0, 10);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    std::vector<float> expected;
    for (int cycle = 0; cycle < 15; ++cycle)
    {
        const std::vector<float> loop = DecodedRun(299, 200);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    ExpectFrames(Render(0, expected.size()), expected);
}

class PlaybackLoopTune : public PlaybackFixture, public testing::WithParamInterface<bool>
{
};

// The loop factor applies from the restart position on in a forward sample, to all of a reverse one.
TEST_P(PlaybackLoopTune, ChangesTheSpeedOfTheLoopedPart)
{
    const bool reverse = GetParam();
    OpenTwoEndpoints();
    SelectRamp(300, 200);
    Record(0).SetLoopTune(99);
    Record(0).SetReverse(reverse);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    const double factor = std::pow(2.0, 99.0 / 1200.0);
    ASSERT_NEAR(factor, 1.0589, 1e-4);

    std::vector<float> expected;
    double position = reverse ? 299.0 : 0.0;
    while (expected.size() < 1500)
    {
        expected.push_back(Decoded(position));
        if (reverse)
        {
            position -= factor;
            position = position < 200.0 ? 299.0 : position;
        }
        else
        {
            position += position >= 200.0 ? factor : 1.0;
            position = position > 299.0 ? 200.0 : position;
        }
    }
    ExpectFrames(Render(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(PlaybackDirections, PlaybackLoopTune, testing::Bool());

TEST_F(PlaybackRendering, AOneShotSampleFallsSilentFromTheNextBuffer)
{
    OpenTwoEndpoints();
    SelectRamp(100, 50);
    Record(0).SetOneShot(true);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    ASSERT_TRUE(endpoints->Tick(0));
    const std::size_t firstBuffer = Recorded(0).size();
    ASSERT_GT(firstBuffer, 100u);
    const std::vector<Frame> frames = Render(0, firstBuffer + 1);

    std::vector<float> expected = DecodedRun(0, 99);
    // The rest of the buffer holds the last value; silence follows.
    expected.resize(firstBuffer, Decoded(99));
    expected.resize(frames.size(), 0.0f);
    ExpectFrames(frames, expected);

    // The sample plays again when asked.
    model->PlaySample(0, 0);
    ASSERT_TRUE(endpoints->Tick(0));
    EXPECT_FLOAT_EQ(Recorded(0)[frames.size()].left, Decoded(0));
}

TEST_F(PlaybackRendering, StartAddressesAreClampedAndAPlayingSampleIsNotRestarted)
{
    OpenTwoEndpoints();
    SelectRamp(300, 200);
    // A start address beyond the end starts at the end, from where the loop follows.
    model->PlaySample(0, 5000);
    // The playing sample is not restarted, whatever the start address.
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    std::vector<float> expected = DecodedRun(299, 299);
    const std::vector<float> loop = DecodedRun(200, 299);
    expected.insert(expected.end(), loop.begin(), loop.end());
    ExpectFrames(Render(0, expected.size()), expected);
}

TEST_F(PlaybackRendering, PlaybackStartsWithinTheSampleAndStopsOnRequest)
{
    OpenTwoEndpoints();
    SelectRamp(3000, 0);
    ASSERT_TRUE(Record(0).SetStartAddress(1000));
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    // Below the start address, playback starts at the start address.
    model->PlaySample(0, 10);
    const std::vector<Frame> playing = Render(0, 500);
    std::vector<float> expected;
    for (std::size_t k = 0; k < playing.size(); ++k)
    {
        expected.push_back(Decoded(1000.0 + static_cast<double>(k)));
    }
    ExpectFrames(playing, expected);

    model->StopSample();
    const std::vector<Frame> stopped = Render(0, playing.size() + 1000);
    expected.resize(stopped.size(), 0.0f);
    ExpectFrames(stopped, expected);
}

// The address a playhead shows: where the render thread left the playing sample, absolute, and none once
// a one-shot sample has ended or playback stopped.
TEST_F(PlaybackRendering, ThePlayingAddressFollowsTheRenderedFrames)
{
    OpenTwoEndpoints();
    SelectRamp(30000, 0);
    ASSERT_TRUE(Record(0).SetStartAddress(1000));
    EXPECT_FALSE(model->GetPlayingAddress().has_value());
    model->PlaySample(0, 2000);
    ASSERT_TRUE(model->GetPlayingAddress().has_value());
    EXPECT_EQ(model->GetPlayingAddress()->sampleId, 0);
    EXPECT_EQ(model->GetPlayingAddress()->address, 2000u);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    const std::size_t rendered = Render(0, 1).size();
    // One point per frame at the endpoint's rate.
    EXPECT_EQ(model->GetPlayingAddress()->address, 2000u + rendered);
    model->StopSample();
    EXPECT_FALSE(model->GetPlayingAddress().has_value());

    Record(0).SetOneShot(true);
    ASSERT_TRUE(Record(0).SetEndAddress(1100));
    model->PlaySample(0, 1000);
    Render(0, rendered + 1);
    EXPECT_FALSE(model->GetPlayingAddress().has_value());
}

TEST_F(PlaybackRendering, EditsOfThePlayingRecordAreHeardAfterARefresh)
{
    OpenTwoEndpoints();
    SelectRamp(4000, 0);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    const std::size_t before = Render(0, 1).size();

    // The render thread reads a copy of the fields, so the setter alone changes nothing yet.
    ASSERT_TRUE(Record(0).SetPitch(1536));
    const std::size_t unrefreshed = Render(0, before + 1).size();
    model->RefreshSamplePlayback();
    const std::vector<Frame> frames = Render(0, unrefreshed + 100);
    std::vector<float> expected;
    for (std::size_t k = 0; k < unrefreshed; ++k)
    {
        expected.push_back(Decoded(static_cast<double>(k)));
    }
    for (std::size_t k = 0; k < 100; ++k)
    {
        expected.push_back(Decoded(static_cast<double>(unrefreshed + 2 * k)));
    }
    ExpectFrames(frames, expected);
}

// A loop and an end moved while the sound plays are where it restarts and ends once refreshed.
TEST_F(PlaybackRendering, AMovedLoopAndEndAreHeardAfterARefresh)
{
    OpenTwoEndpoints();
    SelectRamp(3000, 0);
    model->PlaySample(0, 0);
    ASSERT_TRUE(Record(0).SetLoopAddress(1000));
    ASSERT_TRUE(Record(0).SetEndAddress(1999));
    model->RefreshSamplePlayback();
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    std::vector<float> expected = DecodedRun(0, 1999);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        const std::vector<float> loop = DecodedRun(1000, 1999);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    ExpectFrames(Render(0, expected.size()), expected);
}

TEST_F(PlaybackRendering, PlaybackFollowsThePlayingRecordThroughListChanges)
{
    OpenTwoEndpoints();
    SelectRamp(300, 0);
    model->PlaySample(0, 0);
    // The record moves to position 1; asking to play it there changes nothing, it plays already.
    model->CopySample(0, 0);
    model->PlaySample(1, 100);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    ExpectFrames(Render(0, 1), {Decoded(0)});

    // Removing it stops playback.
    model->RemoveSample(1);
    const std::size_t played = Render(0, 1).size();
    const std::vector<Frame> frames = Render(0, played + 500);
    ExpectFrames(std::vector<Frame>(frames.begin() + static_cast<std::ptrdiff_t>(played), frames.end()),
                 std::vector<float>(frames.size() - played, 0.0f));
}

TEST_F(PlaybackRendering, DecodingAnotherSampleStopsThePlayingOne)
{
    OpenTwoEndpoints();
    SelectRamp(300, 0);
    model->CopySample(0, 1);
    model->PlaySample(0, 0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));
    const std::size_t played = Render(0, 1).size();
    model->DecodeSampleData(1, 0, 299);
    const std::vector<Frame> frames = Render(0, played + 500);
    ExpectFrames(std::vector<Frame>(frames.begin() + static_cast<std::ptrdiff_t>(played), frames.end()),
                 std::vector<float>(frames.size() - played, 0.0f));
}

// The render thread runs on its own clock while the user-interface thread edits, selects, moves,
// removes, loads and compacts; under ThreadSanitizer this must report nothing.
TEST(PlaybackConcurrency, EditsAndSelectionsWhilePlayingAreSafe)
{
    const TestSupport::TemporaryFolder folder;
    auto model = Testing::MakeMainDataModel();
    SampleImage source;
    for (const std::uint32_t length : {3000u, 500u, 8000u})
    {
        const std::vector<std::uint8_t> bytes = RampBytes(length);
        source.InsertSample(Testing::MakeSampleRecord(length, 3000, -1000, length / 2), bytes.begin(),
                            bytes.end(), static_cast<int>(source.GetSamples().size()));
    }
    Testing::ImportAllSamples(*model, source);
    model->Save(folder.WidePath());
    ASSERT_GT(model->GetAudioOutputDeviceCount(), 0);
    model->SetSelectedAudioOutputDeviceId(0);
    ASSERT_TRUE(model->SetSamplePlaybackEnabled(true));

    const auto select = [&](int sampleId)
    {
        const SampleImage::Sample& sample = *model->GetSamples()[static_cast<std::size_t>(sampleId)];
        model->DecodeSampleData(sampleId, sample.GetStartAddress(), sample.GetEndAddress());
        model->PlaySample(sampleId, sample.GetStartAddress());
    };
    for (int round = 0; round < 150; ++round)
    {
        const int sampleId = round % 3;
        select(sampleId);
        SampleImage::Sample& playing = *model->GetSamples()[static_cast<std::size_t>(sampleId)];
        playing.SetPitch(round * 50 - 1500);
        playing.SetLoopTune(round % 199 - 99);
        playing.SetReverse(round % 4 == 1);
        playing.SetOneShot(round % 5 == 2);
        model->RefreshSamplePlayback();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        switch (round % 6)
        {
        case 0:
            model->MoveSample(sampleId, 2 - sampleId);
            break;
        case 1:
            model->CopySample(sampleId, 0);
            model->RemoveSample(0);
            break;
        case 2:
            model->OptimizeSamples();
            select(sampleId);
            break;
        case 3:
            model->Load(folder.WidePath());
            select(sampleId);
            break;
        case 4:
            model->DecodeSampleData(-1, 0, 0);
            model->StopSample();
            break;
        default:
            model->SetSamplePlaybackEnabled(false);
            model->SetSamplePlaybackEnabled(true);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(model->SetSamplePlaybackEnabled(false));
}

} // namespace
} // namespace Velmora::Core::DataModels
