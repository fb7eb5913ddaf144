/*
 * Drives the command line program's loop command on pairs made from sounds computed here, so the
 * right answers are known beforehand. A periodic tone must give a seamless loop and noise must
 * not, which covers both outcomes of the search. Each test writes a WAVE file into the test
 * folder, makes the folder "pair" from it and then reads the result through the program's JSON,
 * its messages and exit status, or the bytes of the pair's files. Tests of refused commands also
 * compare the pair's bytes before and after, since a refusal must change nothing.
 */
#include "CliTest.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace Velmora::Cli::Testing
{
namespace
{

using LoopTest = CliTest;

constexpr int Rate = 48000;

// A 16-bit WAVE file of the channels' points, at 48 kHz.
void WriteWave(const fs::path& path, const std::vector<std::vector<float>>& channels)
{
    // Appends the low bytes of a value, lowest first, as WAVE needs on any machine: 48000 is
    // 0xBB80, so with size 4 it becomes 80 BB 00 00.
    const auto word = [](std::string& bytes, std::uint32_t value, int size)
    {
        for (int byte = 0; byte < size; ++byte)
        {
            bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(channels.size());
    // The first channel sets the length for all, so there must be at least one channel and none
    // may be shorter than the first.
    const auto frames = static_cast<std::uint32_t>(channels[0].size());
    std::string data;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        for (const auto& channel : channels)
        {
            // The step through int16_t keeps the two's complement bits of negative points: -1.0
            // becomes -32767 and is written as 0x8001. Points must stay within -1 to 1, or they no
            // longer fit 16 bits.
            word(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(channel[frame] * 32767))), 2);
        }
    }
    std::string file = "RIFF";
    // The size leaves out "RIFF" and itself: 4 bytes of "WAVE", 24 of the format chunk and 8 of
    // the data chunk's header make 36. Two channels of 72000 points hold 288000 bytes, so 288036
    // is written.
    word(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    word(file, 16, 4);
    word(file, 1, 2);
    word(file, count, 2);
    word(file, Rate, 4);
    // Bytes per second, then bytes per frame below: 192000 and 4 for two channels of 16 bits.
    word(file, Rate * 2 * count, 4);
    word(file, 2 * count, 2);
    word(file, 16, 2);
    file += "data";
    word(file, static_cast<std::uint32_t>(data.size()), 4);
    WriteText(path, file + data);
}

// A tone of 437 Hz with its octave, whose period falls between points.
std::vector<float> Tone(std::size_t points, double phase = 0.0)
{
    std::vector<float> sound(points);
    for (std::size_t i = 0; i < points; ++i)
    {
        // The octave takes twice t, phase included, so a phase shifts the whole wave in time and
        // keeps its shape. A phase of 1.0 is about 17.5 points of the period of 109.84.
        const double t = 2.0 * std::numbers::pi * 437.0 * static_cast<double>(i) / Rate + phase;
        sound[i] = static_cast<float>(0.4 * std::sin(t) + 0.2 * std::sin(2.0 * t));
    }
    return sound;
}

std::vector<float> Noise(std::size_t points)
{
    // The fixed seed gives the same noise on each run, so the seam limits below are tested against
    // the same points.
    std::mt19937 generator(11);
    std::normal_distribution<float> normal(0.0f, 0.15f);
    std::vector<float> sound(points);
    for (float& point : sound)
    {
        point = normal(generator);
    }
    return sound;
}

TEST_F(LoopTest, FindSetsTheBestLoopOnBothSidesOfAPairAsOneStepOfUndo)
{
    // The right side has the same pitch but another phase, so a loop has to suit two different
    // waves.
    WriteWave(folder / "Flute.wav", {Tone(72000), Tone(72000, 1.0)});
    MakePair({(folder / "Flute.wav").string()});
    const Json found = SucceedJson({"loop", "pair", "0", "--find", "--apply"});
    ASSERT_TRUE(found["Period"].is_number()) << found;
    EXPECT_NEAR(found["Period"].get<double>(), 48000.0 / 437.0, 0.01);
    const Json best = found["Candidates"][0];
    const double periods = best["Periods"].get<double>();
    // The distance from a whole number of periods, turned into points. Loops start and end on
    // whole points, so a small rest is allowed: 100 periods are 10983.98 points, and a loop of
    // 10984 is off by 0.02.
    EXPECT_LE(std::abs(periods - std::round(periods)) * found["Period"].get<double>(), 1.0) << best;
    EXPECT_LT(best["Seam"].get<double>(), -30.0);
    EXPECT_TRUE(found["Seamless"]);

    const Json samples = SucceedJson({"list", "pair", "samples", "--seams"})["Samples"];
    ASSERT_EQ(samples.size(), 2u);
    const Json listed = SucceedJson({"list", "pair", "samples"})["Samples"];
    for (int side = 0; side < 2; ++side)
    {
        // The candidate's addresses are those of sample 0. Taking each side's own start away makes
        // them comparable, as the two sides must loop at equal distances from their starts.
        const std::uint32_t start = listed[side]["StartAddress"];
        EXPECT_EQ(samples[side]["LoopAddress"].get<std::uint32_t>() - start,
                  best["LoopAddress"].get<std::uint32_t>() - listed[0]["StartAddress"].get<std::uint32_t>());
        EXPECT_EQ(samples[side]["EndAddress"].get<std::uint32_t>() - start,
                  best["EndAddress"].get<std::uint32_t>() - listed[0]["StartAddress"].get<std::uint32_t>());
        EXPECT_LT(samples[side]["LoopSeam"].get<double>(), -30.0) << side;
    }

    // In the shell the search and the setting of both sides are undone at once.
    const RunResult shell = Run({"shell", "pair"}, "loop 0 --find --apply --between 20000 60000\nundo\n"
                                                   "list samples --seams --json\nquit\n");
    ASSERT_EQ(shell.exitStatus, 0) << shell.errors;
    EXPECT_NE(shell.output.find("undone: loop 0 --find --apply --between 20000 60000"), std::string::npos)
        << shell.output;
    // The shell prints its messages before the list, so parsing starts at the first brace. The
    // expected state is the loop set by the first command above, not a pair without a loop.
    const Json afterUndo = Json::parse(shell.output.substr(shell.output.find('{')))["Samples"];
    EXPECT_EQ(afterUndo, samples);
}

TEST_F(LoopTest, NoiseHasNoSeamlessLoopUntilACrossfadeThatChangesOnlyItsRegion)
{
    WriteWave(folder / "Wind.wav", {Noise(48000)});
    MakePair({(folder / "Wind.wav").string()});
    const std::string found = Succeed({"loop", "pair", "0", "--find"});
    EXPECT_NE(found.find("no fundamental"), std::string::npos) << found;
    EXPECT_NE(found.find("no seamless loop"), std::string::npos) << found;
    EXPECT_EQ(Run({"check", "pair"}).output.find("loop seam"), std::string::npos);
    const RunResult checked = Run({"check", "pair", "--seams"});
    // The same pair passes without --seams: seams are judged on request only, and then a poor one
    // makes the command end with status 3.
    EXPECT_EQ(checked.exitStatus, 3);
    EXPECT_NE(checked.output.find("sample 0 Wind: loop seam "), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find(" dB may click"), std::string::npos) << checked.output;
    // A threshold above the seam lets it pass.
    EXPECT_EQ(Run({"check", "pair", "--seams", "--seam-threshold", "10"}).output.find("loop seam"), std::string::npos);

    // Both files are kept as they were, to show below which bytes the crossfade touches.
    const std::string before = ReadText(folder / "pair" / "SAMPLE.IMG");
    const std::string meta = ReadText(folder / "pair" / "META.IMG");
    const Json crossfaded = SucceedJson({"loop", "pair", "0", "--crossfade", "25"})["Crossfaded"][0];
    const std::size_t first = crossfaded["FirstAddress"];
    const std::size_t end = crossfaded["EndAddress"];
    // EndAddress belongs to the region, hence the 1 added. 25 ms at 48 kHz are 1200 points.
    EXPECT_EQ(end - first + 1, 1200u);
    EXPECT_LT(crossfaded["Seam"].get<double>(), -20.0) << crossfaded;
    EXPECT_GT(crossfaded["SeamBefore"].get<double>(), -20.0) << crossfaded;
    const std::string after = ReadText(folder / "pair" / "SAMPLE.IMG");
    // An address counts bytes of SAMPLE.IMG here, so it cuts the file directly: the parts before
    // and after the region must match, and the region itself must differ. Unequal sizes would make
    // these cuts meaningless, so the test stops on them.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, first), before.substr(0, first));
    EXPECT_EQ(after.substr(end + 1), before.substr(end + 1));
    EXPECT_NE(after.substr(first, end + 1 - first), before.substr(first, end + 1 - first));
    // The crossfade rewrites sound data alone; the samples' settings, loop addresses among them,
    // stay as they were.
    EXPECT_EQ(ReadText(folder / "pair" / "META.IMG"), meta);
    EXPECT_EQ(Run({"check", "pair", "--seams"}).output.find("loop seam"), std::string::npos);
}

TEST_F(LoopTest, ACrossfadeOverSharedDataNamesTheSamplesThatShareItUntilTheSampleTakesItsOwnCopy)
{
    WriteWave(folder / "Wind.wav", {Noise(24000)});
    MakePair({(folder / "Wind.wav").string()});
    // The new sample plays the same stretch of data as sample 0, so a crossfade on one would be
    // heard in both.
    Succeed({"copy", "pair", "sample", "0", "Name=Breeze"});
    const std::string before = PairBytes();
    const RunResult refused = Run({"loop", "pair", "0", "--crossfade", "10"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.errors.find("which sample 1 Breeze also play; --own-copy"), std::string::npos)
        << refused.errors;
    EXPECT_TRUE(PairBytes() == before);

    const std::string data = ReadText(folder / "pair" / "SAMPLE.IMG");
    const Json crossfaded = SucceedJson({"loop", "pair", "0", "--crossfade", "10", "--own-copy"})["Crossfaded"][0];
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    // Sample 0, the one named in the command, moves to a new stretch behind the shared 24000
    // points and ends at 47999. Breeze stays at 0.
    EXPECT_EQ(samples[0]["StartAddress"], 24000);
    EXPECT_EQ(samples[1]["StartAddress"], 0);
    EXPECT_EQ(crossfaded["EndAddress"], 47999);
    // The copy still plays the data as it was.
    EXPECT_EQ(ReadText(folder / "pair" / "SAMPLE.IMG").substr(0, 24000), data.substr(0, 24000));

    // Without room for the copy the command says how much it needs.
    MakeNearlyFullPair("full");
    Succeed({"set", "full", "sample", "0", "LoopAddress=8000000"});
    // Sharing is needed here too, as --own-copy has something to copy only when another sample
    // plays the data.
    Succeed({"copy", "full", "sample", "0"});
    const RunResult full = Run({"loop", "full", "0", "--crossfade", "10", "--own-copy"});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_NE(full.errors.find("needs 16777001 bytes for its own copy of its data, and 211 are free"),
              std::string::npos)
        << full.errors;
}

TEST_F(LoopTest, RefusesOptionsThatDoNotGoTogetherAndStretchesOutsideTheSample)
{
    WriteWave(folder / "Flute.wav", {Tone(9600)});
    MakePair({(folder / "Flute.wav").string()});
    const std::string before = PairBytes();
    // Status 2 stands for options that do not fit each other, status 1 for values that do not fit
    // this sample of 9600 points, whose last address is 9599.
    const struct
    {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string error;
    } cases[] = {
        {{"--apply"}, 2, "go with --find"},
        {{"--find", "--crossfade", "10"}, 2, "needs --apply"},
        {{"--own-copy"}, 2, "goes with --crossfade"},
        {{"--find", "--between", "100", "20000"}, 1, "must lie within sample 0 (0 to 9599)"},
        {{"--find", "--near", "100"}, 1, "--near must lie in the stretch searched"},
        {{"--crossfade", "1000"}, 1, "allows 960"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments{"loop", "pair", "0"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << Describe(arguments);
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << Describe(arguments) << ": " << result.errors;
    }
    // One comparison after the loop covers all cases, since a change made by any of them would
    // still show.
    EXPECT_TRUE(PairBytes() == before);
    // The loop's seam alone, as show --seams gives it.
    EXPECT_EQ(SucceedJson({"loop", "pair", "0"}), SucceedJson({"show", "pair", "sample", "0", "--seams"}));
}

} // namespace
} // namespace Velmora::Cli::Testing
