/*
 * Imports presets from a built SoundFont and from an SFZ file into a pair, then reads back the
 * multisamples, zones and samples that were made. SetUp writes the font to disk from a builder,
 * which a test may change and write again. One test sends an instrument out through
 * export-instrument and back, comparing its sound by measured frequency. Others cover --fit, which
 * lowers the sampling rate to suit the free memory, and refusals that must leave the pair's bytes
 * unchanged.
 */
#include <cmath>
#include <optional>

#include "CliTest.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/FrequencyEstimate.h"
#include "Tools/Tests/SoundFontFixture.h"

namespace Velmora::Cli::Testing
{
namespace
{

class InstrumentImportTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        Succeed({"new", "pair"});
        TestSupport::WriteBytes(folder / "font.sf2", font.Build());
    }

    // GoogleTest constructs a new fixture object for each test, so a change to this builder stays
    // within its test. The file on disk changes only when the font is built and written again.
    Core::Tools::Tests::SoundFontBuilder font = Core::Tools::Tests::MakeSoundFontFixture();
};

TEST_F(InstrumentImportTest, ListsEachPresetWithItsKeysLayersAndMemory)
{
    const Json soft = SucceedJson({"import-instrument", "pair", "font.sf2", "--list", "--velocity", "30"});
    ASSERT_EQ(soft["Presets"].size(), 2u);
    EXPECT_EQ(soft["Presets"][0]["Name"], "Keys");
    EXPECT_EQ(soft["Presets"][0]["ZoneCount"], 2);
    EXPECT_EQ(soft["Presets"][0]["VelocityLayers"].size(), 2u);
    // The looped region stores the points up to its loop's end, the one-shot all 400.
    EXPECT_EQ(soft["Presets"][0]["ByteCount"], 360 + 400);
    EXPECT_EQ(soft["Presets"][1]["Program"], 1);
    EXPECT_EQ(soft["Presets"][1]["Stereo"], true);
    EXPECT_EQ(soft["Presets"][1]["ByteCount"], 600);
    // Without --velocity the default velocity applies, and the upper region does not play there.
    // One zone is left, ending at key 59.
    const Json loud = SucceedJson({"import-instrument", "pair", "font.sf2", "--list"});
    EXPECT_EQ(loud["Presets"][0]["ZoneCount"], 1);
    EXPECT_EQ(loud["Presets"][0]["HighKey"], 59);
}

// Zone by zone: the top key from the key range, the root key, the tune in 128ths of a semitone (the preset's
// semitone, the zone's 10 cents and the sample's -5) and the attenuation in dB.
TEST_F(InstrumentImportTest, BuildsAZonePerRegionWithItsRootTuneAndLevel)
{
    // The preset is found whatever the case of its name: "keys" selects "Keys". Velocity 30 is
    // needed to get both zones, as the listing test shows.
    const RunResult result =
        Run({"import-instrument", "pair", "font.sf2", "--preset", "keys", "--velocity", "30"});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_NE(result.errors.find("warning: left out, as a zone has nothing like them"), std::string::npos);
    EXPECT_NE(result.errors.find("volume envelope attack"), std::string::npos);
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]["TopKey"], 59);
    EXPECT_EQ(zones[0]["OriginalKey"], 57);
    // A cent is 1.28 units. The first zone's 100 + 10 - 5 = 105 cents give 134.4, stored as 134;
    // the second lacks the 10 cents, and its 95 give 121.6, stored as 122.
    EXPECT_EQ(zones[0]["Pitch"], 134);
    EXPECT_EQ(zones[0]["Level"], 0);
    EXPECT_EQ(zones[1]["TopKey"], 127);
    EXPECT_EQ(zones[1]["OriginalKey"], 69);
    EXPECT_EQ(zones[1]["Pitch"], 122);
    EXPECT_EQ(zones[1]["Level"], -6);
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]["Name"], "Tone");
    EXPECT_EQ(samples[0]["OneShot"], false);
    // EndAddress is the last point itself, so a difference of 359 means 360 points, the looped
    // region's share of the listed ByteCount at one byte a point.
    EXPECT_EQ(samples[0]["EndAddress"].get<int>() - samples[0]["StartAddress"].get<int>(), 359);
    EXPECT_EQ(samples[0]["LoopAddress"].get<int>() - samples[0]["StartAddress"].get<int>(), 200);
    // Each region gets a sample of its own, here one looping and one not, and a number keeps the
    // second name apart from the first.
    EXPECT_EQ(samples[1]["Name"], "Tone 2");
    EXPECT_EQ(samples[1]["OneShot"], true);
    const Json multisamples = SucceedJson({"list", "pair", "multisamples"})["Multisamples"];
    EXPECT_EQ(multisamples[0]["Name"], "Keys");
}

TEST_F(InstrumentImportTest, ALinkedPairBuildsLeftAndRightMultisamplesAtTheRateAsked)
{
    // "0:1" selects by bank and program instead of by name. The name given replaces only the
    // multisamples' name; the samples keep those from the font.
    Succeed(
        {"import-instrument", "pair", "font.sf2", "--preset", "0:1", "--rate", "48000", "--name", "Wide"});
    const Json multisamples = SucceedJson({"list", "pair", "multisamples"})["Multisamples"];
    ASSERT_EQ(multisamples.size(), 2u);
    EXPECT_EQ(multisamples[0]["Name"], "Wide-L");
    EXPECT_EQ(multisamples[1]["Name"], "Wide-R");
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]["Name"], "Pad-L");
    EXPECT_EQ(samples[1]["Name"], "Pad-R");
    // 48 kHz is Pitch 0; the 300 points at 32 kHz become 450.
    EXPECT_EQ(samples[0]["Pitch"], 0);
    // The 450 points end at 449 because the end address counts as part of the sample.
    EXPECT_EQ(samples[0]["EndAddress"].get<int>() - samples[0]["StartAddress"].get<int>(), 449);
    // Multisample 1 is the right side, and its zone has to play the right side's sample, number 1,
    // not the left one.
    EXPECT_EQ(SucceedJson({"list", "pair", "indices", "1"})["Indices"][0]["SampleId"], 1);
}

// An SFZ instrument is one entry, named after its file; its WAVE files are found from the default path.
TEST_F(InstrumentImportTest, AnSfzInstrumentBuildsItsRegionsFromItsWaveFiles)
{
    fs::create_directories(folder / "sounds");
    fs::copy_file(fs::path(VELMORA_WAV_CORPUS_DIR) / "sox-s16-mono-48000.wav", folder / "sounds" / "low.wav");
    fs::copy_file(fs::path(VELMORA_WAV_CORPUS_DIR) / "sox-s16-mono-44100.wav",
                  folder / "sounds" / "high.wav");
    // Key names count c4 as 60, so b3 is 59, c3 is 48 and c5 is 72. The group's volume passes down
    // to its regions, and the tune of 50 cents is 50 * 1.28 = 64 units of Pitch.
    WriteText(folder / "Bells.sfz", "<control> default_path=sounds/\n<group> volume=-3\n"
                                    "<region> sample=low.wav hikey=b3 pitch_keycenter=c3\n"
                                    "<region> sample=high.wav lokey=c4 pitch_keycenter=c5 tune=50\n");
    const Json listed = SucceedJson({"import-instrument", "pair", "Bells.sfz", "--list"});
    ASSERT_EQ(listed["Presets"].size(), 1u);
    EXPECT_EQ(listed["Presets"][0]["Name"], "Bells");
    // An SFZ file has no bank or program numbers, so the field is null and the preset is chosen by
    // name below.
    EXPECT_EQ(listed["Presets"][0]["Bank"], nullptr);
    Succeed({"import-instrument", "pair", "Bells.sfz", "--preset", "bells"});
    EXPECT_EQ(SucceedJson({"list", "pair", "multisamples"})["Multisamples"][0]["Name"], "Bells");
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]["TopKey"], 59);
    EXPECT_EQ(zones[0]["OriginalKey"], 48);
    EXPECT_EQ(zones[0]["Level"], -3);
    EXPECT_EQ(zones[1]["OriginalKey"], 72);
    EXPECT_EQ(zones[1]["Pitch"], 64);
    EXPECT_EQ(SucceedJson({"list", "pair", "samples"})["Samples"][1]["Name"], "high");
}

// The first 40 ms of a rendered key, before any loop of the short corpus sines comes round.
double RenderedFrequency(const fs::path& path)
{
    Orbilex::Core::FileStream file(path.wstring(), Orbilex::Core::Stream::Mode::Read);
    Orbilex::Multimedia::WaveStream wave(file);
    std::vector<Orbilex::Audio::StereoSample<float>> frames(static_cast<std::size_t>(wave.GetSize()));
    // Cuts the buffer to the frames actually read, so that no unfilled ones enter the estimate.
    frames.resize(wave.Read(frames.size(), frames.data()));
    std::vector<float> left;
    // Starts 2 ms in, past the onset, and stops at 40 ms: frames 96 to 1919 at 48 kHz. A shorter
    // file ends the loop early instead of reading beyond the buffer.
    for (std::size_t k = wave.GetSamplingRate() / 500; k < frames.size() && k < wave.GetSamplingRate() / 25u;
         ++k)
    {
        left.push_back(frames[k].left);
    }
    return TestSupport::EstimateFrequency(left, wave.GetSamplingRate());
}

// What export-instrument writes comes back as the same zones, in either format: the same keys, original keys
// and levels, and every key sounding within two cents of the multisample it was written from.
TEST_F(InstrumentImportTest, AnExportedInstrumentReadsBackIntoZonesThatPlayAlike)
{
    // The C4 and C5 in the file names set the original keys, and add-wav splits the zones between
    // keys 66 and 67.
    Succeed({"add-wav", "pair", CopyCorpus("sox-s16-mono-48000.wav", "Lead C4.wav"),
             CopyCorpus("sox-s16-mono-44100.wav", "Lead C5.wav"), "--multisample", "Lead"});
    // Gives one zone a tune and a level other than zero; with both at their defaults, an export
    // that dropped them would still pass.
    Succeed({"set", "pair", "index", "0", "1", "Pitch=-40", "Level=-9"});
    const Json original = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    for (const std::string file : {"lead.sfz", "lead.sf2"})
    {
        Succeed({"export-instrument", "pair", "0", file, "--yes"});
        // Each format comes back into a pair of its own, "back-sfz" or "back-sf2", so the zones of
        // one cannot be taken for those of the other.
        const std::string back = "back-" + file.substr(file.size() - 3);
        Succeed({"new", back});
        Succeed({"import-instrument", back, file, "--preset", file.ends_with(".sf2") ? "0:0" : "lead"});
        const Json zones = SucceedJson({"list", back, "indices", "0"})["Indices"];
        ASSERT_EQ(zones.size(), original.size()) << file;
        for (std::size_t z = 0; z < zones.size(); ++z)
        {
            // Pitch is not compared as a field; the rendered frequencies below judge the tuning as
            // it sounds, together with the sample's rate.
            for (const char* field : {"TopKey", "OriginalKey", "Level"})
            {
                EXPECT_EQ(zones[z][field], original[z][field]) << file << " zone " << z << " " << field;
            }
        }
        // Two keys on each side of the split, so both zones are heard at their original key and
        // five semitones below it.
        for (const int key : {55, 60, 67, 72})
        {
            Succeed({"play-key", "pair", "0", std::to_string(key), "--render", "original.wav"});
            Succeed({"play-key", back, "0", std::to_string(key), "--render", "back.wav"});
            EXPECT_NEAR(TestSupport::Cents(RenderedFrequency(folder / "back.wav"),
                                           RenderedFrequency(folder / "original.wav")),
                        0.0, 2.0)
                << file << " key " << key;
        }
    }
}

// --fit plans the preset's sounds as add-wav --fit plans files (the stereo pad: 300 points at 32 kHz, 600
// bytes): lowered where the free memory needs it, kept where it fits, refused with the bytes missing where
// even 16 kHz does not fit; --dry-run prints the same plan and changes nothing.
TEST_F(InstrumentImportTest, FitPlansThePresetsSoundsIntoTheFreeMemory)
{
    // Both sides count, at one byte a point. At 32 kHz that is 2 * 300 = 600 bytes; at 24 kHz 2 *
    // 225 = 450, within the 500 free; at 16 kHz 2 * 150 = 300, which is 89 more than 211.
    const struct
    {
        const char* name;
        std::optional<std::uint32_t> freeByteCount;
        double rate;
        int byteCount;
        std::string said;
    } cases[] = {
        {"fits as is", std::nullopt, 32000.0, 600, "fits with no loss"},
        {"needs it", 500, 24000.0, 450, "total 450 bytes of 500 free: fits"},
        {"cannot fit", 211, 16000.0, 300, "does not fit even at the lowest rates; 89 bytes are missing"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The first case has the empty pair of the set-up.
        if (testCase.freeByteCount)
        {
            // Makes the pair anew with just this much memory free, so what an earlier case
            // imported does not count. The case without a number must stay first, while the pair
            // is still empty.
            MakeNearlyFullPair("pair", *testCase.freeByteCount);
        }
        const std::string before = PairBytes();
        const std::vector<std::string> fit{"import-instrument", "pair", "font.sf2",
                                           "--preset",          "Pad",  "--fit"};
        std::vector<std::string> dryRun = fit;
        dryRun.insert(dryRun.end(), {"--dry-run", "--json"});
        const RunResult planned = Run(dryRun);
        // The fallback stands in for the free memory of the empty pair; the first case needs only
        // 600 bytes of it.
        const bool fits =
            static_cast<std::uint32_t>(testCase.byteCount) <= testCase.freeByteCount.value_or(16'777'212);
        EXPECT_EQ(planned.exitStatus, fits ? 0 : 1) << planned.errors;
        // The plan is printed as JSON even when it does not fit and the exit status is 1, so it
        // can be parsed in each case. The stereo preset is planned as one sound, hence one entry.
        const Json plan = Json::parse(planned.output);
        ASSERT_EQ(plan["Files"].size(), 1u);
        EXPECT_EQ(plan["Files"][0]["SamplingRate"], testCase.rate);
        EXPECT_EQ(plan["Files"][0]["ByteCount"], testCase.byteCount);
        EXPECT_EQ(PairBytes(), before);

        const RunResult imported = Run(fit);
        // The plan goes to the output before the import is attempted, so its text is found there
        // for a refused import too.
        EXPECT_NE(imported.output.find(testCase.said), std::string::npos) << imported.output;
        if (!fits)
        {
            EXPECT_EQ(imported.exitStatus, 1);
            EXPECT_NE(
                imported.errors.find("\"Pad\" does not fit even at the lowest rates: it needs 89 more bytes"),
                std::string::npos)
                << imported.errors;
            EXPECT_EQ(PairBytes(), before);
            continue;
        }
        ASSERT_EQ(imported.exitStatus, 0) << imported.errors;
        const Json sample = SucceedJson({"list", "pair", "samples"})["Samples"].back();
        // The last sample is one side of the pad and holds half the bytes: 450 / 2 = 225 points at
        // 24 kHz. The 1 is added because the end address is part of the sample.
        EXPECT_EQ(sample["EndAddress"].get<int>() - sample["StartAddress"].get<int>() + 1,
                  testCase.byteCount / 2);
        // The pitch follows the rate: 1,536 units an octave, 0 at 48 kHz.
        EXPECT_NEAR(sample["Pitch"].get<double>(), 1536.0 * std::log2(testCase.rate / 48000.0), 1.0);
    }
    // --fit picks the rate itself and so excludes --rate, and --dry-run is accepted only along
    // with --fit. The pair is still the one too full for the pad, where a failed fit would exit
    // with 1, so 2 shows that the options were refused.
    EXPECT_EQ(Run({"import-instrument", "pair", "font.sf2", "--preset", "Pad", "--fit", "--rate", "32000"})
                  .exitStatus,
              2);
    EXPECT_EQ(Run({"import-instrument", "pair", "font.sf2", "--preset", "Pad", "--dry-run"}).exitStatus, 2);
}

TEST_F(InstrumentImportTest, ADamagedFontOrAnUnknownPresetIsRefusedWithNothingSaved)
{
    const std::string before = PairBytes();
    std::vector<std::uint8_t> bytes = font.Build();
    // The sample headers, "shdr", are the last chunk of a SoundFont and their records are 46 bytes
    // long, so losing 30 bytes leaves the last record incomplete.
    bytes.resize(bytes.size() - 30);
    TestSupport::WriteBytes(folder / "cut.sf2", bytes);
    const struct
    {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"import-instrument", "pair", "cut.sf2", "--preset", "0:0"}, "\"shdr\" chunk is cut short"},
        {{"import-instrument", "pair", "cut.sf2", "--list"}, "\"shdr\" chunk is cut short"},
        {{"import-instrument", "pair", "font.sf2", "--preset", "Organ"},
         "no preset \"Organ\" (--list lists them)"},
        {{"import-instrument", "pair", "font.sf2", "--preset", "0:0"},
         "no region of \"Keys\" plays at velocity"},
    };
    // Leaves "Keys" with no region at the default velocity: the last zone goes and zone 1 is
    // limited to velocities 0 to 10. The font stays readable, so the refusal comes from the choice
    // of regions. The cut copy was built before this change.
    font.instruments[0].zones.pop_back();
    font.instruments[0].zones[1].generators.insert(font.instruments[0].zones[1].generators.begin(),
                                                   {Core::Tools::SoundFontFormat::Generator::VelocityRange,
                                                    Core::Tools::Tests::SoundFontBuilder::Range(0, 10)});
    // The commands read the file, not the builder, so the copy from SetUp has to be overwritten
    // before the cases run.
    TestSupport::WriteBytes(folder / "font.sf2", font.Build());
    for (const auto& testCase : cases)
    {
        const RunResult result = Run(testCase.arguments);
        EXPECT_EQ(result.exitStatus, 1) << Describe(testCase.arguments);
        EXPECT_NE(result.errors.find(testCase.message), std::string::npos) << result.errors;
    }
    // One comparison after all the cases is enough, since a save by any of them would show in the
    // bytes.
    EXPECT_EQ(PairBytes(), before);
}

} // namespace
} // namespace Velmora::Cli::Testing
