// export-instrument end to end: the files it writes, played by a software sampler (FluidSynth renders the
// SoundFont) and read back, against the instrument's own audition of the same keys.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <span>
#include <sstream>

#include "CliTest.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/FrequencyEstimate.h"
#include "TestSupport/WaveFileContents.h"
#include "Tools/InstrumentFile.h"

namespace Velmora::Cli::Testing
{
namespace
{

using Orbilex::Audio::AudioSampleType;
using Orbilex::Audio::StereoSample;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

constexpr std::int32_t RenderRate = 48000;
// Each note of the MIDI file sounds for a second, and the next begins half a second after it ends.
constexpr double NoteSeconds = 1.0;
constexpr double NoteSpacing = 1.5;

struct Channels
{
    std::int32_t rate = 0;
    int channelCount = 0;
    std::vector<float> left;
    std::vector<float> right;
};

Channels ReadChannels(const fs::path& path)
{
    const auto contents = TestSupport::WaveFileContents::Read(path);
    Channels channels{contents.rate, static_cast<int>(contents.channelCount), {}, {}};
    for (const auto& frame : contents.frames)
    {
        channels.left.push_back(frame.left);
        channels.right.push_back(frame.right);
    }
    return channels;
}

// The frequency between the two times, in seconds.
double EstimateFrequency(const std::vector<float>& values, double fromSeconds, double toSeconds,
                         std::int32_t rate)
{
    const std::size_t first = std::min(values.size(), static_cast<std::size_t>(fromSeconds * rate));
    const std::size_t last = std::min(values.size(), static_cast<std::size_t>(toSeconds * rate));
    return TestSupport::EstimateFrequency(std::span(values).subspan(first, last - first), rate);
}

using TestSupport::Cents;

double RootMeanSquare(const std::vector<float>& values, double fromSeconds, double toSeconds)
{
    const auto first = static_cast<std::size_t>(fromSeconds * RenderRate);
    const auto last = std::min(values.size(), static_cast<std::size_t>(toSeconds * RenderRate));
    double sum = 0.0;
    for (std::size_t k = first; k < last; ++k)
    {
        sum += static_cast<double>(values[k]) * values[k];
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

double Decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// Seconds of sines (one per side, the right one only for a stereo file) in a 16-bit WAVE file.
void WriteSines(const fs::path& path, std::int32_t rate, double seconds, double leftFrequency,
                double rightFrequency = 0.0)
{
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<StereoSample<float>> frames(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        const double time = static_cast<double>(k) / rate;
        frames[k] = {static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * leftFrequency * time)),
                     static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * rightFrequency * time))};
    }
    FileStream file(path.wstring(), Stream::Mode::Write);
    WaveStream wave(file);
    wave.SetFormat(rate,
                   rightFrequency > 0.0 ? AudioSampleType::Stereo16Bit : AudioSampleType::Monaural16Bit);
    wave.Write(frames.size(), frames.data());
    wave.Detach();
}

std::string VariableLength(std::uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
    {
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    return bytes;
}

struct Note
{
    // A key alone is struck at velocity 100.
    Note(int key, int velocity = 100) : key(key), velocity(velocity) {}

    int key;
    int velocity;
};

// A standard MIDI file of one track, 120 beats a minute at 480 ticks a beat: the notes one after another,
// each for NoteSeconds.
std::string MidiFile(const std::vector<Note>& notes)
{
    constexpr std::uint32_t TicksPerSecond = 960;
    const auto noteTicks = static_cast<std::uint32_t>(NoteSeconds * TicksPerSecond);
    const auto gapTicks = static_cast<std::uint32_t>((NoteSpacing - NoteSeconds) * TicksPerSecond);
    std::string track;
    for (std::size_t k = 0; k < notes.size(); ++k)
    {
        const auto key = static_cast<char>(notes[k].key);
        track += VariableLength(k == 0 ? 0 : gapTicks) +
                 std::string{'\x90', key, static_cast<char>(notes[k].velocity)};
        track += VariableLength(noteTicks) + std::string{'\x80', key, 0};
    }
    track += std::string("\0\xFF\x2F\0", 4);
    const auto word = [](std::uint32_t value)
    {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk" +
           word(static_cast<std::uint32_t>(track.size())) + track;
}

std::optional<fs::path> FindFluidSynth()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    for (std::string entry; std::getline(folders, entry, ':');)
    {
        if (fs::exists(fs::path(entry) / "fluidsynth"))
        {
            return fs::path(entry) / "fluidsynth";
        }
    }
    return std::nullopt;
}

// The regions of an SFZ file as opcode-to-value maps, in their order.
std::vector<std::map<std::string, std::string>> Regions(const std::string& text)
{
    std::vector<std::map<std::string, std::string>> regions;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line == "<region>")
        {
            regions.emplace_back();
        }
        else if (const auto equals = line.find('='); !regions.empty() && equals != std::string::npos)
        {
            regions.back()[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return regions;
}

// The exported WAVE file of the fixture's C4 tone: of the type, with C4 as its unity note and the loop
// over the last tenth that add-wav gave it.
void ExpectToneC4File(const fs::path& path, AudioSampleType type)
{
    FileStream file(path.wstring(), Stream::Mode::Read);
    WaveStream wave(file);
    EXPECT_EQ(wave.GetSampleType(), type);
    ASSERT_NE(wave.GetSamplerChunk(), nullptr);
    EXPECT_EQ(wave.GetSamplerChunk()->GetHeader().unityNote, 60u);
    const auto loop = wave.GetSamplerChunk()->GetFirstLoop();
    ASSERT_TRUE(loop.has_value());
    EXPECT_EQ(loop->start, 43200u);
    EXPECT_EQ(loop->end, 47999u);
}

// Multisample Tone: a looping 480 Hz sine at 48 kHz at C4 and a 441 Hz one at 44.1 kHz at C5, each a second
// long, which add-wav loops over its last tenth, a whole number of periods.
class InstrumentExportTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        WriteSines(folder / "Tone C4.wav", 48000, 1.0, 480.0);
        WriteSines(folder / "Tone C5.wav", 44100, 1.0, 441.0);
        Succeed({"new", "pair"});
        Succeed({"add-wav", "pair", "Tone C4.wav", "Tone C5.wav", "--multisample", "Tone", "--no-normalize"});
    }

    // FluidSynth's rendering of the keys, one after another, from the SoundFont, without reverb and chorus;
    // 16-bit, or float to keep what lies below its last bit.
    Channels RenderWithFluidSynth(const fs::path& fluidSynth, const std::string& font,
                                  const std::vector<Note>& notes, const std::string& format = "s16") const
    {
        WriteText(folder / "keys.mid", MidiFile(notes));
        TestSupport::ProgramRunner runner(fluidSynth, folder);
        const RunResult rendered = runner.Run({"-ni", "-R", "0", "-C", "0", "-O", format, "-F", "fluid.wav",
                                               "-r", std::to_string(RenderRate), font, "keys.mid"});
        EXPECT_EQ(rendered.exitStatus, 0) << rendered.errors;
        return ReadChannels(folder / "fluid.wav");
    }

    // The frequency of the instrument's own audition of the key, after its first 0.2 s.
    double AuditionFrequency(int multisample, int key) const
    {
        Succeed({"play-key", "pair", std::to_string(multisample), std::to_string(key), "--seconds", "0.8",
                 "--render", "key.wav"});
        return EstimateFrequency(ReadChannels(folder / "key.wav").left, 0.2, 0.8, RenderRate);
    }
};

TEST_F(InstrumentExportTest, FluidSynthPlaysTheSoundFontsKeysAtThePitchesOfTheInstrumentsOwnAudition)
{
    const std::optional<fs::path> fluidSynth = FindFluidSynth();
    if (!fluidSynth)
    {
        GTEST_SKIP() << "fluidsynth is not installed (scripts/setup.sh installs it)";
    }
    // Half a semitone up in the first zone; the second sample at a rate that is no standard one, so that
    // its loop is resampled to a whole number of points and the file carries the rest as a tune.
    Succeed({"set", "pair", "index", "0", "0", "Pitch=64", "Level=-6"});
    Succeed({"set", "pair", "sample", "1", "Pitch=-150"});
    // Reversed, the first sample plays its loop backwards, all of it at the loop's tune.
    Succeed({"set", "pair", "sample", "0", "Reverse=true", "LoopTune=30"});
    Succeed({"export-instrument", "pair", "0", "tone.sf2"});

    const std::vector<int> keys{36, 55, 60, 66, 67, 72, 84, 96};
    const Channels rendered =
        RenderWithFluidSynth(*fluidSynth, "tone.sf2", std::vector<Note>(keys.begin(), keys.end()));
    ASSERT_EQ(rendered.rate, RenderRate);
    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        const double start = static_cast<double>(k) * NoteSpacing;
        const double measured = EstimateFrequency(rendered.left, start + 0.2, start + 0.8, RenderRate);
        const double expected = AuditionFrequency(0, keys[k]);
        ASSERT_GT(expected, 0.0) << "key " << keys[k];
        EXPECT_NEAR(Cents(measured, expected), 0.0, 5.0)
            << "key " << keys[k] << ": " << measured << " Hz against " << expected << " Hz";
    }
}

TEST_F(InstrumentExportTest, FluidSynthScalesTheLevelByTheVelocityAsTheInstrumentsAuditionDoes)
{
    const std::optional<fs::path> fluidSynth = FindFluidSynth();
    if (!fluidSynth)
    {
        GTEST_SKIP() << "fluidsynth is not installed (scripts/setup.sh installs it)";
    }
    Succeed({"export-instrument", "pair", "0", "tone.sf2"});
    const Channels rendered = RenderWithFluidSynth(*fluidSynth, "tone.sf2", {{60, 127}, {60, 64}});
    const double played = Decibels(RootMeanSquare(rendered.left, NoteSpacing + 0.2, NoteSpacing + 0.8) /
                                   RootMeanSquare(rendered.left, 0.2, 0.8));
    const auto audition = [this](int velocity)
    {
        Succeed({"play-key", "pair", "0", "60", "--seconds", "0.8", "--velocity", std::to_string(velocity),
                 "--render", "key.wav"});
        return RootMeanSquare(ReadChannels(folder / "key.wav").left, 0.2, 0.8);
    };
    EXPECT_NEAR(played, Decibels(audition(64) / audition(127)), 0.5);
}

TEST_F(InstrumentExportTest, TheSfzRegionsCarryTheZonesAndItsWaveFilesTheLoops)
{
    Succeed({"set", "pair", "index", "0", "0", "Level=-6", "Pitch=-192"});
    Succeed({"set", "pair", "index", "0", "1", "ConstantPitch=true"});
    Succeed({"set", "pair", "sample", "1", "OneShot=true"});
    const RunResult exported = Run({"export-instrument", "pair", "0", "tone.sfz"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.errors;
    EXPECT_EQ(exported.errors, "");

    const std::string text = ReadText(folder / "tone.sfz");
    EXPECT_NE(text.find("default_path=tone/\n"), std::string::npos) << text;
    const auto regions = Regions(text);
    ASSERT_EQ(regions.size(), 2u) << text;
    // Pitch -192 is an eighth of an octave down: 150 cents, a semitone and a half.
    const std::vector<std::map<std::string, std::string>> expected{
        {{"sample", "Tone C4.wav"},
         {"lokey", "0"},
         {"hikey", "66"},
         {"pitch_keycenter", "60"},
         {"transpose", "-1"},
         {"tune", "-50"},
         {"volume", "-6"},
         {"loop_mode", "loop_continuous"},
         {"loop_start", "43200"},
         {"loop_end", "47999"}},
        {{"sample", "Tone C5.wav"},
         {"lokey", "67"},
         {"hikey", "127"},
         {"pitch_keycenter", "72"},
         {"pitch_keytrack", "0"},
         {"loop_mode", "no_loop"}},
    };
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ(regions[k], expected[k]) << "region " << k;
    }

    const Channels first = ReadChannels(folder / "tone" / "Tone C4.wav");
    EXPECT_EQ(first.rate, 48000);
    EXPECT_EQ(first.channelCount, 1);
    EXPECT_EQ(first.left.size(), 48000u);
    ExpectToneC4File(folder / "tone" / "Tone C4.wav", AudioSampleType::Monaural16Bit);
    EXPECT_EQ(ReadChannels(folder / "tone" / "Tone C5.wav").rate, 44100);

    // What the files cannot carry is said, and the files are written all the same.
    Succeed({"set", "pair", "index", "0", "1", "Level=3"});
    Succeed({"set", "pair", "sample", "0", "LoopTune=20"});
    const RunResult warned = Run({"export-instrument", "pair", "0", "tone.sf2"});
    EXPECT_EQ(warned.exitStatus, 0);
    EXPECT_EQ(
        warned.errors,
        "velmora: warning: sample 0 Tone C4: its loop plays 20 cents off its start, which a sampler's loop "
        "cannot; it loops at the start's pitch\n"
        "velmora: warning: keys 67 to 127 (Tone C5): a level above 0 dB cannot be carried; they play at "
        "0 dB\n");
    EXPECT_TRUE(fs::exists(folder / "tone.sf2"));
}

TEST_F(InstrumentExportTest, AStereoPairExportsAsOneStereoSoundWhoseSidesStayApart)
{
    WriteSines(folder / "Pad C4.wav", 48000, 1.0, 480.0, 240.0);
    Succeed({"add-wav", "pair", "Pad C4.wav", "--multisample", "Pad", "--no-normalize"});
    // Multisamples 1 and 2 are Pad-L and Pad-R.
    Succeed({"export-instrument", "pair", "2", "pad.sfz"});
    const auto regions = Regions(ReadText(folder / "pad.sfz"));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].at("sample"), "Pad C4.wav");
    EXPECT_EQ(regions[0].count("pan"), 0u);
    const Channels stereo = ReadChannels(folder / "pad" / "Pad C4.wav");
    EXPECT_EQ(stereo.channelCount, 2);
    EXPECT_NEAR(EstimateFrequency(stereo.left, 0.1, 0.9, 48000), 480.0, 0.5);
    EXPECT_NEAR(EstimateFrequency(stereo.right, 0.1, 0.9, 48000), 240.0, 0.5);

    const std::optional<fs::path> fluidSynth = FindFluidSynth();
    if (!fluidSynth)
    {
        GTEST_SKIP() << "fluidsynth is not installed (scripts/setup.sh installs it)";
    }
    Succeed({"export-instrument", "pair", "1", "pad.sf2"});
    const Channels rendered = RenderWithFluidSynth(*fluidSynth, "pad.sf2", {72});
    EXPECT_NEAR(Cents(EstimateFrequency(rendered.left, 0.2, 0.8, RenderRate), 960.0), 0.0, 5.0);
    EXPECT_NEAR(Cents(EstimateFrequency(rendered.right, 0.2, 0.8, RenderRate), 480.0), 0.0, 5.0);
}

// 24-bit points are the 16-bit ones with a low byte more: in the SFZ's WAVE files, and in the SoundFont's
// extra chunk of low bytes, which a reader of the file and FluidSynth both take.
TEST_F(InstrumentExportTest, TwentyFourBitPointsKeepWhatSixteenBitsRoundAway)
{
    Succeed({"export-instrument", "pair", "0", "tone16.sfz"});
    Succeed({"export-instrument", "pair", "0", "tone24.sfz", "--bits", "24"});
    const fs::path file24 = folder / "tone24" / "Tone C4.wav";
    ExpectToneC4File(file24, AudioSampleType::Monaural24Bit);
    const std::vector<float> points24 = ReadChannels(file24).left;
    const std::vector<float> points16 = ReadChannels(folder / "tone16" / "Tone C4.wav").left;
    ASSERT_EQ(points24.size(), points16.size());
    std::size_t offTheGrid = 0;
    for (std::size_t k = 0; k < points24.size(); ++k)
    {
        ASSERT_NEAR(points24[k], points16[k], 0.5 / 32768 + 1e-7) << "point " << k;
        offTheGrid += std::fmod(points24[k] * 32768.0f, 1.0f) != 0.0f;
    }
    EXPECT_GT(offTheGrid, points24.size() / 2);

    // The SoundFont's first sample reads back as the WAVE file's points.
    Succeed({"export-instrument", "pair", "0", "tone24.sf2", "--bits", "24"});
    const auto description = Core::Tools::InstrumentFile((folder / "tone24.sf2").wstring()).Describe(0);
    ASSERT_FALSE(description.regions.empty());
    const auto& region = description.regions.front();
    const std::vector<float> font = region.recording->readChannels().at(0);
    ASSERT_GE(font.size(), region.start + points24.size());
    for (std::size_t k = 0; k < points24.size(); ++k)
    {
        ASSERT_EQ(font[region.start + k], points24[k]) << "point " << k;
    }

    const std::optional<fs::path> fluidSynth = FindFluidSynth();
    if (!fluidSynth)
    {
        GTEST_SKIP() << "fluidsynth is not installed (scripts/setup.sh installs it)";
    }
    // FluidSynth plays the low bytes: the two depths sound the same note, apart only below the 16th bit.
    Succeed({"export-instrument", "pair", "0", "tone16.sf2"});
    const Channels rendered16 = RenderWithFluidSynth(*fluidSynth, "tone16.sf2", {60}, "float");
    const Channels rendered24 = RenderWithFluidSynth(*fluidSynth, "tone24.sf2", {60}, "float");
    ASSERT_EQ(rendered16.left.size(), rendered24.left.size());
    std::vector<float> difference(rendered16.left.size());
    std::transform(rendered24.left.begin(), rendered24.left.end(), rendered16.left.begin(),
                   difference.begin(), std::minus<>());
    const double level = RootMeanSquare(rendered16.left, 0.2, 0.8);
    const double apart = RootMeanSquare(difference, 0.2, 0.8);
    EXPECT_GT(apart, 0.0);
    EXPECT_LT(Decibels(apart / level), -80.0);
}

TEST_F(InstrumentExportTest, FilesOfAnEarlierExportAreReplacedOnlyWithYes)
{
    // A name beyond ASCII, as the user's locale writes it.
    Succeed({"export-instrument", "pair", "0", "Flöte.sfz"});
    Succeed({"set", "pair", "index", "0", "0", "Level=-6"});
    const std::string before = ReadText(folder / "Flöte.sfz");
    const RunResult refused = Run({"export-instrument", "pair", "0", "Flöte.sfz"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.errors,
              "velmora: Flöte.sfz and 2 more files exist already; nothing is written (--yes overwrites)\n");
    EXPECT_EQ(ReadText(folder / "Flöte.sfz"), before);
    Succeed({"export-instrument", "pair", "0", "Flöte.sfz", "--yes"});
    EXPECT_NE(ReadText(folder / "Flöte.sfz").find("volume=-6"), std::string::npos);
}

TEST_F(InstrumentExportTest, RefusesAFileOfAnotherKindAndAMultisampleWithoutSoundingZones)
{
    const RunResult wrongKind = Run({"export-instrument", "pair", "0", "tone.wav"});
    EXPECT_EQ(wrongKind.exitStatus, 2);
    EXPECT_NE(wrongKind.errors.find("tone.wav ends neither in .sfz nor in .sf2"), std::string::npos)
        << wrongKind.errors;

    // Neither a float format nor the option's numbering of its choices ("1" for the second).
    for (const char* bits : {"32f", "1", "8"})
    {
        const RunResult refused = Run({"export-instrument", "pair", "0", "tone.sfz", "--bits", bits});
        EXPECT_EQ(refused.exitStatus, 2) << bits;
        EXPECT_NE(refused.errors.find("--bits"), std::string::npos) << refused.errors;
    }
    EXPECT_FALSE(fs::exists(folder / "tone.sfz"));

    Succeed({"add-multisample", "pair", "--name", "Empty"});
    const RunResult empty = Run({"export-instrument", "pair", "1", "empty.sf2"});
    EXPECT_EQ(empty.exitStatus, 1);
    EXPECT_NE(empty.errors.find("no zone of Empty plays a sample"), std::string::npos) << empty.errors;
    EXPECT_FALSE(fs::exists(folder / "empty.sf2"));
}

} // namespace
} // namespace Velmora::Cli::Testing
