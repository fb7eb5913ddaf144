/*
 * Tests how commands that run as separate processes share one pair through a lock on its folder.
 * The tests either start several programs at once or hold the lock themselves through HeldFolder,
 * then look at what each program reported and what the pair holds. Success must mean that the
 * change is there, and a failed writer must leave the pair alone and name the holder. The last
 * test kills saves midway and checks that recovery gives one whole pair.
 */
#include "CliTest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace Velmora::Cli::Testing
{
namespace
{

const std::string Mono48000 = "sox-s16-mono-48000.wav";
// Also the number of samples in the pair. Writers use their own number as the sample's, so no
// round may start more than this.
constexpr int MaxWriters = 8;

// Commands on one pair run as separate processes at the same time, as a user's scripts and terminals do.
class PairLockTest : public CliTest
{
protected:
    // "pair" with one sample for each writer.
    void MakePairForWriters() const
    {
        std::vector<std::string> files(MaxWriters, Corpus(Mono48000));
        MakePair(files);
    }

    std::vector<std::string> SampleNames() const
    {
        std::vector<std::string> names;
        const Json list = SucceedJson({"list", "pair", "samples"});
        for (const Json& sample : list["Samples"])
        {
            names.push_back(sample["Name"]);
        }
        return names;
    }
};

// The folder's lock, taken by the test itself as another program would.
class HeldFolder
{
public:
    // The lock belongs to the open descriptor and would pass to programs started later. O_CLOEXEC
    // closes it in them; otherwise closing it here would not free the folder while such a program
    // runs. Without LOCK_NB in the operation, the call waits until the lock is granted.
    HeldFolder(const fs::path& folder, int operation)
        : descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(::flock(descriptor, operation), 0);
    }
    // A copy would close the same descriptor a second time.
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { Release(); }

    void Release()
    {
        // A test may release early and the destructor calls this again; the -1 set below makes the
        // second call do nothing.
        if (descriptor >= 0)
        {
            ::close(descriptor);
            descriptor = -1;
        }
    }

private:
    int descriptor;
};

TEST_F(PairLockTest, ConcurrentWritersOnDifferentRowsLoseNoChangeThatReportedSuccess)
{
    MakePairForWriters();
    constexpr int Rounds = 2;
    for (const int writers : {2, 4, MaxWriters})
    {
        for (int round = 0; round < Rounds; ++round)
        {
            // All writers are started before the first is waited for, so that their runs can
            // overlap.
            std::vector<TestSupport::ProgramRunner::Started> started;
            for (int writer = 0; writer < writers; ++writer)
            {
                // The name is new in each round, such as w4r1s2 for writer 2 of 4 in round 1, so a
                // name left by an earlier round cannot pass for this one's change.
                const std::string name = "w" + std::to_string(writers) + "r" + std::to_string(round) + "s" +
                                         std::to_string(writer);
                started.push_back(
                    program->Start({"set", "pair", "sample", std::to_string(writer), "Name=" + name}));
            }
            std::vector<RunResult> results;
            for (const auto& run : started)
            {
                results.push_back(program->Finish(run));
            }
            // Read after all writers have ended. A change that a later writer overwrote with an
            // older state of the pair would be missing here, although its own writer reported
            // success.
            const std::vector<std::string> names = SampleNames();
            ASSERT_EQ(names.size(), static_cast<std::size_t>(MaxWriters));
            for (int writer = 0; writer < writers; ++writer)
            {
                SCOPED_TRACE(std::to_string(writers) + " writers, round " + std::to_string(round) +
                             ", writer " + std::to_string(writer));
                const RunResult& result = results[static_cast<std::size_t>(writer)];
                if (result.exitStatus == 0)
                {
                    EXPECT_EQ(names[static_cast<std::size_t>(writer)], "w" + std::to_string(writers) + "r" +
                                                                           std::to_string(round) + "s" +
                                                                           std::to_string(writer));
                }
                else
                {
                    // Only a writer that waited too long may give up, and it says why.
                    EXPECT_EQ(result.exitStatus, 1);
                    EXPECT_NE(result.errors.find("pair is in use by"), std::string::npos) << result.errors;
                }
            }
        }
    }
    EXPECT_EQ(Run({"check", "pair"}).output.find("interrupted"), std::string::npos);
}

TEST_F(PairLockTest, ReadersShareTheFolderAndAWriterWaitsForThemThenFailsNamingTheHolder)
{
    MakePairForWriters();
    const std::string before = PairBytes();
    // A shared lock lets the list command below through, while the set command needs the folder to
    // itself.
    HeldFolder reader(folder / "pair", LOCK_SH);
    EXPECT_EQ(Run({"list", "pair", "samples"}).exitStatus, 0);
    const RunResult writer = Run({"set", "pair", "sample", "0", "Name=Blocked"});
    EXPECT_EQ(writer.exitStatus, 1);
    EXPECT_NE(writer.errors.find("velmora: pair is in use by "), std::string::npos) << writer.errors;
    // The test's own process holds the lock, so its number is the one to be named.
    EXPECT_NE(writer.errors.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << writer.errors;
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(PairLockTest, AWriterThatWaitsGoesOnOnceTheHolderIsDone)
{
    MakePairForWriters();
    HeldFolder holder(folder / "pair", LOCK_EX);
    const auto writer = program->Start({"set", "pair", "sample", "1", "Name=Waited"});
    // Gives the writer time to start and meet the lock. Should it start later, it finds the folder
    // free and the test still passes, only without the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.Release();
    const RunResult result = program->Finish(writer);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(SampleNames()[1], "Waited");
}

// A save killed at some moment, over many rounds and moments, is recovered to the pair from before it or
// to the one it was writing, never a mix; until then the commands that read warn of the leftovers.
TEST_F(PairLockTest, ASaveKilledAtAnyMomentIsRecoveredToTheOldOrTheNewPair)
{
    MakePairForWriters();
    constexpr int Rounds = 12;
    int leftoversSeen = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string before = PairBytes();
        // The same edit saved to another folder shows the exact bytes the killed save was to
        // produce, while the pair itself stays as it is. The name changes with each round, so the
        // old and the new pair differ even after a save that finished.
        Succeed({"set", "pair", "sample", "2", "Name=n" + std::to_string(round), "--output", "expected"});
        const std::string expected = PairBytes("expected");
        fs::remove_all(folder / "expected");
        const auto writer = program->Start({"set", "pair", "sample", "2", "Name=n" + std::to_string(round)});
        // The kill comes from 0 to 110 ms after the start, 10 ms later in each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * round));
        ::kill(writer.processId, SIGKILL);
        program->Finish(writer);
        // Has to run before recover, which clears the leftovers this command warns of.
        const RunResult reader = Run({"info", "pair"});
        const bool hasLeftovers =
            reader.errors.find("warning: an interrupted save left") != std::string::npos;
        leftoversSeen += hasLeftovers ? 1 : 0;
        const RunResult recovered = Run({"recover", "pair", "--json"});
        EXPECT_EQ(recovered.exitStatus, 0) << recovered.errors;
        const std::string outcome = Json::parse(recovered.output)["Recovered"];
        const std::string after = PairBytes();
        EXPECT_TRUE(after == before || after == expected) << "a mixed pair";
        // Each line reads as "if this was the outcome, the pair is that one". Any other outcome is
        // held only to the check above, that the pair is whole.
        EXPECT_TRUE(outcome != "NewPair" || after == expected);
        EXPECT_TRUE(outcome != "OldPair" || after == before);
        EXPECT_EQ(Run({"info", "pair"}).errors, "");
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(folder / "pair"))
        {
            entries.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order. After recovery, just the pair's two files may
        // remain.
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"META.IMG", "SAMPLE.IMG"}));
    }
    // The moments are spread so that some kills land inside the save; which ones depends on the machine.
    RecordProperty("RoundsWithLeftovers", leftoversSeen);
}

} // namespace
} // namespace Velmora::Cli::Testing
