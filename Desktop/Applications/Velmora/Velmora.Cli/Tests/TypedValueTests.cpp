/*
 * Checks what the commands do with a typed value that a row cannot store as asked. Without --clamp
 * such a command fails with exit status 1, names the limit that was broken and leaves the pair's
 * bytes as they were. With --clamp it stores a value that the row takes and reports the difference
 * on the error output. A value that is taken may also pull other addresses of the same row along,
 * and those moves are reported too.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

// Sample 0 runs from 0 to 2399 (loop 2160, offsets 240 to 1920), sample 1 from 2400 to 4604; multisample 0
// plays both.
class TypedValueTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        MakeLeadPair();
    }
};

// One command and the error text it must give. Empty errors mean that the wording is left open and
// only a message of exactly one line is required.
struct Refusal
{
    std::vector<std::string> arguments;
    std::string errors;
};

TEST_F(TypedValueTest, AValueTheRowWouldStoreOtherwiseIsRefusedWithWhatItTakes)
{
    // Shared by the refusals that --clamp could turn into a stored value. The refusals of unstable
    // coefficients end without the hint about --clamp.
    const std::string tail = " (nothing was changed; --clamp stores what the row takes)\n";
    // The copy is refused under number 1, the place it would take right after its source. For the
    // coefficients, 0.5,0.5 gives z² - 0.5z - 0.5 = (z - 1)(z + 0.5), hence the pole at 1. The
    // value 0.997 is shown as stored: 0.997 × 16384 rounds to 16335, and 16335 / 16384 is
    // 0.997009.
    const Refusal refusals[] = {
        {{"set", "pair", "sample", "0", "StartAddress=2645990"},
         "velmora: sample 0 StartAddress: 2645990 lies beyond EndAddress 2399" + tail},
        {{"set", "pair", "sample", "0", "EndAddress=99999999"},
         "velmora: sample 0 EndAddress: 99999999 lies beyond ActualEndAddress 2399" + tail},
        {{"set", "pair", "sample", "1", "EndAddress=100"},
         "velmora: sample 1 EndAddress: 100 lies before StartAddress 2400" + tail},
        {{"set", "pair", "sample", "1", "StartAddress=100"},
         "velmora: sample 1 StartAddress: 100 lies before ActualStartAddress 2400" + tail},
        {{"set", "pair", "sample", "0", "LoopAddress=3000"},
         "velmora: sample 0 LoopAddress: 3000 lies outside StartAddress 0 to EndAddress 2399" + tail},
        // The first assignment was taken; the refusal of the second saves neither.
        {{"set", "pair", "sample", "0", "Pitch=5", "Offset3Address=5000"},
         "velmora: sample 0 Offset3Address: 5000 lies outside StartAddress 0 to EndAddress 2399" + tail},
        {{"set", "pair", "sample", "0", "Name=A name of twenty-seven chars"},
         "velmora: sample 0 Name: \"A name of twenty-seven chars\" is longer than the 24 characters a name "
         "holds" +
             tail},
        {{"set", "pair", "multisample", "0", "Name=Flûte"},
         "velmora: multisample 0 Name: \"Flûte\" holds \"û\", which the instrument cannot show (it shows "
         "ASCII letters, digits, blanks and punctuation)" +
             tail},
        {{"add-multisample", "pair", "--name", "Strings ensemble, sustained"},
         "velmora: multisample 1 Name: \"Strings ensemble, sustained\" is longer than the 24 characters a "
         "name holds" +
             tail},
        {{"copy", "pair", "sample", "0", "EndAddress=5000"},
         "velmora: sample 1 EndAddress: 5000 lies beyond ActualEndAddress 2399" + tail},
        {{"add-index", "pair", "1", "TopKey=60", "FilterCutoff=5000"}, ""},
        // Emphasis coefficients round to steps of 2^-14 without a word; a larger change is refused.
        {{"set", "pair", "sample", "0", "FilterCoefficient1=7"}, ""},
        // New coefficients must decode.
        {{"set", "pair", "sample", "0", "FilterCoefficient1=1"},
         "velmora: sample 0: coefficients 1,0: the decoder's recursion is unstable: a pole lies at radius 1, "
         "on the unit circle (nothing was changed)\n"},
        {{"set", "pair", "sample", "0", "FilterCoefficient1=0.5", "FilterCoefficient2=0.5"},
         "velmora: sample 0: coefficients 0.5,0.5: the decoder's recursion is unstable: a pole lies at "
         "radius 1, "
         "on the unit circle (nothing was changed)\n"},
        {{"set", "pair", "sample", "0", "FilterCoefficient1=0.997"},
         "velmora: sample 0: coefficients 0.997009,0: the decoder's recursion is on the edge of stability: a "
         "pole lies at radius 0.997009, within 0.5 % of the unit circle (nothing was changed)\n"},
    };
    // The cases run one after another on the same pair. That works because each must leave it
    // unchanged; a case that saved something would also disturb the addresses the later ones
    // expect.
    for (const Refusal& refusal : refusals)
    {
        const std::string before = PairBytes();
        const RunResult result = Run(refusal.arguments);
        EXPECT_EQ(result.exitStatus, 1) << Describe(refusal.arguments);
        if (!refusal.errors.empty())
        {
            EXPECT_EQ(result.errors, refusal.errors) << Describe(refusal.arguments);
        }
        else
        {
            // Exactly one line break: a refusal is a single message, even where its wording is not
            // compared.
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        }
        // Compared inside EXPECT_TRUE so that a failure prints the command and not the binary
        // contents of two pairs.
        EXPECT_TRUE(PairBytes() == before) << Describe(refusal.arguments);
    }
}

TEST_F(TypedValueTest, ClampStoresWhatTheRowTakesAndSaysWhatMovedAlong)
{
    // A typed value that the row takes as asked still moves the fields that follow it, and says so.
    const RunResult moved = Run({"set", "pair", "sample", "0", "EndAddress=1000"});
    ASSERT_EQ(moved.exitStatus, 0) << moved.errors;
    // Only addresses beyond the new end are pulled back to it, so the first four offsets are not
    // listed. The save then drops the points after the end: 2399 - 1000 = 1399.
    EXPECT_EQ(moved.errors, "velmora: sample 0 LoopAddress 2160 -> 1000\n"
                            "velmora: sample 0 Offset5Address 1200 -> 1000\n"
                            "velmora: sample 0 Offset6Address 1440 -> 1000\n"
                            "velmora: sample 0 Offset7Address 1680 -> 1000\n"
                            "velmora: sample 0 Offset8Address 1920 -> 1000\n"
                            "velmora: sample 0 Lead C4: the compaction drops 1399 points (0.029 s) outside "
                            "its start and end\n");
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "0"})["LoopAddress"], 1000);

    // Builds on the edit above: sample 0 now ends at 1000, so that is the highest start it can
    // take.
    const RunResult clamped = Run({"set", "pair", "sample", "0", "StartAddress=2645990", "--clamp"});
    ASSERT_EQ(clamped.exitStatus, 0) << clamped.errors;
    EXPECT_NE(clamped.errors.find("velmora: sample 0 StartAddress: stored 1000 for 2645990\n"),
              std::string::npos)
        << clamped.errors;
    // The start has moved past the first offset, which is pushed up to it. The text is searched,
    // not compared whole, because other fields move as well.
    EXPECT_NE(clamped.errors.find("velmora: sample 0 Offset1Address 240 -> 1000\n"), std::string::npos)
        << clamped.errors;

    const RunResult cut = Run({"set", "pair", "sample", "1", "Name=A name of twenty-seven chars", "--clamp"});
    ASSERT_EQ(cut.exitStatus, 0) << cut.errors;
    // The name is cut after 24 characters, which leaves only the first letter of its last word.
    EXPECT_EQ(cut.errors,
              "velmora: sample 1 Name: stored A name of twenty-seven c for A name of twenty-seven chars\n");
}

} // namespace
} // namespace Velmora::Cli::Testing
