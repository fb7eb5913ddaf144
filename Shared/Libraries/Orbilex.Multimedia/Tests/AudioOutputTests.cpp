/*
 * Tests how an audio output turns a backend's endpoints into its device list and default device,
 * and which failures it tolerates. Most tests pass in prepared endpoints with manual clocks and
 * never start them. The last one takes the virtual backend by name and lets it render on its own
 * clock, so it waits for calls instead of stepping through them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Backends/Virtual/VirtualEndpoint.h"
#include "EndpointBackend.h"
#include "Orbilex/Multimedia/AudioOutput.h"
#include "RenderRecorder.h"
#include "TestSupport/ComFailure.h"

namespace Orbilex::Multimedia::Testing
{
namespace
{

using Backends::VirtualEndpoint;
using Velmora::TestSupport::ResultCodeOf;

Core::ComPointer<IMMDevice> Endpoint(const wchar_t* id, Core::HRESULT idResult = Core::S_OK)
{
    VirtualEndpointSettings settings;
    settings.id = id;
    settings.name = std::wstring(L"Speakers ") + id;
    settings.clock = VirtualClock::Manual;
    // A failing result makes the endpoint unusable, because a device reads the id while it is
    // being constructed.
    settings.idResult = idResult;
    return Core::MakeComObject<VirtualEndpoint>(std::move(settings));
}

std::vector<std::wstring> IdsOf(const AudioOutput& output)
{
    std::vector<std::wstring> ids;
    for (const auto& device : output.GetDevices())
    {
        ids.push_back(device->GetId());
    }
    return ids;
}

class AudioOutputTest : public testing::Test
{
protected:
    std::shared_ptr<Core::ComInitializer> comInitializer = std::make_shared<Core::ComInitializer>();
};

TEST_F(AudioOutputTest, TheDefaultDeviceIsTheListedDeviceWithTheSameId)
{
    // The platform hands out a separate endpoint object for the default.
    const AudioOutput output(
        comInitializer, EndpointBackend({Endpoint(L"a"), Endpoint(L"b"), Endpoint(L"c")}, Endpoint(L"b")));
    ASSERT_EQ(IdsOf(output), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    // Compares the pointers, so the default must be the listed object itself and not a second
    // device with an equal id.
    EXPECT_EQ(output.GetDefaultMultimediaDevice(), output.GetDevices()[1]);
}

TEST_F(AudioOutputTest, ADefaultOutsideTheListIsADeviceOfItsOwn)
{
    const AudioOutput output(comInitializer, EndpointBackend({Endpoint(L"a")}, Endpoint(L"elsewhere")));
    // The default does not join the list, which keeps its single entry.
    ASSERT_EQ(output.GetDevices().size(), 1u);
    ASSERT_TRUE(output.GetDefaultMultimediaDevice());
    EXPECT_EQ(output.GetDefaultMultimediaDevice()->GetId(), L"elsewhere");
}

TEST_F(AudioOutputTest, WithoutEndpointsThereAreNoDevicesAndNoDefault)
{
    const AudioOutput output(comInitializer, EndpointBackend({}, nullptr));
    EXPECT_TRUE(output.GetDevices().empty());
    EXPECT_FALSE(output.GetDefaultMultimediaDevice());
}

TEST_F(AudioOutputTest, EndpointsThatCannotBeFetchedOrOpenedAreLeftOut)
{
    // The null entry is an endpoint that cannot be fetched, and the broken ones fail when their id
    // is read. Neither stops the others from being listed, and a default that fails the same way
    // leaves none.
    const AudioOutput output(
        comInitializer, EndpointBackend({Endpoint(L"a"), nullptr,
                                         Endpoint(L"broken", AUDCLNT_E_DEVICE_INVALIDATED), Endpoint(L"d")},
                                        Endpoint(L"broken", AUDCLNT_E_DEVICE_INVALIDATED)));
    EXPECT_EQ(IdsOf(output), (std::vector<std::wstring>{L"a", L"d"}));
    EXPECT_FALSE(output.GetDefaultMultimediaDevice());
}

TEST_F(AudioOutputTest, ABackendThatMakesNoEnumeratorFailsConstructionWithItsResult)
{
    const AudioBackend refusing([](IMMDeviceEnumerator**) { return Core::REGDB_E_CLASSNOTREG; });
    // The output is constructed inside the lambda, so ResultCodeOf can catch what its constructor
    // throws.
    EXPECT_EQ(ResultCodeOf([&] { AudioOutput output(comInitializer, refusing); }), Core::REGDB_E_CLASSNOTREG);
}

TEST_F(AudioOutputTest, TheVirtualBackendIsTheNamedOneAndRendersOnItsOwnClock)
{
    // Declared before the output, so it still exists when the output and its render threads go.
    RenderRecorder recorder;
    const AudioOutput output(comInitializer, AudioBackend::Named("virtual"));
    ASSERT_EQ(output.GetDevices().size(), 2u);
    EXPECT_EQ(output.GetDevices()[0]->GetName(), L"Virtual speakers");
    EXPECT_EQ(output.GetDevices()[1]->GetName(), L"Virtual headphones");
    ASSERT_EQ(output.GetDefaultMultimediaDevice(), output.GetDevices()[0]);

    AudioOutput::Device& device = *output.GetDevices()[1];
    device.SetShared(true);
    // At this rate a period of 10 ms has 441 frames and the queue of two periods 882, the numbers
    // checked below.
    EXPECT_EQ(device.GetSamplingRate(), 44100);
    void* const token = device.StartWithHandler(recorder.Handler());
    // Keeps a stalled stream from hanging the test; the check for three calls then fails instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder.GetFrameCounts().size() < 3 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Stopped before the counts are read, so the checks work on a finished list.
    device.Stop();
    device.DataRequired -= token;
    const std::vector<std::uint64_t> frameCounts = recorder.GetFrameCounts();
    ASSERT_GE(frameCounts.size(), 3u);
    // The queue is empty at the first wake; later wakes find whole periods played: one, two on a
    // loaded machine, or none when a period passed while the step was filling the queue.
    EXPECT_EQ(frameCounts[0], 882u);
    for (std::size_t call = 1; call < frameCounts.size(); ++call)
    {
        EXPECT_TRUE(frameCounts[call] % 441 == 0 && frameCounts[call] <= 882) << frameCounts[call];
    }
}

} // namespace
} // namespace Orbilex::Multimedia::Testing
