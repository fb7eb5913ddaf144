/*
 * Runs scripts through the program's shell command and checks how undo and redo treat the pair
 * opened there. The commands arrive as standard input, one to a line, and the checks read the exit
 * status, the printed text and the bytes of the saved pair. The fixture lays down a fresh pair
 * made from two WAVE files before each test, so a script can speak of samples 0 and 1.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

class ShellUndoTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        MakePair({Corpus("sox-s16-mono-48000.wav"), Corpus("sox-s16-mono-44100.wav")});
    }
};

TEST_F(ShellUndoTest, UndoTakesBackWholeLinesAndTheSavedPairIsTheOneOpened)
{
    const std::string before = PairBytes();
    const std::string keyed = CopyCorpus("sox-s16-mono-44100.wav", "Keys_C4.wav");
    const RunResult result = Run({"shell", "pair"}, "set sample 0 StartAddress=2645990 Name=Oops --clamp\n"
                                                    "add-wav " + keyed + " --multisample Keys\n"
                                                    "undo\n"
                                                    "list multisamples\n"
                                                    "undo\n"
                                                    "save --yes\n");
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // After add-wav's own table of what it added.
    const std::string undoLines = "undone: add-wav " + keyed + " --multisample Keys\n"
                                  "Number  Name  StartIndex  IndexCount  OffsetCount\n"
                                  "undone: set sample 0 StartAddress=2645990 Name=Oops --clamp\n";
    // Guards the unsigned subtraction below: an output shorter than undoLines would wrap it to a
    // huge offset, and substr would throw instead of failing the test.
    ASSERT_GE(result.output.size(), undoLines.size());
    EXPECT_EQ(result.output.substr(result.output.size() - undoLines.size()), undoLines)
        << "one undo takes back the sample and the multisample built from the file";
    // The save ran after both undos, so equal bytes show that neither the edit nor the added file
    // left a trace.
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(ShellUndoTest, RedoBringsBackWhatUndoTookAndANewEditEndsTheRedo)
{
    // Makes the expected result with one direct command, to compare with the pair that the shell
    // saves after its redo.
    Succeed({"copy", "pair", "sample", "0", "Name=Twin", "--output", "direct"});
    const RunResult result = Run({"shell", "pair"}, "copy sample 0 Name=Twin\n"
                                                    "undo\n"
                                                    "redo\n"
                                                    "save copied --yes\n"
                                                    "undo\n"
                                                    "set sample 1 Pitch=3\n"
                                                    "redo\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors, "velmora: nothing to redo\n"
                             "velmora: the script stopped at line 7\n");
    EXPECT_EQ(PairBytes("copied"), PairBytes("direct"));
}

TEST_F(ShellUndoTest, UndoBackToTheOpenedPairLeavesNothingUnsavedAndEmptyHistoryIsRefused)
{
    const RunResult undone = Run({"shell", "pair"}, "set sample 1 Name=Renamed\nundo\nquit\n");
    EXPECT_EQ(undone.exitStatus, 0) << undone.errors;
    EXPECT_EQ(undone.errors, "") << "the pair in memory is the one on disk again";

    const RunResult nothing = Run({"shell", "pair"}, "undo\n");
    EXPECT_EQ(nothing.exitStatus, 1);
    EXPECT_EQ(nothing.errors, "velmora: nothing to undo\nvelmora: the script stopped at line 1\n");

    const RunResult off = Run({"shell", "pair", "--undo-memory", "0"}, "set sample 0 Pitch=1\nundo\n");
    EXPECT_EQ(off.exitStatus, 1);
    EXPECT_EQ(off.errors, "velmora: nothing to undo\nvelmora: the script stopped at line 2\n");
}

} // namespace
} // namespace Velmora::Cli::Testing
