/*
 * Imports parts of the pair "source" into another pair and checks the numbers given to the rows,
 * the samples taken along and the refusals. In the source, sample 0 is played by no zone, and
 * multisample 0 plays samples 1 and 2. That offset makes a mix-up of source numbers and new
 * numbers show.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

class ImportTest : public CliTest
{
protected:
    // "source": one sample no zone plays, then a multisample over two more.
    void SetUp() override
    {
        CliTest::SetUp();
        Succeed({"new", "source"});
        Succeed({"add-wav", "source", Corpus("sox-s16-mono-22050.wav")});
        Succeed({"add-wav", "source", CopyCorpus("sox-s16-mono-48000.wav", "Bass C2.wav"),
                 CopyCorpus("sox-s16-mono-44100.wav", "Bass C3.wav"), "--multisample", "Bass"});
        Succeed({"new", "pair"});
    }
};

TEST_F(ImportTest, TakesAlongTheSamplesAMultisamplePlaysAndLeavesTheSourceAlone)
{
    const std::string source = PairBytes("source");
    const Json imported = SucceedJson({"import", "pair", "source", "--multisample", "0"});
    ASSERT_EQ(imported["Samples"].size(), 2u);
    EXPECT_EQ(imported["Samples"][0]["Name"], "Bass C2");
    EXPECT_EQ(imported["Samples"][0]["IsTakenAlong"], true);

    // Saved into the pair named, never into the folder imported from.
    EXPECT_EQ(PairBytes("source"), source);
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1]["Name"], "Bass C3");
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]["SampleName"], "Bass C2");
    EXPECT_EQ(Run({"check", "pair"}).exitStatus, 0);

    // Numbered as they now stand in the pair, after what it held, and as they stood in the source.
    const Json again = SucceedJson({"import", "pair", "source", "--multisample", "0"});
    EXPECT_EQ(again["Multisamples"][0]["Number"], 1);
    EXPECT_EQ(again["Multisamples"][0]["SourceNumber"], 0);
    // The first import filled samples 0 and 1, so this one appends 2 and 3 instead of reusing the
    // equal ones. The second of them was number 2 in the source, behind the unplayed sample 0.
    EXPECT_EQ(again["Samples"][1]["Number"], 3);
    EXPECT_EQ(again["Samples"][1]["SourceNumber"], 2);
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "3"})["Name"], "Bass C3");
}

TEST_F(ImportTest, AllTakesEverything)
{
    // Unlike an import by multisample, this also takes the sample no zone plays, which makes
    // three.
    Succeed({"import", "pair", "source", "--all"});
    const Json info = SucceedJson({"info", "pair"});
    EXPECT_EQ(info["SampleCount"], 3);
    EXPECT_EQ(info["MultisampleCount"], 1);
}

TEST_F(ImportTest, ARowTheSourceLacksIsRefusedWithNothingChanged)
{
    const std::string before = PairBytes();
    const RunResult result = Run({"import", "pair", "source", "--sample", "9"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors, "velmora: the source has no sample 9\n");
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(ImportTest, SamplesThatDoNotFitAreRefusedBeforeAnythingIsImported)
{
    MakeNearlyFullPair("full");
    const std::string before = PairBytes("full");
    // A point takes one byte of sample memory: 2400 for Bass C2 and 2205 for Bass C3 make the 4605
    // in the message.
    const RunResult result = Run({"import", "full", "source", "--multisample", "0"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors,
              "velmora: the chosen samples take 4605 bytes of sample memory, but only 211 are free\n");
    EXPECT_EQ(PairBytes("full"), before);
}

} // namespace
} // namespace Velmora::Cli::Testing
