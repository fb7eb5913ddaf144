/*
 * Damages one file of a saved pair at a time and checks what the commands then report and what
 * they agree to write. A damaged pair still opens, with a warning for each repair made in reading;
 * saving over it needs --repair, while saving to another folder does not. The table test takes
 * each kind of damage through reading, checking, a refused save, a save elsewhere and a repairing
 * save. The others look at the same rule inside the shell and at compact, which must leave files
 * alone when it has nothing to free.
 */
#include "CliTest.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace Velmora::Cli::Testing
{
namespace
{

// A pair "pair" with one multisample "Lead" of one zone playing one sample: META.IMG needs 28 + 28 + 20 +
// 92 = 168 bytes.
class RepairTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        MakePair({CopyCorpus("sox-s16-mono-48000.wav", "Lead C4.wav")}, {"--multisample", "Lead"});
        // Adding this file is the edit that brings a command to its save.
        wave = Corpus("sox-s16-mono-22050.wav");
    }

    fs::path File(const char* name) const { return folder / "pair" / name; }
    std::vector<std::string> PairFileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "pair"))
        {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no set order, so they are sorted before being
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string wave;
};

// One way to damage the pair: the file it strikes, the length that file gets and the warnings that
// must follow. The name appears in the trace of a failed check.
struct Damage
{
    const char* name;
    const char* file;
    // The file's new length, or -1 to append five bytes.
    std::intmax_t length;
    // The warnings, one line each, without "velmora: warning: ".
    std::vector<std::string> repairs;
};

// Shared by the table and the shell test, which both cut the file to 1000000 bytes; the text and
// those two lengths must change together.
const std::string CutSampleImage =
    "\"SAMPLE.IMG\" holds 1000000 bytes instead of 16777216; the sample data it lacks reads as silence.";

// Each kind of damage: every command warns of each repair, check lists them, a save over the pair is refused
// with the files as they were, a save elsewhere goes ahead, and --repair saves over the pair.
TEST_F(RepairTest, APairReadWithRepairsIsWarnedOfAndSavedOverOnlyWithRepair)
{
    // The lengths are chosen around the 28-byte header and the 168 bytes of the whole META.IMG: 10
    // ends inside the header, 160 lies past it but is 8 bytes short. Five bytes added give 173,
    // and 16777221 for SAMPLE.IMG.
    const Damage damages[] = {
        {"empty META.IMG",
         "META.IMG",
         0,
         {"\"META.IMG\" holds 0 bytes, less than its 28-byte header; the header fields it lacks were read as "
          "those of a new pair."}},
        {"META.IMG cut inside its header",
         "META.IMG",
         10,
         {"\"META.IMG\" holds 10 bytes, less than its 28-byte header; the header fields it lacks were read "
          "as "
          "those of a new pair."}},
        {"META.IMG cut inside a record",
         "META.IMG",
         160,
         {"\"META.IMG\" holds 160 bytes, but its header's counts need 168; the records it lacks were read as "
          "new "
          "records."}},
        {"META.IMG longer than its counts need",
         "META.IMG",
         -1,
         {"\"META.IMG\" holds 173 bytes, but its header's counts need 168; the bytes beyond were not read."}},
        {"empty SAMPLE.IMG",
         "SAMPLE.IMG",
         0,
         {"\"SAMPLE.IMG\" holds 0 bytes instead of 16777216; the sample data it lacks reads as silence."}},
        {"SAMPLE.IMG cut", "SAMPLE.IMG", 1'000'000, {CutSampleImage}},
        {"SAMPLE.IMG longer",
         "SAMPLE.IMG",
         -1,
         {"\"SAMPLE.IMG\" holds 16777221 bytes instead of 16777216; the bytes beyond were not read."}},
    };
    // Both files in one string, META.IMG first, so its 168 bytes are also the place to split them
    // again.
    const std::string whole = PairBytes();
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        // Both files are put back for each row, since the row before ended by saving a pair with
        // one more sample.
        WriteText(File("META.IMG"), whole.substr(0, 168));
        WriteText(File("SAMPLE.IMG"), whole.substr(168));
        if (damage.length < 0)
        {
            WriteText(File(damage.file), ReadText(File(damage.file)) + "extra");
        }
        else
        {
            fs::resize_file(File(damage.file), static_cast<std::uintmax_t>(damage.length));
        }
        // Read after the damage: a refused save must keep the damaged bytes, not bring back the
        // whole ones.
        const std::string damaged = PairBytes();
        std::string warnings;
        std::string findings;
        for (const std::string& repair : damage.repairs)
        {
            warnings += "velmora: warning: " + repair + "\n";
            findings += "image: " + repair + "\n";
        }

        const RunResult shown = Run({"info", "pair"});
        EXPECT_EQ(shown.exitStatus, 0);
        EXPECT_EQ(shown.errors, warnings);
        const RunResult checked = Run({"check", "pair"});
        EXPECT_EQ(checked.exitStatus, 3);
        // Only the start is compared, which leaves room for further findings after the repairs.
        EXPECT_EQ(checked.output.substr(0, findings.size()), findings);

        // --yes answers the question about overwriting, but it does not stand in for --repair.
        const RunResult refused = Run({"add-wav", "pair", wave, "--yes"});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.errors, warnings + "velmora: nothing was saved: the pair in pair was read with "
                                             "repairs (the warnings name them); --repair saves over it\n");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, each
        // of them up to 16 MB long.
        EXPECT_TRUE(PairBytes() == damaged);
        // A refused save must not leave an extra file behind either.
        EXPECT_EQ(PairFileNames(), (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));

        // The copy of the row before would make this save stop at files that already exist.
        fs::remove_all(folder / "copy");
        const RunResult elsewhere = Run({"add-wav", "pair", wave, "--output", "copy"});
        EXPECT_EQ(elsewhere.exitStatus, 0);
        EXPECT_EQ(elsewhere.errors, warnings);
        EXPECT_TRUE(PairBytes() == damaged);
        EXPECT_EQ(Run({"info", "copy"}).errors, "");

        const RunResult repaired = Run({"add-wav", "pair", wave, "--repair"});
        EXPECT_EQ(repaired.exitStatus, 0) << repaired.errors;
        EXPECT_EQ(repaired.errors, warnings);
        // The saved pair reads without a warning, so the repair is now in the files and not just
        // in memory.
        EXPECT_EQ(Run({"info", "pair"}).errors, "");
        EXPECT_EQ(fs::file_size(File("SAMPLE.IMG")), 16'777'216u);
    }
}

// A script stops at the refused save; a line with --repair saves.
TEST_F(RepairTest, TheShellSavesOverTheRepairedPairOnlyOnALineWithRepair)
{
    fs::resize_file(File("SAMPLE.IMG"), 1'000'000);
    const std::string damaged = PairBytes();
    const RunResult refused = Run({"shell", "pair"}, "set sample 0 Name=Changed\nsave\n");
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.errors,
              "velmora: warning: " + CutSampleImage +
                  "\nvelmora: nothing was saved: the pair in pair was read with repairs (the "
                  "warnings name them); --repair saves over it\nvelmora: the script stopped at "
                  "line 2\n");
    EXPECT_TRUE(PairBytes() == damaged);

    // The refused run left the file cut, so this one starts from the same damage.
    const RunResult repaired = Run({"shell", "pair"}, "set sample 0 Name=Changed\nsave --repair\n");
    EXPECT_EQ(repaired.exitStatus, 0) << repaired.errors;
    EXPECT_EQ(fs::file_size(File("SAMPLE.IMG")), 16'777'216u);
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "0"})["Name"], "Changed");
}

// The pair as MakePair saved it has no gaps: compact leaves both files as they were, time included.
TEST_F(RepairTest, CompactThatFreesNothingWritesNothing)
{
    const auto modified = [this](const char* name)
    {
        struct stat status
        {
        };
        // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda has one to
        // return.
        EXPECT_EQ(::stat(File(name).c_str(), &status), 0);
        // The nanoseconds are needed to notice a rewrite within the same second.
        return std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    const std::string before = PairBytes();
    // A rewrite with equal contents would pass the comparison of bytes; the times reveal it.
    const auto metaTime = modified("META.IMG");
    const auto sampleTime = modified("SAMPLE.IMG");
    EXPECT_EQ(Succeed({"compact", "pair"}),
              "sample data: 2400 bytes used, no gaps to close; nothing was written\n");
    EXPECT_EQ(Succeed({"compact", "pair", "--output", "copy"}),
              "sample data: 2400 bytes used, no gaps to close; nothing was written\n");
    EXPECT_FALSE(fs::exists(folder / "copy"));
    EXPECT_TRUE(PairBytes() == before);
    EXPECT_EQ(modified("META.IMG"), metaTime);
    EXPECT_EQ(modified("SAMPLE.IMG"), sampleTime);
}

} // namespace
} // namespace Velmora::Cli::Testing
