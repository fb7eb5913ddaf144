/*
 * Checks that the lock can be nested on one thread, is given up when an exception unwinds, and
 * keeps threads from running the guarded step together. Whether it is really free can only be seen
 * from another thread, because the owning thread may always enter again. A helper therefore starts
 * such a thread and waits for it to report through a promise.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Orbilex/Core/CriticalSection.h"

namespace Orbilex::Core
{
namespace
{

// True when another thread can take the lock within a generous bound.
bool IsFreeForAnotherThread(CriticalSection& criticalSection)
{
    std::promise<void> locked;
    auto future = locked.get_future();
    std::thread other(
        [&]
        {
            const CriticalSection::AutoLock lock(criticalSection);
            locked.set_value();
        });
    const bool free = future.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The thread uses the promise and the lock by reference, so it has to end before this function
    // returns.
    other.join();
    return free;
}

TEST(CriticalSection, OneThreadMayLockItAgainAndUnlocksAsOften)
{
    CriticalSection criticalSection;
    criticalSection.Lock();
    criticalSection.Lock();
    {
        const CriticalSection::AutoLock nested(criticalSection);
    }
    criticalSection.Unlock();
    criticalSection.Unlock();
    EXPECT_TRUE(IsFreeForAnotherThread(criticalSection));
}

TEST(CriticalSection, AutoLockReleasesWhenAnErrorUnwinds)
{
    CriticalSection criticalSection;
    // The guard's destructor runs while the exception leaves the block, before the macro catches
    // it.
    EXPECT_THROW(
        {
            const CriticalSection::AutoLock lock(criticalSection);
            throw std::runtime_error("unwind");
        },
        std::runtime_error);
    EXPECT_TRUE(IsFreeForAnotherThread(criticalSection));
}

TEST(CriticalSection, ThreadsTakeTurns)
{
    constexpr int threadCount = 4;
    constexpr int incrementsPerThread = 20000;
    CriticalSection criticalSection;
    // A plain int, protected by the lock alone: 4 threads with 20000 increments make 80000, and an
    // update lost between threads would leave it lower.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < incrementsPerThread; ++i)
                {
                    const CriticalSection::AutoLock lock(criticalSection);
                    ++counter;
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, threadCount * incrementsPerThread);
}

} // namespace
} // namespace Orbilex::Core
