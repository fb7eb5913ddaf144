/*
 * Drives velmora through saves, undo-save, redo-save, restore and check, then compares its
 * messages and the bytes of the pair it leaves. A generation is a pair that a later save replaced,
 * labelled with the command that replaced it, so the pair now on disk is not itself in the list.
 * SetUp leaves one generation, the empty pair, and the tests count on from there. Steps within a
 * test build on each other: one more save shifts the numbers expected after it.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

// A pair of two samples saved by velmora, so that its history holds the saves that made it.
class HistoryTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        MakePair({Corpus("sox-s16-mono-48000.wav"), Corpus("sox-s16-mono-44100.wav")});
    }

    std::vector<int> GenerationNumbers() const
    {
        std::vector<int> numbers;
        // The document is held in a local because, before C++23, a range-for over a member of the
        // temporary would be left with a dangling reference.
        const Json history = SucceedJson({"history", "pair"});
        for (const Json& generation : history["Generations"])
        {
            numbers.push_back(generation["Number"]);
        }
        return numbers;
    }
};

TEST_F(HistoryTest, UndoRedoAndRestorePutBackEachPairAndAreSavesThemselves)
{
    // Generation 1 is the empty pair; these bytes become 2 when set replaces them, and the renamed
    // pair becomes 3 when add-multisample does. The grouped pair has no generation until the first
    // undo-save replaces it, as number 4.
    const std::string added = PairBytes();
    Succeed({"set", "pair", "sample", "0", "Name=Kick"});
    const std::string named = PairBytes();
    Succeed({"add-multisample", "pair", "--name", "Drums"});
    const std::string grouped = PairBytes();

    const Json history = SucceedJson({"history", "pair"});
    // "new" replaced no pair; add-wav replaced the empty one.
    ASSERT_EQ(history["Generations"].size(), 3u) << history.dump(1);
    EXPECT_EQ(history["Generations"][2]["CommandLine"], "velmora add-multisample pair --name Drums");
    EXPECT_EQ(history["Generations"][2]["PutBackBy"], "undo-save");
    EXPECT_EQ(history["PairOnDisk"], "saved");
    // The name alone changed: that generation shares the sample data of the one before it.
    EXPECT_EQ(history["Generations"][2]["AddedSize"], history["Generations"][2]["MetaImageSize"]);

    // The second undo-save goes one save further back rather than reversing the first, although
    // the first made a generation too. Comparing inside EXPECT_TRUE keeps a mismatch from printing
    // two whole pairs.
    Succeed({"undo-save", "pair"});
    EXPECT_TRUE(PairBytes() == named);
    Succeed({"undo-save", "pair"});
    EXPECT_TRUE(PairBytes() == added);
    Succeed({"redo-save", "pair"});
    EXPECT_TRUE(PairBytes() == named);
    Succeed({"redo-save", "pair"});
    EXPECT_TRUE(PairBytes() == grouped);
    // Two redos have used up the two undos. This refusal saves nothing, so it adds no generation
    // to the seven counted below.
    const RunResult nothing = Run({"redo-save", "pair"});
    EXPECT_EQ(nothing.exitStatus, 1);
    EXPECT_EQ(nothing.errors, "velmora: nothing to redo in pair: no undo-save since its last save\n");

    // Every put-back kept the pair it replaced: the named pair is there to restore, and so on back.
    EXPECT_EQ(GenerationNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The four put-backs above replaced grouped, named, added and named again, which are
    // generations 4 to 7 in that order. A restore does not renumber them, so 4 is still the
    // grouped pair at the end of the test.
    Succeed({"restore", "pair", "2"});
    EXPECT_TRUE(PairBytes() == added);
    Succeed({"restore", "pair", "1"});
    EXPECT_EQ(SucceedJson({"list", "pair", "samples"})["Samples"].size(), 0u);
    // This takes back the restore of generation 1, which had itself replaced the added pair.
    Succeed({"undo-save", "pair"});
    EXPECT_TRUE(PairBytes() == added);
    Succeed({"restore", "pair", "4"});
    EXPECT_TRUE(PairBytes() == grouped);
}

TEST_F(HistoryTest, AShellSaveIsRecordedWithTheLinesSinceTheLastSave)
{
    // The list line changes nothing and is left out of the label. The lines collected start afresh
    // after each save, so the second label does not repeat the first set.
    const RunResult shell =
        Run({"shell", "pair"}, "set sample 0 Name=Kick\nsave\nlist samples\nset sample 1 Name=Snare\nsave\n");
    ASSERT_EQ(shell.exitStatus, 0) << shell.errors;
    const Json history = SucceedJson({"history", "pair"});
    ASSERT_EQ(history["Generations"].size(), 3u);
    EXPECT_EQ(history["Generations"][1]["CommandLine"], "velmora shell pair: set sample 0 Name=Kick; save");
    EXPECT_EQ(history["Generations"][2]["CommandLine"], "velmora shell pair: set sample 1 Name=Snare; save");
}

TEST_F(HistoryTest, RefusalsNameThePairAndLeaveItAsItWas)
{
    const std::string before = PairBytes();
    const RunResult missing = Run({"restore", "pair", "40"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.errors,
              "velmora: generation 40 is not in the history of pair (velmora history pair lists it)\n");
    // A pair just made by new has replaced nothing, so there is no generation for undo-save to put
    // back.
    Succeed({"new", "fresh"});
    const RunResult fresh = Run({"undo-save", "fresh"});
    EXPECT_EQ(fresh.exitStatus, 1);
    EXPECT_EQ(fresh.errors,
              "velmora: nothing to undo in fresh: its history holds no save to take back (velmora "
              "history fresh lists it)\n");
    EXPECT_TRUE(PairBytes() == before);
}

TEST_F(HistoryTest, APairChangedByAnotherProgramIsToldByCheckAndKeptByTheNextPutBack)
{
    const std::string saved = PairBytes();
    Succeed({"new", "other"});
    // Only the metadata file is replaced: the pair now has the empty pair's META.IMG beside its
    // own sample data, and no velmora save has recorded the change.
    fs::copy_file(folder / "other" / "META.IMG", folder / "pair" / "META.IMG",
                  fs::copy_options::overwrite_existing);
    const std::string foreign = PairBytes();

    const RunResult check = Run({"check", "pair"});
    EXPECT_EQ(check.exitStatus, 3);
    EXPECT_NE(check.output.find("the pair is not the newest generation Velmora knows"), std::string::npos)
        << check.output;
    EXPECT_EQ(SucceedJson({"history", "pair"})["PairOnDisk"], "changed");

    // Undo puts back what velmora's last save replaced; the pair velmora saved and the other program's pair
    // both become generations.
    Succeed({"undo-save", "pair"});
    // What is put back is generation 1, the empty pair that add-wav replaced. The pair velmora
    // saved is now generation 2 and the foreign one 3, which the restores below confirm.
    EXPECT_TRUE(PairBytes() != saved && PairBytes() != foreign);
    const Json history = SucceedJson({"history", "pair"});
    ASSERT_EQ(history["Generations"].size(), 3u) << history.dump(1);
    EXPECT_EQ(history["Generations"][1]["CommandLine"], "(another program)");
    EXPECT_EQ(history["Generations"][2]["CommandLine"], "velmora undo-save pair");
    Succeed({"restore", "pair", "3"});
    EXPECT_TRUE(PairBytes() == foreign);
    Succeed({"restore", "pair", "2"});
    EXPECT_TRUE(PairBytes() == saved);
    EXPECT_EQ(Run({"check", "pair"}).output.find("newest generation"), std::string::npos);
}

TEST_F(HistoryTest, TheLimitsKeepTheNewestGenerations)
{
    program->SetEnvironment("VELMORA_HISTORY_GENERATIONS", "2");
    // Generation 1 dates from SetUp and these saves make 2, 3 and 4. A limit of two drops the
    // oldest, and the rest keep their numbers, so 3 and 4 are listed rather than 1 and 2.
    for (const char* name : {"One", "Two", "Three"})
    {
        Succeed({"set", "pair", "sample", "1", std::string("Name=") + name});
    }
    EXPECT_EQ(GenerationNumbers(), (std::vector<int>{3, 4}));
    program->SetEnvironment("VELMORA_HISTORY_GENERATIONS", "many");
    const RunResult refused = Run({"set", "pair", "sample", "1", "Name=Four"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.errors, "velmora: VELMORA_HISTORY_GENERATIONS: \"many\" is not a number\n");
}

TEST_F(HistoryTest, ASaveThatDropsTrimmedPointsSaysSoAndUndoGetsThemBack)
{
    const std::string before = PairBytes();
    // EndAddress is the last point kept, so 1199 keeps 1200 of the sample's 2400 points. The other
    // 1200 last 1200 / 48000 = 0.025 s, the time in the message.
    const RunResult trimmed = Run({"set", "pair", "sample", "0", "EndAddress=1199"});
    ASSERT_EQ(trimmed.exitStatus, 0) << trimmed.errors;
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    // The fields that followed the end are listed first, then what the compaction drops.
    EXPECT_TRUE(trimmed.errors.ends_with(
        "velmora: sample 0 sox-s16-mono-48000: the compaction drops 1200 points (0.025 s) "
        "outside its start and end\n"))
        << trimmed.errors;
    // Sample 1 moved down onto the freed room: nothing of it was dropped.
    EXPECT_EQ(samples[1]["StartAddress"], 1200);

    // The room was already closed up by the save before, so this one has nothing to drop and
    // prints nothing. Two saves were made, hence two undo-saves to reach the bytes from before the
    // trim.
    const RunResult untouched = Run({"set", "pair", "sample", "1", "Name=Quiet"});
    EXPECT_EQ(untouched.errors, "");
    Succeed({"undo-save", "pair"});
    Succeed({"undo-save", "pair"});
    EXPECT_TRUE(PairBytes() == before);
}

} // namespace
} // namespace Velmora::Cli::Testing
