/*
 * Checks how the data model turns WAVE files into samples and writes samples back out as WAVE
 * files. In the fixture tests, sox makes a tone, the WAVE writer adds sampler or instrument chunks
 * to a copy of it, and the model inserts that copy under the import settings then in force. The
 * tests then compare addresses, decode the stored data to measure level or frequency, or export
 * the sample and read the new file back. Import settings have to be set before the insertion they
 * are meant for, and export settings before the export. The last test needs no sox, as it reads a
 * ready-made file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/SamplerInfo.h"
#include "MainDataModelTestSupport.h"
#include "ToneEstimate.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/WaveStream.InstrumentChunk.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;
using Testing::Cents;
using Testing::CyclesPerPoint;

// The chunks that Tone adds to a file; an empty member leaves its chunk out. A loop is written as
// part of the sampler chunk, so `loop` has an effect only when `sampler` is set too.
struct Chunks
{
    std::optional<WaveStream::SamplerChunk::Header> sampler;
    std::optional<WaveStream::SamplerChunk::Loop> loop;
    std::optional<WaveStream::InstrumentChunk::Fields> instrument;
};

// Returns the points of the whole file as floats and hands its sampling rate back through
// `samplingRate`. The stream is closed on return, so the caller may open or overwrite the same
// path next.
std::vector<float> ReadFloats(const stdext::tstring& path, std::int32_t& samplingRate)
{
    FileStream file(path, Stream::Mode::Read);
    WaveStream wave(file);
    samplingRate = wave.GetSamplingRate();
    std::vector<float> values(static_cast<std::size_t>(wave.GetSize()));
    wave.Read<float>(values.size(), values.data());
    return values;
}

// Both ends belong to the loop: 20000 to 35999 is 16000 points. The header is created as well,
// because Tone looks at the loop only inside the sampler chunk.
Chunks Looped(std::uint32_t start, std::uint32_t end)
{
    Chunks chunks;
    chunks.sampler.emplace();
    chunks.loop.emplace();
    chunks.loop->start = start;
    chunks.loop->end = end;
    return chunks;
}

// The fraction counts in units of 2^-32 semitone, so 0x80000000 is half a semitone, 50 cents. It
// says how far the recording lies above the unity note, so the import has to lower the pitch by
// that much.
Chunks SampledAt(std::uint32_t unityNote, std::uint32_t pitchFraction)
{
    Chunks chunks;
    chunks.sampler.emplace();
    chunks.sampler->unityNote = unityNote;
    chunks.sampler->pitchFraction = pitchFraction;
    return chunks;
}

// The fine tune is a correction in cents, with the opposite sense to the sampler chunk's fraction:
// 30 raises playback by 30 cents and so suits a recording that is 30 cents flat.
Chunks PlayedAt(std::uint8_t unshiftedNote, std::int8_t fineTune)
{
    Chunks chunks;
    chunks.instrument.emplace();
    chunks.instrument->unshiftedNote = unshiftedNote;
    chunks.instrument->fineTune = fineTune;
    return chunks;
}

// Builds a complete set of settings, so passing the result to the model also replaces any trim or
// fades of an earlier case. Left at their defaults, the other arguments mean no trim and no fades.
WaveImportSettings Shaped(LoopChoice loop, std::optional<double> trimDecibels = std::nullopt,
                          double fadeIn = 0.0, double fadeOut = 0.0)
{
    WaveImportSettings settings;
    settings.loop = loop;
    settings.trimDecibels = trimDecibels;
    settings.fadeInMilliseconds = fadeIn;
    settings.fadeOutMilliseconds = fadeOut;
    return settings;
}

class MainDataModelSamplerTest : public testing::Test
{
protected:
    MainDataModelSamplerTest() : model(Testing::MakeMainDataModel()) {}

    void SetUp() override
    {
        // The shell's exit status tells whether sox is on the path. A skip in SetUp also keeps the
        // test body from running, so a machine without sox reports skipped tests and not failed
        // ones.
        if (std::system("command -v sox > /dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "sox is not installed";
        }
    }

    // A sine made by sox, with the chunks written after its frames through the WAVE writer.
    stdext::tstring Tone(const std::string& name, double hertz, int rate, const Chunks& chunks = Chunks(),
                         const std::string& effects = "") const
    {
        // The prefix keeps the file made by sox apart from the finished one, since both lie in the
        // same folder and the first is read before the second is written.
        const auto made = folder.Path("sox-" + name);
        // One second of sound has as many points as the rate: 8000 at 8 kHz, at addresses 0 to
        // 7999 from the sample's start. The expected ends in the tests rest on this. The peak is
        // 0.5, and `effects` come last, so they act on the tone after its level is set.
        const std::string command = "sox -n -r " + std::to_string(rate) + " -b 16 -c 1 '" + made.string() +
                                    "' synth 1 sine " + std::to_string(hertz) + " vol 0.5 " + effects;
        // A fatal ASSERT can't be used here, because it returns without a value and this function
        // returns a path.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::int32_t samplingRate = 0;
        const std::vector<float> values = ReadFloats(stdext::from_utf8(made.string()), samplingRate);
        FileStream file(folder.WidePath(name), Stream::Mode::Write);
        WaveStream wave(file);
        wave.SetFormat(samplingRate, Orbilex::Audio::AudioSampleType::Monaural16Bit);
        wave.Write<float>(values.size(), values.data());
        if (chunks.sampler)
        {
            auto& sampler = wave.AppendSamplerChunk(chunks.loop.has_value());
            auto header = *chunks.sampler;
            // The count is set from the loop itself, so that the header agrees with the loops
            // written whatever the caller put there.
            header.loopCount = chunks.loop ? 1u : 0u;
            sampler.SetHeader(header);
            if (chunks.loop)
            {
                sampler.SetFirstLoop(*chunks.loop);
            }
        }
        if (chunks.instrument)
        {
            wave.GetRoot()->CreateChild<WaveStream::InstrumentChunk>().SetFields(*chunks.instrument);
        }
        wave.Detach();
        return folder.WidePath(name);
    }

    // The sample at the end of the list, which is the newest one only if it was inserted there.
    // Tests that keep inserting at position 0 read the front of the list instead. The list must
    // not be empty.
    const SampleImage::Sample& Last() const { return *model->GetSamples().back(); }

    std::vector<float> Decoded(const SampleImage::Sample& sample) const
    {
        const SampleImage& image = model->GetSampleImage();
        // The end address is the sample's last point, hence the extra 1 here and in the end
        // iterator below: addresses 0 to 7999 give 8000 values.
        std::vector<float> values(sample.GetEndAddress() - sample.GetStartAddress() + 1);
        const auto data = image.GetSampleData().cbegin();
        image.DecodeSampleData(static_cast<std::int16_t>(sample.GetFilterCoefficient1()),
                               static_cast<std::int16_t>(sample.GetFilterCoefficient2()),
                               data + sample.GetStartAddress(), data + sample.GetEndAddress() + 1,
                               values.begin());
        return values;
    }

    // What the sample sounds at when the instrument plays it at its pitch.
    double PlayedFrequency(const SampleImage::Sample& sample) const
    {
        // Cycles per point times points per second gives hertz: 0.01 cycles per point played at
        // 44000 points per second sounds at 440 Hz.
        return CyclesPerPoint(Decoded(sample)) * SampleImage::ConvertPitchToSamplingRate(sample.GetPitch());
    }

    TestSupport::TemporaryFolder folder;
    std::unique_ptr<MainDataModel> model;
};

TEST_F(MainDataModelSamplerTest, TheFileLoopBecomesTheLoopAndTheEndAndTheRestIsDropped)
{
    // The file has 48000 points. Those from 36000 on lie behind the loop and are dropped, which
    // leaves 36000 stored points with the loop's last one as the end address.
    const auto path = Tone("Loop.wav", 440, 48000, Looped(20000, 35999));
    model->InsertSample(path, 0, 0, 0);
    const auto& sample = Last();
    EXPECT_EQ(sample.GetStartAddress(), 0u);
    EXPECT_EQ(sample.GetLoopAddress(), 20000u);
    EXPECT_EQ(sample.GetEndAddress(), 35999u);
    EXPECT_FALSE(sample.GetOneShot());
    EXPECT_EQ(model->GetActualSampleDataSize(), 36000u);
}

TEST_F(MainDataModelSamplerTest, TheLoopChoiceDecidesForFilesWithAndWithoutALoop)
{
    const auto looped = Tone("Looped.wav", 440, 8000, Looped(1000, 5999));
    const auto plain = Tone("Plain.wav", 440, 8000);
    // Loop and end count from the sample's start. Without a loop in the file, the default one
    // begins at nine tenths of the length, 0.9 * 8000 = 7200. A one-shot sample has its loop
    // address on its last point, 7999, and a file loop that is overridden no longer cuts the end
    // off.
    const struct
    {
        LoopChoice choice;
        const stdext::tstring& path;
        std::uint32_t loop;
        std::uint32_t end;
        bool oneShot;
    } cases[] = {
        {LoopChoice::FileOrDefault, plain, 7200, 7999, false},
        {LoopChoice::FileOrOneShot, plain, 7999, 7999, true},
        {LoopChoice::OneShot, plain, 7999, 7999, true},
        {LoopChoice::FileOrOneShot, looped, 1000, 5999, false},
        {LoopChoice::OneShot, looped, 7999, 7999, true},
    };
    for (const auto& c : cases)
    {
        model->SetWaveImportSettings(Shaped(c.choice));
        model->InsertSample(c.path, 0, 0, static_cast<int>(model->GetSamples().size()));
        const auto& sample = Last();
        // The samples pile up in one data area, so each one's addresses are compared relative to
        // its own start.
        const std::uint32_t start = sample.GetStartAddress();
        EXPECT_EQ(sample.GetLoopAddress() - start, c.loop) << static_cast<int>(c.choice);
        EXPECT_EQ(sample.GetEndAddress() - start, c.end) << static_cast<int>(c.choice);
        EXPECT_EQ(sample.GetOneShot(), c.oneShot) << static_cast<int>(c.choice);
    }
}

TEST_F(MainDataModelSamplerTest, TheChunksTuneTheSampleToItsUnityNoteWithinACent)
{
    // Each tone is made off pitch by `cents`, and its chunk states the matching correction. The
    // first is 440 * 2^(50/1200), about 452.9 Hz, and the second about 432.4 Hz; both have to play
    // at 440 Hz, the pitch of note 69.
    const struct
    {
        const char* what;
        double cents;
        Chunks chunks;
    } cases[] = {
        {"half a semitone sharp, by the pitch fraction", 50.0, SampledAt(69, 0x80000000u)},
        {"30 cents flat, by the fine tune", -30.0, PlayedAt(69, 30)},
        {"in tune", 0.0, Chunks()},
    };
    for (const int rate : {44100, 22050})
    {
        for (const auto& c : cases)
        {
            // Inserting at position 0 pushes the earlier samples back, so the front of the list is
            // the sample of this case.
            model->InsertSample(Tone("Tuned.wav", 440.0 * std::pow(2.0, c.cents / 1200.0), rate, c.chunks), 0,
                                0, 0);
            EXPECT_NEAR(Cents(PlayedFrequency(*model->GetSamples()[0]), 440.0), 0.0, 1.0)
                << c.what << " " << rate;
        }
    }
}

TEST_F(MainDataModelSamplerTest, ResamplingKeepsThePitchAndMakesTheLoopWholePoints)
{
    const struct
    {
        int fileRate;
        double rate;
        Chunks chunks;
        // Files without a loop get the default one at nine tenths of the resampled length: 22050
        // points give 19845 and 32000 give 28800.
        std::uint32_t loop;
        std::uint32_t end;
    } cases[] = {
        // A loop of 16000 points at 48 kHz is 14700 at 44.1 kHz; it starts at 20000 * 0.91875 = 18375.
        {48000, 44100, Looped(20000, 35999), 18375, 18375 + 14700 - 1},
        {96000, 22050, Chunks(), 19845, 22049},
        {8000, 32000, Chunks(), 28800, 31999},
    };
    for (const auto& c : cases)
    {
        WaveImportSettings settings;
        settings.samplingRate = c.rate;
        model->SetWaveImportSettings(settings);
        model->InsertSample(Tone("Resampled.wav", 440, c.fileRate, c.chunks), 0, 0, 0);
        const auto& sample = *model->GetSamples()[0];
        EXPECT_EQ(sample.GetLoopAddress() - sample.GetStartAddress(), c.loop) << c.fileRate;
        EXPECT_EQ(sample.GetEndAddress() - sample.GetStartAddress(), c.end) << c.fileRate;
        EXPECT_NEAR(Cents(PlayedFrequency(sample), 440.0), 0.0, 1.0) << c.fileRate << " to " << c.rate;
    }
}

TEST_F(MainDataModelSamplerTest, TrimKeepsTheSoundAndAFewMillisecondsBeforeIt)
{
    // 0.25 s of silence, 1 s of sine, 0.5 s of silence at 8 kHz.
    const auto path = Tone("Padded.wav", 440, 8000, Chunks(), "pad 0.25 0.5");
    std::int32_t rate = 0;
    const std::vector<float> file = ReadFloats(path, rate);
    // A thousandth of the sine's peak of 0.5 is 60 dB below it, the same threshold as the -60
    // given to the import below.
    const auto isSounding = [](float value) { return std::abs(value) >= 0.5f * 1e-3f; };
    const auto first =
        static_cast<std::size_t>(std::find_if(file.begin(), file.end(), isSounding) - file.begin());
    // The reverse search counts from the end, so the distance is turned back into an index from
    // the front.
    const auto last =
        file.size() - 1 -
        static_cast<std::size_t>(std::find_if(file.rbegin(), file.rend(), isSounding) - file.rbegin());
    // The quarter second of padding is 2000 points, so the sound begins near there. This also
    // makes sure that the 40 points of lead-in exist in the file.
    ASSERT_GT(first, 1900u);

    model->SetWaveImportSettings(Shaped(LoopChoice::FileOrDefault, -60.0));
    model->InsertSample(path, 0, 0, 0);
    const auto& sample = Last();
    // 5 ms before the first sounding point, and nothing after the last.
    EXPECT_EQ(sample.GetEndAddress() - sample.GetStartAddress() + 1, last - first + 1 + 40);
    const std::vector<float> values = Decoded(sample);
    // At 8 kHz the 5 ms of lead-in are points 0 to 39, which stay near silence; point 40 is the
    // first sounding one.
    EXPECT_TRUE(std::all_of(values.begin(), values.begin() + 40,
                            [](float value) { return std::abs(value) < 2e-3f; }));
    EXPECT_GT(std::abs(values[40]), 1e-3f);
}

TEST_F(MainDataModelSamplerTest, FadesRampTheFirstAndLastPoints)
{
    model->SetNormalizationMode(NormalizationMode::Off);
    // At 8 kHz the fade-in covers 800 points and the fade-out the last 2000, from 6000 on. Points
    // 400 and 7000 are therefore halfway along their ramps.
    model->SetWaveImportSettings(Shaped(LoopChoice::FileOrDefault, std::nullopt, 100.0, 250.0));
    // A constant level, so that each point shows the fade's gain.
    model->InsertSample(Tone("Flat.wav", 0, 8000, Chunks(), "dcshift 0.4"), 0, 0, 0);
    const std::vector<float> values = Decoded(Last());
    ASSERT_EQ(values.size(), 8000u);
    // Point 4000 lies between the two fades and so serves as full level.
    const auto levelAt = [&](std::size_t point) { return values[point] / values[4000]; };
    EXPECT_NEAR(levelAt(0), 0.0, 0.02);
    EXPECT_NEAR(levelAt(400), 0.5, 0.03);
    EXPECT_NEAR(levelAt(800), 1.0, 0.03);
    EXPECT_NEAR(levelAt(7999), 0.0, 0.02);
    EXPECT_NEAR(levelAt(7000), 0.5, 0.03);
}

TEST_F(MainDataModelSamplerTest, ExportWritesTheLoopAndTheKeyOfAZone)
{
    model->InsertSample(Tone("Loop.wav", 440, 48000, Looped(100, 47999)), 0, 0, 0);
    model->InsertSample(Tone("Shot.wav", 440, 48000), 0, 0, 1);
    // The setting affects insertions from here on. The two samples already in the model keep their
    // loops, and only the third becomes one-shot.
    model->SetWaveImportSettings(Shaped(LoopChoice::OneShot));
    model->InsertSample(Tone("Shot.wav", 440, 48000), 0, 0, 2);
    model->InsertMultisample(0);
    model->InsertIndex(0, 0);
    model->GetIndices()[0]->SetSampleId(0);
    model->GetIndices()[0]->SetOriginalKey(67);
    // Sample 0 takes its unity note from the zone's original key, 67; the others belong to no zone
    // and get 60. Sample 1 carries the default loop from 0.9 * 48000 = 43200, and the one-shot
    // sample 2 must be written without a loop.
    const struct
    {
        int sample;
        int unityNote;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> loop;
    } cases[] = {{0, 67, {{100, 47999}}}, {1, 60, {{43200, 47999}}}, {2, 60, std::nullopt}};
    for (const auto& c : cases)
    {
        const auto path = folder.WidePath("out.wav");
        model->ExportSample(c.sample, path);
        FileStream file(path, Stream::Mode::Read);
        const WaveStream wave(file);
        const SamplerInfo sampler(wave);
        EXPECT_EQ(sampler.GetUnityNote(), c.unityNote) << c.sample;
        ASSERT_EQ(sampler.GetLoop().has_value(), c.loop.has_value()) << c.sample;
        if (c.loop)
        {
            EXPECT_EQ(sampler.GetLoop()->start, c.loop->first);
            EXPECT_EQ(sampler.GetLoop()->end, c.loop->second);
        }
        ASSERT_NE(wave.GetSamplerChunk(), nullptr);
        // The period is in whole nanoseconds: 10^9 / 48000 = 20833.3, cut to 20833.
        EXPECT_EQ(wave.GetSamplerChunk()->GetHeader().samplePeriod, 20833u);
    }
}

TEST_F(MainDataModelSamplerTest, ExportWritesAFileThatPlaysAtTheSamplesPitch)
{
    const struct
    {
        int toneRate;
        LoopChoice loop;
        ExportRate rate;
        std::int32_t fileRate;
        // How far the file sounds from 440 Hz when played at its own rate; 0 where the export
        // resamples to keep the pitch.
        double cents;
    } cases[] = {
        {22050, LoopChoice::OneShot, ExportRate::Standard(), 32000, 0.0},
        {8000, LoopChoice::FileOrDefault, ExportRate::Standard(), 32000, 0.0},
        {37800, LoopChoice::FileOrDefault, ExportRate::Standard(), 44100, 0.0},
        {44100, LoopChoice::OneShot, ExportRate::Standard(), 44100, 0.0},
        {22050, LoopChoice::OneShot, ExportRate::Given(96000), 96000, 0.0},
        // The points as they are, at the table rate nearest in hertz: 22.05 kHz plays 6.4 semitones sharp.
        {22050, LoopChoice::OneShot, ExportRate::Unresampled(), 32000, 1200.0 * std::log2(32000.0 / 22050.0)},
    };
    for (const auto& c : cases)
    {
        model->SetWaveImportSettings(Shaped(c.loop));
        model->InsertSample(Tone("Tone.wav", 440, c.toneRate), 0, 0, 0);
        model->SetExportRate(c.rate);
        const auto path = folder.WidePath("out.wav");
        model->ExportSample(0, path);
        std::int32_t fileRate = 0;
        const std::vector<float> values = ReadFloats(path, fileRate);
        EXPECT_EQ(fileRate, c.fileRate) << c.toneRate;
        EXPECT_NEAR(Cents(CyclesPerPoint(values) * fileRate, 440.0), c.cents, 1.0)
            << c.toneRate << " to " << c.fileRate;
        // A loop keeps its place: its points at the file's rate.
        FileStream file(path, Stream::Mode::Read);
        // The braces matter: with parentheses this line would declare a function taking a
        // WaveStream named `file`.
        const SamplerInfo sampler{WaveStream(file)};
        if (c.loop == LoopChoice::FileOrDefault)
        {
            ASSERT_TRUE(sampler.GetLoop().has_value()) << c.toneRate;
            EXPECT_EQ(sampler.GetLoop()->end, values.size() - 1);
            // The default loop starts at nine tenths of the length at either rate. Rounding on
            // import and again on resampling may shift it slightly, hence the two points of
            // tolerance.
            EXPECT_NEAR(static_cast<double>(sampler.GetLoop()->start),
                        0.9 * static_cast<double>(values.size()), 2.0);
        }
    }
}

TEST_F(MainDataModelSamplerTest, ExportWritesEachBitDepthWithinHalfAStep)
{
    using Orbilex::Audio::AudioSampleType;
    using Orbilex::Multimedia::WaveBitDepth;
    model->InsertSample(Tone("Tone.wav", 440, 48000), 0, 0, 0);
    // Exported before any bit depth is chosen. The Float32 case has a step of 0, so its export has
    // to match this reference to within 1e-9.
    const auto reference = folder.WidePath("float.wav");
    model->ExportSample(0, reference);
    std::int32_t rate = 0;
    const std::vector<float> exact = ReadFloats(reference, rate);
    const struct
    {
        WaveBitDepth depth;
        AudioSampleType type;
        double step;
    } cases[] = {{WaveBitDepth::Integer16, AudioSampleType::Monaural16Bit, 1.0 / 32768.0},
                 {WaveBitDepth::Integer24, AudioSampleType::Monaural24Bit, 1.0 / 8388608.0},
                 {WaveBitDepth::Float32, AudioSampleType::MonauralFloat, 0.0}};
    for (const auto& c : cases)
    {
        model->SetExportBitDepth(c.depth);
        const auto path = folder.WidePath("out.wav");
        model->ExportSample(0, path);
        {
            // The inner scope closes the file before ReadFloats opens it again and the next case
            // overwrites it.
            FileStream file(path, Stream::Mode::Read);
            const WaveStream wave(file);
            EXPECT_EQ(wave.GetSampleType(), c.type);
            EXPECT_EQ(wave.GetSamplingRate(), 48000);
        }
        const std::vector<float> values = ReadFloats(path, rate);
        ASSERT_EQ(values.size(), exact.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            worst = std::max(worst, std::abs(static_cast<double>(values[i]) - exact[i]));
        }
        // Rounding to the nearest step is off by at most half of one, about 0.000015 at 16 bits.
        // The small addend allows for floating-point error.
        EXPECT_LE(worst, c.step / 2.0 + 1e-9) << static_cast<int>(c.depth);
    }
}

// Written with Python's struct by TestData/wav-corpus/make-smpl-inst.py, apart from Velmora's RIFF code.
TEST(MainDataModelSamplerFile, ReadsTheChunksThatAnotherWriterMade)
{
    const auto path =
        stdext::from_utf8(std::string(VELMORA_WAV_CORPUS_DIR) + "/pystruct-smpl-inst-mono-44100.wav");
    {
        FileStream file(path, Stream::Mode::Read);
        const WaveStream wave(file);
        const SamplerInfo sampler(wave);
        EXPECT_EQ(sampler.GetSamplerUnityNote(), 69);
        EXPECT_EQ(sampler.GetUnityNote(), 69);
        // Negative cents lower the playback rate: the pitch expected below is that of 44100 *
        // 2^(-25/1200), about 43468 Hz. The unity note of 69 does not shift it.
        EXPECT_DOUBLE_EQ(sampler.GetTuneCents(), -25.0);
        ASSERT_TRUE(sampler.GetInstrument());
        EXPECT_EQ(sampler.GetInstrument()->gainDecibels, -6);
        EXPECT_EQ(sampler.GetInstrument()->lowKey, 60);
        EXPECT_EQ(sampler.GetInstrument()->highKey, 76);
    }
    const auto model = Testing::MakeMainDataModel();
    model->InsertSample(path, 0, 0, 0);
    const auto& sample = *model->GetSamples()[0];
    EXPECT_EQ(sample.GetLoopAddress(), 2000u);
    EXPECT_EQ(sample.GetEndAddress(), 3999u);
    EXPECT_EQ(model->GetActualSampleDataSize(), 4000u);
    EXPECT_EQ(sample.GetPitch(),
              std::lround(SampleImage::ConvertSamplingRateToPitch(44100.0 * std::pow(2.0, -25.0 / 1200.0))));
}

} // namespace
} // namespace Velmora::Core::DataModels
