#include "CliTest.h"

#include <cstdlib>

namespace Velmora::Cli::Testing
{
namespace
{

// A pair from a stereo file: sample 0 is its left side, 1 its right, 2 a mono sample without a partner.
class PairEditTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (std::system("command -v sox > /dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "sox is not installed";
        }
    }

    // Left sounds from 0.2 s, right from 0.3 s, both until 0.2 s before the end of 1 s at 48 kHz.
    void MakeStaggeredPair() const
    {
        const std::string made = (folder / "staggered.wav").string();
        const std::string command = "sox -n -r 48000 -b 16 -c 1 '" + (folder / "l.wav").string() +
                                    "' synth 0.6 sine 440 pad 0.2 0.2 && sox -n -r 48000 -b 16 -c 1 '" +
                                    (folder / "r.wav").string() + "' synth 0.5 sine 660 pad 0.3 0.2 && " +
                                    "sox -M '" + (folder / "l.wav").string() + "' '" +
                                    (folder / "r.wav").string() + "' '" + made + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        MakePair({made, Corpus("sox-s16-mono-48000.wav")}, {"--loop", "none"});
    }

    Json Sample(int number) const { return SucceedJson({"show", "pair", "sample", std::to_string(number)}); }

    // Both loops set 20000 points from their starts, then the named side's moved to the next crossing of the
    // sides' sum: both move there, within a period of the tones.
    void ExpectLoopMovesToTheSumsCrossing(int named) const
    {
        Succeed({"set", "pair", "sample", "0", "LoopAddress=20000", "--pair"});
        const Json moved =
            SucceedJson({"zero-cross", "pair", std::to_string(named), "Loop", "next", "--pair"});
        const Json left = Sample(0);
        const Json right = Sample(1);
        EXPECT_GT(FromStart(left, "LoopAddress"), 20000);
        EXPECT_LT(FromStart(left, "LoopAddress"), 20000 + 48000 / 440);
        EXPECT_EQ(FromStart(right, "LoopAddress"), FromStart(left, "LoopAddress"));
        EXPECT_EQ(moved["LoopAddress"], Sample(named)["LoopAddress"]);
    }

    // An address from its side's start.
    std::int64_t FromStart(const Json& sample, const std::string& address) const
    {
        return sample[address].get<std::int64_t>() - sample["StartAddress"].get<std::int64_t>();
    }
};

TEST_F(PairEditTest, SetWithPairEditsBothSidesAndUndoTakesBothBack)
{
    MakeStaggeredPair();
    const std::string before = PairBytes();
    // From the right side, the left follows: the loop at the same distance from its start, the tune and the
    // loop switch as they are; the name stays the right side's.
    Succeed({"set", "pair", "sample", "1", "LoopAddress=" + std::to_string(48000 + 30000), "Pitch=-100",
             "OneShot=false", "Name=Right", "--pair"});
    const Json left = Sample(0);
    const Json right = Sample(1);
    EXPECT_EQ(FromStart(left, "LoopAddress"), 30000);
    EXPECT_EQ(FromStart(right, "LoopAddress"), 30000);
    EXPECT_EQ(left["Pitch"], -100);
    EXPECT_EQ(left["OneShot"], false);
    EXPECT_EQ(right["Name"], "Right");
    EXPECT_EQ(left["Name"], "staggered-L");

    // The save is one generation: putting back the one before takes back both sides.
    Succeed({"undo-save", "pair"});
    EXPECT_TRUE(PairBytes() == before);
    const RunResult shell = Run({"shell", "pair"}, "set sample 0 Pitch=50 LoopAddress=1000 --pair\n"
                                                   "undo\n"
                                                   "save --yes\n");
    ASSERT_EQ(shell.exitStatus, 0) << shell.errors;
    EXPECT_NE(shell.output.find("undone: set sample 0 Pitch=50 LoopAddress=1000 --pair"), std::string::npos)
        << shell.output;
    EXPECT_TRUE(PairBytes() == before) << "one undo takes back both sides";
}

TEST_F(PairEditTest, TrimWithPairKeepsWhereEitherSideSounds)
{
    MakeStaggeredPair();
    const Json trimmed = SucceedJson({"trim", "pair", "0", "--pair"});
    // The sum sounds from the left side's onset at 0.2 s (5 ms kept before it) to 0.8 s, where both end;
    // the save's compaction then moves the sides down onto what was freed.
    EXPECT_NEAR(trimmed["StartAddress"].get<double>(), 0.2 * 48000 - 240, 10);
    const auto length = [&](int number)
    {
        const Json sample = Sample(number);
        return FromStart(sample, "EndAddress") + 1;
    };
    EXPECT_NEAR(static_cast<double>(length(0)), 0.6 * 48000 + 240, 10);
    EXPECT_EQ(length(1), length(0));
}

TEST_F(PairEditTest, ZeroCrossWithPairMovesBothToTheSumsCrossing)
{
    MakeStaggeredPair();
    ExpectLoopMovesToTheSumsCrossing(1);
}

TEST_F(PairEditTest, ZeroCrossWithPairSearchesWhereBothSidesHoldData)
{
    MakeStaggeredPair();
    // The right side ends 0.2 s before the left one; the save frees the rest of its data.
    Succeed({"set", "pair", "sample", "1", "EndAddress=" + std::to_string(48000 + 38399)});
    ExpectLoopMovesToTheSumsCrossing(0);

    // The left side's end lies where the right side holds nothing to add to it.
    const std::string before = PairBytes();
    const RunResult refused = Run({"zero-cross", "pair", "0", "End", "previous", "--pair"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(
        refused.errors.find("EndAddress 47999 of sample 0 lies outside the points both sides hold, 0 to "
                            "38399"),
        std::string::npos)
        << refused.errors;
    EXPECT_TRUE(PairBytes() == before);
}

TEST_F(PairEditTest, PairIsRefusedWithoutAnOtherSide)
{
    MakeStaggeredPair();
    const std::string before = PairBytes();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "pair", "sample", "2", "Pitch=1", "--pair"},
          {"trim", "pair", "2", "--pair"},
          {"zero-cross", "pair", "2", "Loop", "next", "--pair"}})
    {
        const RunResult refused = Run(arguments);
        EXPECT_EQ(refused.exitStatus, 1) << Describe(arguments);
        EXPECT_NE(refused.errors.find("has no other side"), std::string::npos) << refused.errors;
    }
    EXPECT_EQ(Run({"set", "pair", "multisample", "0", "Name=X", "--pair"}).exitStatus, 2);
    EXPECT_TRUE(PairBytes() == before);
}

} // namespace
} // namespace Velmora::Cli::Testing
