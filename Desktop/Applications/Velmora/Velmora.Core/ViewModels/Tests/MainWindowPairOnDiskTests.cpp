/*
 * Checks how the main view model saves and reloads a pair of image files that something else may
 * change or lock in the meantime. SetUp opens a pair of two samples and edits it, so each test
 * starts with unsaved changes; ChangeOnDisk then plays the other program by writing three samples
 * over it. Answers to the questions are queued in the shell before the command that asks them is
 * executed. Results are read from the view model and from the disk, the latter through PairBytes
 * or a separately loaded image.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Orbilex/Core/FolderLock.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "TestSupport/FileBytes.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Answer = ResolvePairChangeRequestConfirmation::Answer;
using Orbilex::Core::FolderLock;
using TestSupport::ReadBytes;
using TestSupport::TemporaryFolder;

// Another process that holds a folder's lock until it ends with the object.
class LockingProcess
{
public:
    // Forks a child that takes the lock, reports through the pipe and then sleeps with the lock
    // object still alive. The parent blocks in the read until the byte arrives, so the attempt is
    // over when the constructor returns. If the pipe or the fork fails, IsHolding stays false.
    LockingProcess(const std::wstring& folder, FolderLock::Mode mode)
    {
        int ready[2];
        if (::pipe(ready) != 0)
        {
            return;
        }
        processId = ::fork();
        if (processId == 0)
        {
            FolderLock lock;
            const char done = lock.TryLock(folder, mode) ? 'y' : 'n';
            // The child leaves through _exit, so it does not run the exit handlers or flush the
            // buffered output it inherited from the test program.
            if (::write(ready[1], &done, 1) == 1)
            {
                ::pause();
            }
            ::_exit(0);
        }
        char done = 0;
        // After a failed fork processId is -1, and the first test stops before a read that nobody
        // would answer.
        isHolding = processId > 0 && ::read(ready[0], &done, 1) == 1 && done == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // A copy would kill and wait for the same process a second time.
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;
    ~LockingProcess()
    {
        // Waiting after the kill makes sure that the process is gone, and its lock with it, before
        // the test goes on.
        if (processId > 0)
        {
            ::kill(processId, SIGKILL);
            ::waitpid(processId, nullptr, 0);
        }
    }

    bool IsHolding() const { return isHolding; }
    pid_t GetProcessId() const { return processId; }

private:
    pid_t processId = -1;
    bool isHolding = false;
};

// A pair "pair" of two samples, opened and edited (sample 0 renamed "Edited"); then another program may
// write a pair of three samples over it.
class MainWindowPairOnDiskTests : public MainWindowTest
{
protected:
    // The rename leaves the document modified, which the tests rely on for saves and for the
    // unsaved changes they expect to be asked about.
    void SetUp() override
    {
        std::filesystem::create_directory(folder.Path("pair"));
        WriteImage(pair, {100, 200}, {{0, 1}});
        shell.ChooseFolder(pair);
        Execute(viewModel.GetOpenCommand());
        Sample(0)->SetName(L"Edited");
    }

    // The sample count tells the versions apart: 2 is what was opened, 3 is what the other program
    // wrote.
    void ChangeOnDisk() { WriteImage(pair, {100, 200, 300}, {{0, 1, 2}}); }

    // Both files in one sequence, so that a single comparison shows whether a save touched either
    // of them.
    std::vector<std::uint8_t> PairBytes(const char* name = "pair") const
    {
        std::vector<std::uint8_t> bytes = ReadBytes(folder.Path(name) / "META.IMG");
        const std::vector<std::uint8_t> sample = ReadBytes(folder.Path(name) / "SAMPLE.IMG");
        bytes.insert(bytes.end(), sample.begin(), sample.end());
        return bytes;
    }

    // Reads the folder with an image of its own, so the result is what was written and not what
    // the view model holds.
    static std::wstring FirstSampleNameIn(const std::wstring& path)
    {
        SampleImage saved;
        saved.Load(path);
        return TrimmedRecordName(*saved.GetSamples()[0]);
    }

    // Set up after the base fixture, whose temporary folder it is made from, and before SetUp uses
    // it.
    const std::wstring pair = folder.WidePath("pair");
};

TEST_F(MainWindowPairOnDiskTests, ASaveOverAnUnchangedPairAsksNothingAndItsOwnSaveIsNoChange)
{
    // The second pass is the one that matters: the pair then differs from what was opened, but
    // only through the first save, and that must not count as another program's change.
    for (int save = 0; save < 2; ++save)
    {
        Sample(1)->SetName(L"Save " + std::to_wstring(save));
        Execute(viewModel.GetSaveCommand());
        EXPECT_FALSE(viewModel.IsModified());
    }
    EXPECT_TRUE(shell.pairChanges.GetAsked().empty());
    EXPECT_EQ(FirstSampleNameIn(pair), L"Edited");
    // Nor does the notice of a change offer to reload what the view model wrote itself.
    viewModel.NoticeChangeOnDisk();
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty());
}

// Each answer to a save over a pair that another program changed since it was opened.
TEST_F(MainWindowPairOnDiskTests, ASaveOverAChangedPairAsksAndDoesWhatTheAnswerSays)
{
    struct Case
    {
        Answer answer;
        bool isOverwritten;
        bool isModifiedAfter;
        int sampleCountAfter;
    };
    // Cancel keeps the edits and the disk as they are, Reload gives up the edits for the three
    // samples on disk, and Overwrite puts the two edited samples over them.
    const Case cases[] = {
        {Answer::Cancel, false, true, 2},
        {Answer::Reload, false, false, 3},
        {Answer::Overwrite, true, false, 2},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.answer));
        // The edit from SetUp, or the one that Cancel kept, makes Open ask about unsaved changes;
        // No lets them go. After Reload nothing is unsaved and no answer is needed.
        if (viewModel.IsModified())
        {
            shell.AnswerMessageBox(MessageBoxResult::No);
        }
        WriteImage(pair, {100, 200}, {{0, 1}});
        shell.ChooseFolder(pair);
        Execute(viewModel.GetOpenCommand());
        Sample(0)->SetName(L"Edited");
        ChangeOnDisk();
        // Taken after the other program's write, so a difference later on can only come from the
        // save.
        const std::vector<std::uint8_t> changed = PairBytes();
        // The shell keeps its questions over all the cases, so they are counted from here: 0, 1
        // and 2 before the three saves.
        const std::size_t askedBefore = shell.pairChanges.GetAsked().size();

        shell.AnswerPairChange(test.answer);
        Execute(viewModel.GetSaveCommand());

        ASSERT_EQ(shell.pairChanges.GetAsked().size(), askedBefore + 1);
        EXPECT_EQ(shell.pairChanges.GetAsked().back().GetFolder(), pair);
        EXPECT_EQ(PairBytes() != changed, test.isOverwritten);
        EXPECT_EQ(viewModel.IsModified(), test.isModifiedAfter);
        EXPECT_EQ(viewModel.GetSamples().GetCount(), test.sampleCountAfter);
        EXPECT_EQ(viewModel.GetCurrentPath(), pair);
        // After Cancel the pair still differs from what was opened, so the next save would have to
        // ask again.
        if (test.answer != Answer::Cancel)
        {
            // What is open now matches the disk: the next save asks nothing.
            Execute(viewModel.GetSaveCommand());
            EXPECT_EQ(shell.pairChanges.GetAsked().size(), askedBefore + 1);
        }
    }
}

TEST_F(MainWindowPairOnDiskTests, SaveAsFromTheQuestionWritesTheEditsElsewhereAndLeavesTheChangedPair)
{
    ChangeOnDisk();
    const std::vector<std::uint8_t> changed = PairBytes();
    std::filesystem::create_directory(folder.Path("copy"));
    // The answer leads on to a folder dialog, so both replies are queued before the one Save
    // command.
    shell.AnswerPairChange(Answer::SaveAs);
    shell.ChooseFolder(folder.WidePath("copy"));
    Execute(viewModel.GetSaveCommand());

    EXPECT_EQ(PairBytes(), changed);
    EXPECT_EQ(FirstSampleNameIn(folder.WidePath("copy")), L"Edited");
    EXPECT_FALSE(viewModel.IsModified());
    // The path taken over from this dialog ends in a slash, unlike the one that Open leaves.
    EXPECT_EQ(viewModel.GetCurrentPath(), folder.WidePath("copy") + L"/");
}

// The lock is not held while the user thinks, and a change that comes meanwhile is asked about again before
// Overwrite writes over it.
TEST_F(MainWindowPairOnDiskTests, TheQuestionIsAskedWithoutTheLockAndAgainAfterAnotherChange)
{
    ChangeOnDisk();
    // This handler answers the first question and the Cancel queued below answers the second, so
    // the order of the two calls matters.
    shell.pairChanges.Then(
        [this](auto& context)
        {
            FolderLock other;
            // An exclusive lock is tried because it would fail even if the save held only a shared
            // one.
            EXPECT_TRUE(other.TryLock(pair, FolderLock::Mode::Exclusive)) << "the save holds the lock";
            other.Unlock();
            WriteImage(pair, {100, 200, 300, 400}, {{0, 1, 2, 3}});
            context.SetAnswer(Answer::Overwrite);
        });
    shell.AnswerPairChange(Answer::Cancel);
    Execute(viewModel.GetSaveCommand());
    EXPECT_EQ(shell.pairChanges.GetAsked().size(), 2u);
    SampleImage onDisk;
    onDisk.Load(pair);
    // Four samples are the write made during the question; 2 here would mean that Overwrite went
    // over a change the user was never asked about.
    EXPECT_EQ(onDisk.GetSamples().size(), 4u) << "the second change was kept";
    EXPECT_TRUE(viewModel.IsModified());
}

// Another holder of the folder's lock, a reader as much as a writer, refuses the save after a short wait;
// the refusal names the folder and, when it is another process, that process; nothing is written.
TEST_F(MainWindowPairOnDiskTests, ASaveIntoAFolderLockedByAnotherHolderIsRefusedAndWritesNothing)
{
    // Four saves below have to wait in vain, so the wait is kept short.
    viewModel.SetFolderLockWait(std::chrono::milliseconds(50));
    const std::vector<std::uint8_t> before = PairBytes();
    // A save that does not throw reaches ADD_FAILURE, so a missing refusal cannot pass unnoticed.
    // The edits must still be there afterwards for a later save.
    const auto expectRefusal = [&](const std::wstring& holder)
    {
        try
        {
            Execute(viewModel.GetSaveCommand());
            ADD_FAILURE() << "the save went ahead";
        }
        catch (const Tarvenel::ComponentModel::PresentationException& e)
        {
            const std::wstring message = e.GetMessage();
            EXPECT_NE(message.find(pair + L" is in use by "), std::wstring::npos) << stdext::to_utf8(message);
            EXPECT_NE(message.find(holder), std::wstring::npos) << stdext::to_utf8(message);
        }
        EXPECT_EQ(PairBytes(), before);
        EXPECT_TRUE(viewModel.IsModified());
    };
    for (const FolderLock::Mode mode : {FolderLock::Mode::Shared, FolderLock::Mode::Exclusive})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        {
            // The block releases this lock before the child process tries for its own, which in
            // Exclusive mode could not be had otherwise.
            FolderLock other;
            ASSERT_TRUE(other.TryLock(pair, mode));
            expectRefusal(L"another program");
        }
        // Lives until the end of the pass, so the folder is free again for the next mode and for
        // the last save.
        const LockingProcess other(pair, mode);
        ASSERT_TRUE(other.IsHolding());
        expectRefusal(L"(process " + std::to_wstring(other.GetProcessId()) + L")");
    }
    // Let go, the folder takes the save.
    Execute(viewModel.GetSaveCommand());
    EXPECT_EQ(FirstSampleNameIn(pair), L"Edited");
}

TEST_F(MainWindowPairOnDiskTests, AChangeOnDiskIsOfferedForReloadOnceAndReloadsOnlyOnYes)
{
    viewModel.NoticeChangeOnDisk();
    EXPECT_TRUE(shell.messageBoxes.GetAsked().empty()) << "nothing changed yet";

    ChangeOnDisk();
    shell.AnswerMessageBox(MessageBoxResult::No);
    viewModel.NoticeChangeOnDisk();
    // The second notice finds the same change that was just declined.
    viewModel.NoticeChangeOnDisk();
    ASSERT_EQ(shell.messageBoxes.GetAsked().size(), 1u) << "a declined change is not offered again";
    const std::wstring offer = shell.messageBoxes.GetAsked().front().GetMessage();
    EXPECT_NE(offer.find(pair), std::wstring::npos);
    EXPECT_NE(offer.find(L"unsaved changes"), std::wstring::npos);
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 2);
    EXPECT_TRUE(viewModel.IsModified());

    // Another change is offered again; Yes reads the pair as it is now.
    WriteImage(pair, {100, 200, 300, 400}, {{0, 1, 2, 3}});
    shell.AnswerMessageBox(MessageBoxResult::Yes);
    viewModel.NoticeChangeOnDisk();
    EXPECT_EQ(viewModel.GetSamples().GetCount(), 4);
    EXPECT_FALSE(viewModel.IsModified());

    // With no unsaved edits it is a plain offer.
    WriteImage(pair, {100}, {{0}});
    // The reload above cleared the modified flag, so the text must not speak of unsaved edits.
    shell.AnswerMessageBox(MessageBoxResult::No);
    viewModel.NoticeChangeOnDisk();
    EXPECT_EQ(shell.messageBoxes.GetAsked().back().GetMessage().find(L"unsaved"), std::wstring::npos);
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
