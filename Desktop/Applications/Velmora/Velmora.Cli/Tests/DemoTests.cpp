/*
 * Runs the demo command in the test's folder, then reads what it wrote both directly and through
 * the list command, so that its printout is checked against the pair on disk. A second test covers
 * which existing folders the command may replace.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

using DemoTest = CliTest;

TEST_F(DemoTest, BuildsAPairWithAKeyMapAndShowsIt)
{
    const std::string output = Succeed({"demo"});
    for (const char* shown : {"$ velmora info velmora-demo", "sine_C3", "saw_C4", "pad_C5-L", "pad_C5-R",
                              "Demo-L", "Demo-R", "no problems found"})
    {
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    }
    const fs::path demo = folder / "velmora-demo";
    EXPECT_EQ(fs::file_size(demo / "SAMPLE.IMG"), 16'777'216u);
    EXPECT_NE(ReadText(demo / "filter.svg").find("<svg"), std::string::npos);
    EXPECT_NE(ReadText(demo / "waveform.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(ReadText(demo / "sine.wav").substr(0, 4), "RIFF");

    // The reopened pair holds what the demo printed: the stereo pad split in two, and one key map per side.
    const Json samples = SucceedJson({"list", "velmora-demo", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0]["Name"], "sine_C3");
    EXPECT_EQ(samples[3]["Name"], "pad_C5-R");
    const Json zones = SucceedJson({"list", "velmora-demo", "indices", "1"})["Indices"];
    ASSERT_EQ(zones.size(), 3u);
    // Key 48 is the C3 in the name sine_C3: C4 is 60 and an octave is 12 keys.
    EXPECT_EQ(zones[0]["OriginalKey"], 48);
    EXPECT_EQ(zones[2]["SampleName"], "pad_C5-R");
    // The last zone runs up to 127, the highest MIDI key.
    EXPECT_EQ(zones[2]["TopKey"], 127);
}

TEST_F(DemoTest, ReplacesItsOwnFolderButAsksBeforeReplacingAnotherPair)
{
    Succeed({"demo", "again"});
    Succeed({"demo", "again"});
    // Still four samples, not eight: the second run replaced the first one's pair instead of
    // adding to it.
    EXPECT_EQ(SucceedJson({"list", "again", "samples"})["Samples"].size(), 4u);

    Succeed({"new", "card"});
    Succeed({"add-multisample", "card", "--name", "Mine"});
    const std::string before = PairBytes("card");
    // Run passes no input here, so nothing confirms the replacement.
    const RunResult refused = Run({"demo", "card"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.errors.find("nothing was saved"), std::string::npos) << refused.errors;
    EXPECT_EQ(PairBytes("card"), before);
}

} // namespace
} // namespace Velmora::Cli::Testing
