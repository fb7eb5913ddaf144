#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "Orbilex/Multimedia/AudioOutput.h"
#include "RenderRecorder.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/ScopedEnvironmentVariable.h"
#include "TestSupport/TemporaryFolder.h"

namespace Orbilex::Multimedia::Testing
{
namespace
{

using Audio::AudioSampleType;
using Velmora::TestSupport::ReadBytes;
using Velmora::TestSupport::ScopedEnvironmentVariable;
using Velmora::TestSupport::TemporaryFolder;

// libasound reads the configuration that ALSA_CONFIG_PATH names instead of the system's: one
// default PCM that records every frame into a file and plays it to nothing.
class AlsaBackendTest : public testing::Test
{
protected:
    AlsaBackendTest()
    {
        std::ofstream(folder.Path("asound.conf"))
            << "pcm.!default { type file; slave.pcm { type null }; file \""
            << folder.Path("recording.raw").string()
            << "\"; format \"raw\"; hint { show on; description \"Test output\" } }\n";
        snd_config_update_free_global();
    }

    ~AlsaBackendTest() override { snd_config_update_free_global(); }

    std::vector<std::byte> RecordedBytes() const
    {
        std::vector<std::byte> bytes;
        for (const std::uint8_t byte : ReadBytes(folder.Path("recording.raw")))
        {
            bytes.push_back(static_cast<std::byte>(byte));
        }
        return bytes;
    }

    TemporaryFolder folder;
    const ScopedEnvironmentVariable configurationPath{"ALSA_CONFIG_PATH", folder.Path("asound.conf").c_str()};
    std::shared_ptr<Core::ComInitializer> comInitializer = std::make_shared<Core::ComInitializer>();
};

TEST_F(AlsaBackendTest, TheConfigurationsOutputIsTheDefaultDeviceNamedByItsDescription)
{
    const AudioOutput output(comInitializer, AudioBackend::Alsa());
    ASSERT_EQ(output.GetDevices().size(), 1u);
    const std::shared_ptr<AudioOutput::Device>& device = output.GetDevices().front();
    EXPECT_EQ(device->GetId(), L"default");
    EXPECT_EQ(device->GetName(), L"Test output");
    EXPECT_EQ(output.GetDefaultMultimediaDevice(), device);
}

struct ModeCase
{
    bool shared;
    AudioSampleType sampleType;
    std::uint64_t bufferFrames;
};

class AlsaRenderTest : public AlsaBackendTest, public testing::WithParamInterface<ModeCase>
{
};

// Shared mode plays float stereo at the rate that the PCM prefers with two 10 ms periods; exclusive
// mode finds no card behind the PCM and opens the PCM itself at 16-bit stereo.
INSTANTIATE_TEST_SUITE_P(Modes, AlsaRenderTest,
                         testing::Values(ModeCase{true, AudioSampleType::StereoFloat, 960},
                                         ModeCase{false, AudioSampleType::Stereo16Bit, 512}));

// The null PCM takes frames as fast as they come, so the test stops after the pattern and sees
// the steps after it, silent, in the file or lost on closing.
TEST_P(AlsaRenderTest, EveryRenderedFrameReachesThePcm)
{
    const std::size_t frameBytes = GetParam().shared ? 8 : 4;
    const std::size_t patternBytes = 4800 * frameBytes;
    RenderRecorder recorder;
    recorder.LimitPattern(patternBytes);
    std::vector<std::byte> written;
    {
        const AudioOutput output(comInitializer, AudioBackend::Alsa());
        ASSERT_EQ(output.GetDevices().size(), 1u);
        AudioOutput::Device& device = *output.GetDevices().front();
        device.SetShared(GetParam().shared);
        EXPECT_EQ(device.GetSampleType(), GetParam().sampleType);
        EXPECT_EQ(device.GetSamplingRate(), 48000);
        EXPECT_EQ(device.GetBufferFrames(), GetParam().bufferFrames);

        void* const token = device.StartWithHandler(recorder.Handler());
        // A step after the one that completes the pattern begins only once that one is written.
        const auto isPatternWritten = [&]
        {
            const std::vector<std::uint64_t> calls = recorder.GetFrameCounts();
            return recorder.GetWrittenBytes().size() >= patternBytes + calls.back() * frameBytes;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((recorder.GetFrameCounts().empty() || !isPatternWritten()) &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        device.Stop();
        device.DataRequired -= token;
        EXPECT_FALSE(device.GetLastRenderError());
        written = recorder.GetWrittenBytes();
        ASSERT_GT(written.size(), patternBytes);
    }
    // Closing the PCM, with the output, completes the file.
    const std::vector<std::byte> recorded = RecordedBytes();
    ASSERT_GE(recorded.size(), patternBytes);
    ASSERT_LE(recorded.size(), written.size());
    EXPECT_EQ(recorded.size() % frameBytes, 0u);
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.begin() + patternBytes, written.begin()));
    EXPECT_TRUE(std::all_of(recorded.begin() + patternBytes, recorded.end(),
                            [](std::byte b) { return b == std::byte{0}; }));
}

} // namespace
} // namespace Orbilex::Multimedia::Testing
