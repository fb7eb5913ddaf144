/*
 * Feeds scripts to the shell command on standard input and checks its output, its exit status and
 * the pair on disk afterwards. A script works on one open document: its edits add up in memory and
 * reach the disk at a save line. The first line that fails ends the script and sets the exit
 * status, and what was saved before it stays saved. Most tests therefore compare the pair's bytes
 * before and after, or read the result back with a separate run.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

class ShellTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        MakePair({Corpus("sox-s16-mono-48000.wav"), Corpus("sox-s16-mono-44100.wav")});
    }
};

TEST_F(ShellTest, RunsAScriptFromStandardInputAndSavesOnce)
{
    // The zones first play samples 1 and 0, with top keys C4 and 127. Moving zone 1 to place 0
    // takes its top key along, which leaves 127 before 60; the two set lines put the keys back in
    // ascending order, as the save requires. The comment line and the empty line do nothing.
    const RunResult result = Run({"shell", "pair"}, "# rename, then look\n"
                                                    "set sample 0 Name=First\n"
                                                    "\n"
                                                    "add-multisample --name Keys\n"
                                                    "add-index 0 SampleId=1 TopKey=C4\n"
                                                    "add-index 0 SampleId=0 TopKey=127\n"
                                                    "move index 0 1 0\n"
                                                    "set index 0 0 TopKey=C4\n"
                                                    "set index 0 1 TopKey=127\n"
                                                    "list samples --json\n"
                                                    "save\n"
                                                    "quit\n");
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_NE(result.output.find("\"Name\": \"First\""), std::string::npos) << result.output;
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "0"})["Name"], "First");
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    // The samples have changed places, so the move was saved along with the zones.
    EXPECT_EQ(zones[0]["SampleId"], 0);
    EXPECT_EQ(zones[1]["SampleId"], 1);
}

// The commands that only read show the open document, unsaved edits included, and a sample keeps the extent
// its row had when it was read, not the pair on disk.
TEST_F(ShellTest, ReadingCommandsShowTheUnsavedDocument)
{
    const std::string before = PairBytes();
    // The sample has 2400 points, so its last address is 2399. That stays the actual end while the
    // edited end reads 1000.
    const RunResult result = Run({"shell", "pair"}, "set sample 0 EndAddress=1000 Name=Cut\n"
                                                    "show sample 0 --json\n"
                                                    "list samples\n");
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    for (const std::string expected :
         {"\"EndAddress\": 1000", "\"ActualEndAddress\": 2399", "\"Name\": \"Cut\"", "     0  Cut    "})
    {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
    }
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(ShellTest, AFailingLineEndsTheScriptWithNothingSaved)
{
    const std::string before = PairBytes();
    const RunResult result = Run({"shell", "pair"}, "set sample 0 Name=Lost\n"
                                                    "set sample 0 Pitch=99999\n"
                                                    "save\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors, "velmora: sample 0 Pitch: 99999: The parameter is incorrect. (0x80070057)\n"
                             "velmora: the script stopped at line 2\n");
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(ShellTest, TheEndOfTheScriptQuitsWithoutSaving)
{
    const std::string before = PairBytes();
    const RunResult result = Run({"shell", "pair"}, "set sample 1 Name=Unsaved\n");
    // Leaving edits unsaved is no failure: the status stays 0 and standard error carries a notice.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "velmora: the changes were not saved\n");
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(ShellTest, SavesIntoAnotherFolderAndUsageErrorsEndAScript)
{
    const RunResult saved = Run({"shell", "pair"}, "set sample 1 Name=Other\nsave copy\nquit\n");
    ASSERT_EQ(saved.exitStatus, 0) << saved.errors;
    EXPECT_EQ(SucceedJson({"show", "copy", "sample", "1"})["Name"], "Other");
    // A usage error keeps its status of 2 inside a script, where a refused value gives 1.
    EXPECT_EQ(Run({"shell", "pair"}, "list bogus\n").exitStatus, 2);
}

TEST_F(ShellTest, ALinesYesAnswersOnlyThatLinesQuestions)
{
    // Both folders hold a pair already, so each save raises the question whether to overwrite.
    Succeed({"new", "first"});
    Succeed({"new", "second"});
    const std::string second = PairBytes("second");
    const RunResult result =
        Run({"shell", "pair"}, "set sample 1 Name=Other\nsave first --yes\nsave second\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors, "velmora: nothing was saved: \"META.IMG\" and \"SAMPLE.IMG\" already exist in "
                             "second (--yes overwrites them)\n"
                             "velmora: the script stopped at line 3\n");
    EXPECT_EQ(SucceedJson({"show", "first", "sample", "1"})["Name"], "Other");
    EXPECT_EQ(PairBytes("second"), second);
}

} // namespace
} // namespace Velmora::Cli::Testing
