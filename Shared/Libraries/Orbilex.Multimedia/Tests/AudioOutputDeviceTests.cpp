/*
 * Tests an output device against an in-memory endpoint whose clock moves only when a test calls
 * Tick. Make builds the endpoint and the device and normally subscribes a recorder. After a start,
 * each Tick plays a period, wakes the device's render thread and waits for its step to end, so the
 * tests can compare exact frame counts, the recorded bytes and the parameters of the last
 * initialisation. A Tick that returns false shows that no stream is running.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Backends/Virtual/VirtualEndpoint.h"
#include "Orbilex/Multimedia/AudioOutput.h"
#include "RenderRecorder.h"
#include "TestSupport/ComFailure.h"

namespace Orbilex::Multimedia::Testing
{
namespace
{

using Audio::AudioSampleType;
using Backends::VirtualEndpoint;
using Velmora::TestSupport::ResultCodeOf;
using Device = AudioOutput::Device;

constexpr std::uint32_t EventDrivenNoPersist = 0x000C0000;

VirtualEndpointSettings SteppedEndpoint()
{
    // Settings left alone keep their defaults, among them a minimum period that allows 512 frames
    // and a mix format of 32-bit float stereo at 48000 Hz.
    VirtualEndpointSettings settings;
    settings.id = L"virtual:test";
    settings.name = L"Test speakers";
    settings.clock = VirtualClock::Manual;
    return settings;
}

WaveFormatExtensible ExtensiblePcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // IeeeFloat supplies the extensible layout, so replacing the sub-format is enough to describe
    // extensible PCM.
    WaveFormatExtensible format = WaveFormatExtensible::IeeeFloat(channels, rate, bits);
    format.subFormat = WaveFormatExtensible::SubtypePcm;
    return format;
}

// A device on a virtual endpoint whose periods the test plays one by one, with a recorder
// subscribed unless the test asks otherwise.
class DeviceTest : public testing::Test
{
protected:
    void Make(VirtualEndpointSettings settings = SteppedEndpoint(), bool subscribe = true)
    {
        // A test may call this repeatedly, each time with a fresh endpoint. If the device's
        // constructor throws, the exception reaches the caller and nothing is subscribed.
        endpoint = Core::MakeComObject<VirtualEndpoint>(std::move(settings));
        device = std::make_unique<Device>(comInitializer, endpoint);
        if (subscribe)
        {
            device->DataRequired += recorder.Handler();
        }
    }

    std::shared_ptr<Core::ComInitializer> comInitializer = std::make_shared<Core::ComInitializer>();
    Core::ComPointer<VirtualEndpoint> endpoint;
    // Declared before the device and therefore destroyed after it, so the handler's recorder
    // outlives the render thread.
    RenderRecorder recorder;
    std::unique_ptr<Device> device;
};

TEST_F(DeviceTest, ANewDeviceIsExclusiveAndInactiveAt48000HzWithAtLeastOneMinimumPeriod)
{
    struct Case
    {
        std::int64_t minimumPeriod;
        std::uint64_t bufferFrames;
    };
    // Periods are in units of 100 ns. At 48000 Hz 30000 units are only 144 frames, so the 512
    // stand; 200000 units are exactly 960 frames. 200001 units are 960.0048 frames and still give
    // 960, so the count is rounded to the nearest frame, not up.
    for (const Case& c : {Case{30000, 512}, Case{106667, 512}, Case{200000, 960}, Case{200001, 960}})
    {
        VirtualEndpointSettings settings = SteppedEndpoint();
        settings.minimumPeriod = c.minimumPeriod;
        Make(settings);
        EXPECT_FALSE(device->IsShared());
        EXPECT_FALSE(device->IsActive());
        EXPECT_EQ(device->GetSamplingRate(), 48000);
        EXPECT_EQ(device->GetSampleType(), AudioSampleType::Stereo16Bit);
        EXPECT_EQ(device->GetBufferFrames(), c.bufferFrames) << c.minimumPeriod;
        EXPECT_EQ(device->GetName(), L"Test speakers");
        EXPECT_EQ(device->GetId(), L"virtual:test");
    }
}

TEST_F(DeviceTest, AnEndpointWithoutANameIsNamedByItsId)
{
    VirtualEndpointSettings settings = SteppedEndpoint();
    settings.name.clear();
    Make(settings);
    EXPECT_EQ(device->GetName(), L"virtual:test");
}

TEST_F(DeviceTest, ConstructionPassesOnTheEndpointsErrors)
{
    VirtualEndpointSettings unreadableId = SteppedEndpoint();
    unreadableId.idResult = AUDCLNT_E_DEVICE_INVALIDATED;
    VirtualEndpointSettings noClient = SteppedEndpoint();
    noClient.activateResult = Core::E_OUTOFMEMORY;
    // The constructor both reads the id and activates the client, so either failure comes out of
    // Make, before any start.
    EXPECT_EQ(ResultCodeOf([&] { Make(unreadableId); }), AUDCLNT_E_DEVICE_INVALIDATED);
    EXPECT_EQ(ResultCodeOf([&] { Make(noClient); }), Core::E_OUTOFMEMORY);
}

TEST_F(DeviceTest, ExclusiveModeAsksForTheRoundedBufferDurationAsItsPeriod)
{
    Make();
    device->Start();
    ASSERT_TRUE(device->IsActive());
    const auto initialization = endpoint->GetLastInitialization();
    ASSERT_TRUE(initialization);
    EXPECT_EQ(initialization->shareMode, ShareMode::Exclusive);
    EXPECT_EQ(initialization->streamFlags, EventDrivenNoPersist);
    // 512 frames at 48000 Hz last 106666.67 units of 100 ns, rounded to 106667. An event-driven
    // exclusive stream needs the same value for duration and period.
    EXPECT_EQ(initialization->bufferDuration, 106667);
    EXPECT_EQ(initialization->periodicity, 106667);
    EXPECT_EQ(initialization->format, WaveFormatExtensible::Pcm(2, 48000, 16));

    ASSERT_TRUE(endpoint->Tick());
    ASSERT_TRUE(endpoint->Tick());
    // In exclusive mode each wake hands over the whole buffer, not just a free part of it.
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{512, 512}));
    EXPECT_EQ(endpoint->GetRecordedBytes(), recorder.GetWrittenBytes());
    // Two steps of 512 frames, with 4 bytes for each 16-bit stereo frame, make 4096 bytes.
    EXPECT_EQ(recorder.GetWrittenBytes().size(), 2u * 512 * 4);
}

TEST_F(DeviceTest, StartAndStopOnlyActOnAChangeAndARestartKeepsTheStream)
{
    Make();
    // Stopping a device that never started must not initialise a stream.
    device->Stop();
    EXPECT_EQ(endpoint->GetInitializeCount(), 0u);
    device->Start();
    device->Start();
    EXPECT_TRUE(device->IsActive());
    device->Stop();
    device->Stop();
    EXPECT_FALSE(device->IsActive());
    // The stream still exists but is not started, so there is nothing to play.
    EXPECT_FALSE(endpoint->Tick());
    device->Start();
    // Three calls to Start, one of them after a stop, share a single initialisation.
    EXPECT_EQ(endpoint->GetInitializeCount(), 1u);
    ASSERT_TRUE(endpoint->Tick());
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{512}));
}

struct MixFormatCase
{
    const char* name;
    WaveFormatExtensible mixFormat;
    // What SetShared ends with: S_OK, or the result code of the exception it throws. The fields
    // after it are the device's state afterwards in both cases.
    Core::HRESULT result;
    AudioSampleType sampleType;
    std::int32_t samplingRate;
    std::uint64_t bufferFrames;
};

class MixFormatTest : public DeviceTest, public testing::WithParamInterface<MixFormatCase>
{
};

// Buffer frames are two default periods (100000 units of 100 ns) at the mix rate; a refused format
// keeps the new mode and the rate but reads Monaural8Bit and leaves the 512 frames as they were.
INSTANTIATE_TEST_SUITE_P(
    Formats, MixFormatTest,
    testing::Values(MixFormatCase{"ExtensibleFloatStereo", WaveFormatExtensible::IeeeFloat(2, 48000, 32),
                                  Core::S_OK, AudioSampleType::StereoFloat, 48000, 960},
                    MixFormatCase{"PlainFloatStereo",
                                  []
                                  {
                                      // Pcm gives the plain layout, so here the format tag alone
                                      // has to identify the samples as float.
                                      WaveFormatExtensible format = WaveFormatExtensible::Pcm(2, 44100, 32);
                                      format.formatTag = WaveFormatExtensible::FormatIeeeFloat;
                                      return format;
                                  }(),
                                  Core::S_OK, AudioSampleType::StereoFloat, 44100, 882},
                    MixFormatCase{"ExtensibleFloatMono", WaveFormatExtensible::IeeeFloat(1, 32000, 32),
                                  Core::S_OK, AudioSampleType::MonauralFloat, 32000, 640},
                    MixFormatCase{"Pcm16Mono", WaveFormatExtensible::Pcm(1, 22050, 16), Core::S_OK,
                                  AudioSampleType::Monaural16Bit, 22050, 442},
                    MixFormatCase{"ExtensiblePcm24Stereo", ExtensiblePcm(2, 96000, 24), Core::S_OK,
                                  AudioSampleType::Stereo24Bit, 96000, 1920},
                    MixFormatCase{"Pcm8Stereo", WaveFormatExtensible::Pcm(2, 8000, 8), Core::S_OK,
                                  AudioSampleType::Stereo8Bit, 8000, 160},
                    MixFormatCase{"SixChannels", WaveFormatExtensible::IeeeFloat(6, 48000, 32),
                                  Core::E_UNEXPECTED, AudioSampleType::Monaural8Bit, 48000, 512},
                    MixFormatCase{"Pcm12Bit", WaveFormatExtensible::Pcm(2, 44100, 12), Core::E_UNEXPECTED,
                                  AudioSampleType::Monaural8Bit, 44100, 512},
                    MixFormatCase{"UnknownSubFormat",
                                  []
                                  {
                                      WaveFormatExtensible format =
                                          WaveFormatExtensible::IeeeFloat(2, 48000, 32);
                                      // Channels, rate and bits remain those of an accepted
                                      // format, so only the unknown sub-format can cause the
                                      // refusal.
                                      format.subFormat.data1 = 2;
                                      return format;
                                  }(),
                                  Core::E_UNEXPECTED, AudioSampleType::Monaural8Bit, 48000, 512}),
    [](const testing::TestParamInfo<MixFormatCase>& info) { return std::string(info.param.name); });

TEST_P(MixFormatTest, SharedModeAdoptsTheMixFormat)
{
    VirtualEndpointSettings settings = SteppedEndpoint();
    settings.mixFormat = GetParam().mixFormat;
    Make(settings);
    // The mode changes even when this throws, which is why the checks below hold for accepted and
    // refused formats alike.
    EXPECT_EQ(ResultCodeOf([&] { device->SetShared(true); }), GetParam().result);
    EXPECT_TRUE(device->IsShared());
    EXPECT_EQ(device->GetSampleType(), GetParam().sampleType);
    EXPECT_EQ(device->GetSamplingRate(), GetParam().samplingRate);
    // One period is rounded to whole frames before it is doubled: 10 ms at 22050 Hz are 220.5
    // frames, taken as 221, so the buffer has 442 and not 441.
    EXPECT_EQ(device->GetBufferFrames(), GetParam().bufferFrames);
    EXPECT_FALSE(device->IsActive());
}

TEST_F(DeviceTest, SharedModeQueuesTwoDefaultPeriodsAndRendersWhatIsFree)
{
    Make();
    device->SetShared(true);
    device->Start();
    const auto initialization = endpoint->GetLastInitialization();
    ASSERT_TRUE(initialization);
    EXPECT_EQ(initialization->shareMode, ShareMode::Shared);
    // Two default periods of 100000 units. The period itself is passed as 0, since in shared mode
    // the audio engine sets it.
    EXPECT_EQ(initialization->bufferDuration, 200000);
    EXPECT_EQ(initialization->periodicity, 0);
    EXPECT_EQ(initialization->format, WaveFormatExtensible::IeeeFloat(2, 48000, 32));
    for (int tick = 0; tick < 3; ++tick)
    {
        ASSERT_TRUE(endpoint->Tick());
    }
    // The queue is empty at the first wake, so all 960 frames are free; each later tick has played
    // one period of 480 and frees just that.
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{960, 480, 480}));
    EXPECT_EQ(endpoint->GetRecordedBytes(), recorder.GetWrittenBytes());
}

TEST_F(DeviceTest, TwentyFourBitStreamsAskForThreeQuartersOfTheFreeFrames)
{
    VirtualEndpointSettings settings = SteppedEndpoint();
    settings.mixFormat = ExtensiblePcm(2, 48000, 24);
    Make(settings);
    device->SetShared(true);
    device->Start();
    ASSERT_TRUE(endpoint->Tick());
    ASSERT_TRUE(endpoint->Tick());
    // At the first wake 960 frames are free and 720 are asked for; the next period frees 480,
    // which gives 360.
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{720, 360}));
}

TEST_F(DeviceTest, ChangingTheModeWhileActiveRestartsInTheNewMode)
{
    Make();
    device->Start();
    ASSERT_TRUE(endpoint->Tick());
    device->SetShared(true);
    EXPECT_TRUE(device->IsActive());
    EXPECT_EQ(device->GetSampleType(), AudioSampleType::StereoFloat);
    // The stream of the old mode cannot be reused, so the switch initialises a second one and
    // starts it without another call to Start.
    EXPECT_EQ(endpoint->GetInitializeCount(), 2u);
    EXPECT_EQ(endpoint->GetLastInitialization()->shareMode, ShareMode::Shared);

    // Setting the mode it already has must not interrupt the running stream.
    device->SetShared(true);
    EXPECT_EQ(endpoint->GetInitializeCount(), 2u);
    ASSERT_TRUE(endpoint->Tick());

    device->SetShared(false);
    EXPECT_TRUE(device->IsActive());
    EXPECT_EQ(device->GetSampleType(), AudioSampleType::Stereo16Bit);
    EXPECT_EQ(device->GetBufferFrames(), 512u);
    EXPECT_EQ(endpoint->GetInitializeCount(), 3u);
    ASSERT_TRUE(endpoint->Tick());
    // The 960 shows that the shared stream began with an empty queue, and the last 512 that the
    // exclusive buffer size came back with its mode.
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{512, 960, 512}));
}

TEST_F(DeviceTest, AFailingInitialisationLeavesTheDeviceInactive)
{
    VirtualEndpointSettings settings = SteppedEndpoint();
    settings.initializeResult = AUDCLNT_E_DEVICE_IN_USE;
    Make(settings);
    EXPECT_EQ(ResultCodeOf([&] { device->Start(); }), AUDCLNT_E_DEVICE_IN_USE);
    EXPECT_FALSE(device->IsActive());
    // The failed start must not leave a started stream behind on the endpoint.
    EXPECT_FALSE(endpoint->Tick());
}

TEST_F(DeviceTest, AFailingStartWithdrawsTheSubscriptionItMade)
{
    VirtualEndpointSettings settings = SteppedEndpoint();
    settings.startResult = AUDCLNT_E_DEVICE_INVALIDATED;
    // Made without a subscription, so that only StartWithHandler can attach the recorder.
    Make(settings, false);
    EXPECT_EQ(ResultCodeOf([&] { device->StartWithHandler(recorder.Handler()); }),
              AUDCLNT_E_DEVICE_INVALIDATED);
    EXPECT_FALSE(device->IsActive());
    // Raises the event directly: a handler left behind by the failed start would record a call
    // here.
    device->DataRequired(device.get(), AudioOutput::DataRequiredEventArgs{});
    EXPECT_TRUE(recorder.GetFrameCounts().empty());
}

TEST_F(DeviceTest, AStartWithAHandlerSubscribesItOnce)
{
    Make(SteppedEndpoint(), false);
    EXPECT_NE(device->StartWithHandler(recorder.Handler()), nullptr);
    ASSERT_TRUE(endpoint->Tick());
    // A handler subscribed twice would be called twice in this one step.
    EXPECT_EQ(recorder.GetFrameCounts().size(), 1u);
}

// Two ticks: the second render step can only run once the first step's error has been kept.
TEST_F(DeviceTest, AThrowingHandlerLeavesTheRenderThreadRunningAndItsErrorIsKept)
{
    Make();
    // Calls count from 0, so the first render step throws and the second runs normally.
    recorder.ThrowOnCall(0);
    device->Start();
    ASSERT_TRUE(endpoint->Tick());
    ASSERT_TRUE(endpoint->Tick());
    EXPECT_EQ(recorder.GetFrameCounts().size(), 2u);
    // The failed step returned its buffer all the same.
    EXPECT_EQ(endpoint->GetRecordedBytes().size(), 2u * 512 * 4);
    // The second step succeeded without clearing the error of the first.
    const auto error = device->GetLastRenderError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetResultCode(), Core::E_UNEXPECTED);
}

TEST_F(DeviceTest, ABackendErrorIsKeptAndTheNextWakeRendersAgain)
{
    Make();
    EXPECT_FALSE(device->GetLastRenderError());
    device->Start();
    endpoint->SetBufferResult(AUDCLNT_E_DEVICE_INVALIDATED);
    // A failed borrow also ends a step, so Tick returns true although nothing was rendered.
    ASSERT_TRUE(endpoint->Tick());
    endpoint->SetBufferResult(Core::S_OK);
    ASSERT_TRUE(endpoint->Tick());
    // The handler was not called in the failed step, because there was no buffer for it to fill.
    EXPECT_EQ(recorder.GetFrameCounts(), (std::vector<std::uint64_t>{512}));
    const auto error = device->GetLastRenderError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetResultCode(), AUDCLNT_E_DEVICE_INVALIDATED);
}

TEST_F(DeviceTest, DestroyingAnActiveDeviceStopsItsStreamAndThread)
{
    Make();
    device->SetShared(true);
    device->Start();
    ASSERT_TRUE(endpoint->Tick());
    device.reset();
    // The test's own reference keeps the endpoint alive, so it can still be asked whether a stream
    // is started.
    EXPECT_FALSE(endpoint->Tick());
}

} // namespace
} // namespace Orbilex::Multimedia::Testing
