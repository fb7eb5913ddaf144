#include "CliTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Cli::Testing
{
namespace
{

// The samples of a WAVE file of 32-bit floats as export writes it: a 58-byte header, then the data.
std::vector<float> ExportedValues(const std::string& bytes)
{
    // The data chunk's size field ends the 58-byte header; the smpl chunk follows the data.
    constexpr std::size_t HeaderSize = 58;
    std::uint32_t dataSize = 0;
    std::memcpy(&dataSize, bytes.data() + HeaderSize - sizeof(dataSize), sizeof(dataSize));
    std::vector<float> values(dataSize / sizeof(float));
    std::memcpy(values.data(), bytes.data() + HeaderSize, values.size() * sizeof(float));
    return values;
}

// Interleaved 32-bit float stereo frames, as ALSA's file plugin records them.
std::vector<std::array<float, 2>> RecordedFrames(const std::string& bytes)
{
    std::vector<std::array<float, 2>> frames(bytes.size() / (2 * sizeof(float)));
    std::memcpy(frames.data(), bytes.data(), frames.size() * 2 * sizeof(float));
    return frames;
}

struct Rendering
{
    std::int32_t samplingRate = 0;
    Orbilex::Audio::AudioSampleType sampleType{};
    std::vector<std::array<float, 2>> frames;
};

Rendering ReadRendering(const fs::path& path)
{
    Orbilex::Core::FileStream file(path.wstring(), Orbilex::Core::Stream::Mode::Read);
    Orbilex::Multimedia::WaveStream wave(file);
    Rendering rendering{wave.GetSamplingRate(), wave.GetSampleType(), {}};
    std::vector<Orbilex::Audio::StereoSample<float>> frames(static_cast<std::size_t>(wave.GetSize()));
    frames.resize(wave.Read(frames.size(), frames.data()));
    for (const auto& frame : frames)
    {
        rendering.frames.push_back({frame.left, frame.right});
    }
    return rendering;
}

// Plays through ALSA for real: a test configuration replaces the system's with a default device that writes
// every frame to a file and plays nothing.
class PlayTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        recording = folder / "played.raw";
        WriteText(folder / "asound.conf",
                  "pcm.!default { type file; slave.pcm { type null }; file \"" + recording.string() +
                      "\"; format \"raw\"; hint { show on; description \"Test output\" } }\n");
        program->SetEnvironment("VELMORA_AUDIO", "");
        program->SetEnvironment("ALSA_CONFIG_PATH", (folder / "asound.conf").string());
        // 2400 points of a 440 Hz sine at 48 kHz, so one point plays per frame of the 48 kHz device.
        MakePair({Corpus("sox-s16-mono-48000.wav")});
    }

    fs::path recording;
};

TEST_F(PlayTest, ListsTheTestDeviceAsSelected)
{
    const Json devices = SucceedJson({"devices"});
    ASSERT_FALSE(devices["AudioOutputDeviceNames"].empty());
    const int selected = devices["SelectedAudioOutputDeviceId"];
    ASSERT_GE(selected, 0);
    EXPECT_EQ(devices["AudioOutputDeviceNames"][selected], "Test output");
}

TEST_F(PlayTest, PlaysTheDecodedSampleAndThenItsLoop)
{
    Succeed({"export", "pair", "0", "decoded.wav"});
    const std::vector<float> decoded = ExportedValues(ReadText(folder / "decoded.wav"));
    ASSERT_EQ(decoded.size(), 2400u);
    const Json sample = SucceedJson({"show", "pair", "sample", "0"});
    const std::size_t loop = sample["LoopAddress"];

    Succeed({"play", "pair", "0", "--seconds", "0.3"});
    const auto frames = RecordedFrames(ReadText(recording));
    // Silence until the sample starts; then every frame carries one decoded point on both channels.
    std::size_t first = 0;
    while (first < frames.size() && frames[first][0] == 0.0f)
    {
        ++first;
    }
    std::size_t firstSounding = 0;
    while (firstSounding < decoded.size() && decoded[firstSounding] == 0.0f)
    {
        ++firstSounding;
    }
    const std::size_t start = first - firstSounding;
    ASSERT_GE(first, firstSounding);
    ASSERT_GE(frames.size(), start + decoded.size() + (decoded.size() - loop)) << frames.size();
    for (std::size_t point = 0; point < decoded.size(); ++point)
    {
        ASSERT_EQ(frames[start + point][0], decoded[point]) << point;
        ASSERT_EQ(frames[start + point][1], decoded[point]) << point;
    }
    // Past the end it goes on from the loop address.
    for (std::size_t point = loop; point < decoded.size(); ++point)
    {
        ASSERT_EQ(frames[start + decoded.size() + point - loop][0], decoded[point]) << point;
    }
}

// --render writes, without a device, the very frames that the device gets once the sample starts.
TEST_F(PlayTest, RenderWritesWhatTheDeviceGets)
{
    Succeed({"play", "pair", "0", "--seconds", "0.3"});
    const auto played = RecordedFrames(ReadText(recording));
    Succeed({"play", "pair", "0", "--seconds", "0.3", "--render", "rendered.wav"});
    const Rendering rendered = ReadRendering(folder / "rendered.wav");
    EXPECT_EQ(rendered.samplingRate, 48000);
    EXPECT_EQ(rendered.sampleType, Orbilex::Audio::AudioSampleType::StereoFloat);
    ASSERT_EQ(rendered.frames.size(), 14400u);

    std::size_t firstRendered = 0;
    while (firstRendered < rendered.frames.size() && rendered.frames[firstRendered][0] == 0.0f)
    {
        ++firstRendered;
    }
    std::size_t firstPlayed = 0;
    while (firstPlayed < played.size() && played[firstPlayed][0] == 0.0f)
    {
        ++firstPlayed;
    }
    ASSERT_LT(firstRendered, rendered.frames.size());
    ASSERT_GE(firstPlayed, firstRendered);
    const std::size_t shift = firstPlayed - firstRendered;
    ASSERT_GE(played.size(), shift + 4800);
    for (std::size_t frame = 0; frame < 4800; ++frame)
    {
        ASSERT_EQ(rendered.frames[frame], played[shift + frame]) << frame;
    }
}

TEST_F(PlayTest, ARenderingThatCannotBeWrittenNamesItsFileAndADeviceIsNoChoiceForIt)
{
    const RunResult unwritable = Run({"play", "pair", "0", "--render", "missing/rendered.wav"});
    EXPECT_EQ(unwritable.exitStatus, 1);
    EXPECT_EQ(unwritable.errors.rfind("velmora: missing/rendered.wav: ", 0), 0u) << unwritable.errors;
    const RunResult withDevice = Run({"play", "pair", "0", "--render", "rendered.wav", "--device", "0"});
    EXPECT_EQ(withDevice.exitStatus, 2);
    EXPECT_FALSE(fs::exists(folder / "rendered.wav"));
}

// The demo's top zones are a stereo pad: Demo-L plays its left sample on the left, Demo-R its right one.
TEST_F(PlayTest, PlayKeyRendersBothLayersOfTheKeyPlaysItOnTheDeviceAndRefusesAnUnknownKey)
{
    Succeed({"demo", "demo"});
    Succeed({"play-key", "demo", "0", "C5", "--seconds", "0.5", "--render", "key.wav"});
    const Rendering rendered = ReadRendering(folder / "key.wav");
    ASSERT_EQ(rendered.frames.size(), 24000u);
    bool sidesDiffer = false;
    float loudest = 0.0f;
    for (const auto& frame : rendered.frames)
    {
        sidesDiffer = sidesDiffer || frame[0] != frame[1];
        loudest = std::max({loudest, std::abs(frame[0]), std::abs(frame[1])});
    }
    EXPECT_TRUE(sidesDiffer);
    EXPECT_GT(loudest, 0.1f);

    Succeed({"play-key", "demo", "0", "60", "--seconds", "0.1"});
    EXPECT_FALSE(RecordedFrames(ReadText(recording)).empty());

    const RunResult unknownKey = Run({"play-key", "demo", "0", "H4", "--render", "none.wav"});
    EXPECT_EQ(unknownKey.exitStatus, 2);
    EXPECT_NE(unknownKey.errors.find("H4 is neither a key"), std::string::npos) << unknownKey.errors;
}

TEST_F(PlayTest, ADeviceThatDoesNotExistIsRefused)
{
    const RunResult result = Run({"play", "pair", "0", "--device", "9", "--seconds", "0.1"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors.rfind("velmora: device 9 does not exist (0 to ", 0), 0u) << result.errors;
}

} // namespace
} // namespace Velmora::Cli::Testing
