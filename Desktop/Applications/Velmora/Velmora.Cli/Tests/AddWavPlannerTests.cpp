/*
 * Runs add-wav on generated sounds and checks its two planners through the command's own output.
 * Each case plans with --dry-run first and then adds for real, so that the plan can be held
 * against what the pair receives. The fitting cases use either a nearly full pair, where the rate
 * or the whole set has to give way, or a new one with room to spare. Byte counts equal point
 * counts throughout, as a stored point takes one byte.
 */
#include <cmath>
#include <vector>

#include "CliTest.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/InstrumentSounds.h"
#include "TestSupport/ToneFile.h"

namespace Velmora::Cli::Testing
{
namespace
{

// add-wav's planners: --coefficients auto, which chooses each file's emphasis pair by its sound, and --fit,
// which chooses each file's rate so that the set fits the free memory.
class AddWavPlannerTest : public CliTest
{
protected:
    // A mono 32-bit float WAVE file in the test's folder.
    std::string WriteSound(const std::string& name, const std::vector<float>& values, int rate) const
    {
        const fs::path path = folder / name;
        Orbilex::Core::FileStream file(stdext::from_utf8(path.string()), Orbilex::Core::Stream::Mode::Write);
        Orbilex::Multimedia::WaveStream wave(file);
        // The samples are written as floats, so the format has to say mono float before the first
        // Write.
        wave.SetFormat(rate, Orbilex::Audio::AudioSampleType::MonauralFloat);
        wave.Write<float>(values.size(), values.data());
        wave.Detach();
        return path.string();
    }

    // A 200 Hz tone of the points at the rate, which loses nothing at any rate the plans choose from.
    std::string WriteTone(const std::string& name, std::size_t points, int rate) const
    {
        TestSupport::ToneFile::Write(folder / name, points, rate);
        return (folder / name).string();
    }
};

// Checks that the automatic choice is the same in the plan, the insertion and the stored record,
// and that it is at least as good as the pair 0,0 for each file.
TEST_F(AddWavPlannerTest, AutoCoefficientsAreShownByTheDryRunAndStoredNoWorseThanThePlainPair)
{
    Succeed({"new", "pair"});
    const std::string piano =
        WriteSound("piano.wav", TestSupport::InstrumentSounds::MakePiano(220.0, 1.0, 22050), 22050);
    const std::string drums =
        WriteSound("drums.wav", TestSupport::InstrumentSounds::MakeDrums(1.0, 22050), 22050);
    const std::string before = PairBytes();
    const Json planned =
        SucceedJson({"add-wav", "pair", piano, drums, "--coefficients", "auto", "--dry-run"})["Files"];
    // The dry run must leave the pair's bytes as they were.
    EXPECT_TRUE(PairBytes() == before);
    const Json added = SucceedJson({"add-wav", "pair", piano, drums, "--coefficients", "auto"})["Samples"];
    // The plain samples are added after the automatic ones, so records 0 and 1 of the list below
    // are still the automatic ones and share their index with the plan.
    const Json plain = SucceedJson({"add-wav", "pair", piano, drums, "--coefficients", "0,0"})["Samples"];
    const Json stored = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(planned.size(), 2u);
    ASSERT_EQ(added.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The plan and the insertion choose alike, and the record holds the pair chosen.
        EXPECT_EQ(planned[i]["FilterCoefficient1"], added[i]["FilterCoefficient1"]);
        EXPECT_EQ(planned[i]["FilterCoefficient2"], added[i]["FilterCoefficient2"]);
        EXPECT_EQ(stored[i]["FilterCoefficient1"], added[i]["FilterCoefficient1"]);
        EXPECT_EQ(stored[i]["FilterCoefficient2"], added[i]["FilterCoefficient2"]);
        EXPECT_GE(added[i]["GainOverPlain"].get<double>(), 0.0);
        // Both runs encode the same two files in the same order, so equal indexes compare the same
        // sound.
        EXPECT_GE(added[i]["SignalToNoise"].get<double>(), plain[i]["SignalToNoise"].get<double>());
    }
    // The piano's tone gains several dB.
    EXPECT_GT(added[0]["SignalToNoise"].get<double>(), plain[0]["SignalToNoise"].get<double>() + 3.0);
    // The same choice without JSON, to see that the text output has its gain column.
    const std::string text = Succeed({"add-wav", "pair", piano, "--coefficients", "auto"});
    EXPECT_NE(text.find("Gain over 0,0 dB"), std::string::npos) << text;
}

TEST_F(AddWavPlannerTest, FitLowersTheRateOfASetThatNeedsItAndAddsItSo)
{
    // 211 bytes are free: 300 points at 48 kHz take 276 at 44.1 kHz and 200 at 32 kHz.
    MakeNearlyFullPair("pair");
    const std::string tone = WriteTone("tone.wav", 300, 48000);
    const Json plan = SucceedJson({"add-wav", "pair", tone, "--fit", "--dry-run"});
    ASSERT_EQ(plan["Files"].size(), 1u);
    // 276 bytes would exceed the 211 free, so 44.1 kHz is passed over; 300 * 32000 / 48000 gives
    // the 200 that fit.
    EXPECT_EQ(plan["Files"][0]["SamplingRate"], 32000.0);
    EXPECT_EQ(plan["Files"][0]["ByteCount"], 200);
    EXPECT_EQ(plan["TotalByteCount"], 200);
    EXPECT_EQ(plan["FreeSampleDataSize"], 211);
    EXPECT_EQ(plan["MissingByteCount"], 0);
    EXPECT_TRUE(plan["Fits"].get<bool>());

    const std::string output = Succeed({"add-wav", "pair", tone, "--fit"});
    EXPECT_NE(output.find("total 200 bytes of 211 free: fits"), std::string::npos) << output;
    // Index 1 is the added tone, because the nearly full pair already holds a sample at index 0.
    const Json sample = SucceedJson({"list", "pair", "samples"})["Samples"][1];
    // EndAddress is the last point itself, so the length needs the added 1.
    EXPECT_EQ(sample["EndAddress"].get<int>() - sample["StartAddress"].get<int>() + 1, 200);
    // The pitch follows the rate: 1,536 units an octave, 0 near 48 kHz.
    EXPECT_NEAR(sample["Pitch"].get<double>(), 1536.0 * std::log2(32000.0 / 48000.0), 1.0);
}

// The tone needs 1000 bytes at its own 16 kHz and 211 are free, so 789 are missing, which also
// shows that the plan goes no lower for this file.
TEST_F(AddWavPlannerTest, FitSaysHowMuchIsMissingWhenNothingFitsEvenAtTheLowestRate)
{
    MakeNearlyFullPair("pair");
    const std::string tone = WriteTone("tone.wav", 1000, 16000);
    const std::string before = PairBytes();
    // A plan that does not fit exits with 1 even as a dry run, and its verdict goes to standard
    // output; the refused insertion below reports on standard error.
    const RunResult planned = Run({"add-wav", "pair", tone, "--fit", "--dry-run"});
    EXPECT_EQ(planned.exitStatus, 1);
    EXPECT_NE(planned.output.find("does not fit even at the lowest rates; 789 bytes are missing"),
              std::string::npos)
        << planned.output;
    const RunResult refused = Run({"add-wav", "pair", tone, "--fit"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(
        refused.errors.find("they need 789 more bytes of sample memory than are free (nothing was added)"),
        std::string::npos)
        << refused.errors;
    // Compared after both runs, so neither the plan nor the refusal may have changed the pair.
    EXPECT_TRUE(PairBytes() == before);
}

TEST_F(AddWavPlannerTest, FitKeepsTheRatesOfASetThatFitsAsItIs)
{
    Succeed({"new", "pair"});
    const std::string high = WriteTone("high.wav", 4800, 96000);
    const std::string low = WriteTone("low.wav", 2205, 22050);
    const Json plan = SucceedJson({"add-wav", "pair", high, low, "--fit", "--dry-run"});
    EXPECT_EQ(plan["Files"][0]["SamplingRate"], 96000.0);
    EXPECT_EQ(plan["Files"][1]["SamplingRate"], 22050.0);
    // No rate was lowered, so there is no loss to give and the field is null, not zero.
    EXPECT_TRUE(plan["WorstLossDecibels"].is_null());
    EXPECT_NE(Succeed({"add-wav", "pair", high, low, "--fit"}).find("fits with no loss"), std::string::npos);
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    // The first sample of a new pair starts at address 0, so 4800 points end at 4799.
    EXPECT_EQ(samples[0]["EndAddress"], 4799);
    // The second starts wherever the first left room, so only the distance is checked: 2205 points
    // span 2204.
    EXPECT_EQ(samples[1]["EndAddress"].get<int>() - samples[1]["StartAddress"].get<int>(), 2204);
    // A fixed --rate contradicts letting --fit choose one, so the two together are refused with
    // status 2.
    EXPECT_EQ(Run({"add-wav", "pair", high, "--fit", "--rate", "48000"}).exitStatus, 2);
}

} // namespace
} // namespace Velmora::Cli::Testing
