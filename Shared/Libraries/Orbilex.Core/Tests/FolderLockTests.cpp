/*
 * Checks which FolderLock modes can be held together, how a held lock changes its mode and how the
 * holding process is found. Two lock objects in one process serve as two holders, except where the
 * holder is looked up: that test forks a child, so that the process id it finds differs from its
 * own.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "Orbilex/Core/FolderLock.h"
#include "TestSupport/TemporaryFolder.h"

namespace Orbilex::Core
{
namespace
{

using Mode = FolderLock::Mode;
using Velmora::TestSupport::TemporaryFolder;

class FolderLockTest : public testing::Test
{
protected:
    TemporaryFolder folder;
    // Must stay below folder, since members are initialised in the order of their declaration and
    // this one reads it.
    const std::wstring path = (folder.WidePath() + L"/");
};

// Each lock object stands for another program: flock tells apart the open folders, not the processes.
TEST_F(FolderLockTest, ReadersShareAndAWriterHasTheFolderAlone)
{
    struct Case
    {
        Mode held;
        Mode wanted;
        bool granted;
    };
    for (const Case test :
         {Case{Mode::Shared, Mode::Shared, true}, Case{Mode::Shared, Mode::Exclusive, false},
          Case{Mode::Exclusive, Mode::Shared, false}, Case{Mode::Exclusive, Mode::Exclusive, false}})
    {
        FolderLock first;
        ASSERT_TRUE(first.TryLock(path, test.held));
        FolderLock second;
        EXPECT_EQ(second.TryLock(path, test.wanted), test.granted);
        EXPECT_EQ(second.IsLocked(), test.granted);
        first.Unlock();
        // With the first holder gone, the wanted mode is granted in all four cases. In the shared
        // pair the second lock already has it and asks again.
        EXPECT_TRUE(second.TryLock(path, test.wanted));
    }
}

TEST_F(FolderLockTest, AHeldLockChangesItsModeOnlyWhenNoOtherHolderStandsInTheWay)
{
    FolderLock lock;
    ASSERT_TRUE(lock.TryLock(path, Mode::Shared));
    ASSERT_TRUE(lock.TryLock(path, Mode::Exclusive));
    EXPECT_EQ(lock.GetMode(), Mode::Exclusive);
    // Going back to shared lets the reader join, and the reader's lock then bars the way up to
    // exclusive.
    ASSERT_TRUE(lock.TryLock(path, Mode::Shared));
    FolderLock reader;
    ASSERT_TRUE(reader.TryLock(path, Mode::Shared));
    EXPECT_FALSE(lock.TryLock(path, Mode::Exclusive));
}

TEST_F(FolderLockTest, NamesTheProcessThatHoldsTheFolder)
{
    EXPECT_FALSE(FolderLock::FindHolder(path).has_value());
    // The child sends one byte once it has tried the lock. The parent's read blocks until then, so
    // the lookup cannot come too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        FolderLock lock;
        const char done = lock.TryLock(path, Mode::Exclusive) ? 'y' : 'n';
        // After reporting, the child sleeps with the lock held until it is killed. The _exit call
        // ends it without returning into the test code inherited from the parent.
        if (::write(ready[1], &done, 1) == 1)
        {
            ::pause();
        }
        ::_exit(0);
    }
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    EXPECT_EQ(done, 'y');
    // The lookup needs the child alive, but its checks wait until the child is reaped: a failed
    // ASSERT returns at once and would leave it paused.
    const auto holder = FolderLock::FindHolder(path);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->processId, child);
    EXPECT_FALSE(holder->program.empty());
    // The lock ends with the process.
    FolderLock lock;
    EXPECT_TRUE(lock.TryLock(path, Mode::Exclusive));
}

TEST_F(FolderLockTest, AMissingFolderCannotBeLocked)
{
    FolderLock lock;
    // A missing folder raises an exception, whereas a folder that another holder blocks makes
    // TryLock return false.
    EXPECT_ANY_THROW(lock.TryLock(folder.WidePath("absent"), Mode::Shared));
    EXPECT_FALSE(lock.IsLocked());
}

} // namespace
} // namespace Orbilex::Core
