/*
 * Follows a Thread through its life: created suspended, started by Resume, held at suspension
 * points, and ended by a stop request, by Exit or by destruction; priorities are checked as well.
 * Worker sleeps on an event and counts how far its loop gets, and the tests wake it and watch the
 * counters. What must happen is polled with a time limit, and what must not happen gets a short
 * pause before the check.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/Event.h"
#include "Orbilex/Core/Thread.h"

namespace Orbilex::Core
{
namespace
{

// Polls a condition that another thread makes true; false when it has not become true in time.
bool BecomesTrue(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before the clock, so one that already holds returns without sleeping.
    // The steady clock keeps the limit right if the system time is changed.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets the main thread look for a moment, to give a faulty thread the chance to do what it must not.
void Pause()
{
    // Too short a pause could let a faulty thread slip through, but it cannot fail a correct one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Sleeps on its wake event until stopped, as a render thread does, pausing where the owner may
// have suspended it. Its counters outlive it, so that a test can read them after its destruction.
class Worker : public Thread
{
public:
    // Atomic because the worker counts while the test reads. A wake-up is counted in wakes before
    // the suspension point and in passes after it, so wakes ahead of passes means that the thread
    // is held in between.
    struct Counters
    {
        std::atomic<int> runs = 0;
        std::atomic<int> wakes = 0;
        std::atomic<int> passes = 0;
    };

    explicit Worker(std::shared_ptr<Counters> counters = std::make_shared<Counters>())
        : counters(std::move(counters))
    {
    }

    void RequestStop() override
    {
        // The request must be in place before the event is set. In the other order the worker
        // could wake, find no request and go back to sleep with nobody left to wake it.
        Thread::RequestStop();
        wake.Set();
    }

    using Thread::Exit;

    Event wake;
    const std::shared_ptr<Counters> counters;

protected:
    void Run() override
    {
        ++counters->runs;
        while (true)
        {
            wake.Wait(INFINITE);
            // Checked before counting, so the wake-up that ends the loop does not show in wakes.
            if (IsStopRequested())
            {
                break;
            }
            ++counters->wakes;
            WaitWhileSuspended();
            ++counters->passes;
        }
        // Differs from the 0 of a thread that never ran, so the exit code tells whether Run came
        // to its end.
        SetExitCode(7);
    }
};

void StopAndJoin(Thread& thread)
{
    thread.RequestStop();
    // Polling first bounds the wait: Wait alone could hang the whole test program if the thread
    // ignored the request.
    ASSERT_TRUE(BecomesTrue([&] { return !thread.IsAlive(); }));
    thread.Wait();
}

TEST(Thread, RunsOnlyAfterResumeAndStopsOnRequest)
{
    Worker worker;
    EXPECT_TRUE(worker.IsSuspended());
    EXPECT_TRUE(worker.IsAlive());
    Pause();
    EXPECT_EQ(worker.counters->runs, 0);

    worker.Resume();
    EXPECT_FALSE(worker.IsSuspended());
    // Resuming a running thread must change nothing; runs is still 1 at the end of the test.
    worker.Resume();
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->runs == 1; }));
    worker.wake.Set();
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->passes == 1; }));

    EXPECT_FALSE(worker.IsStopRequested());
    StopAndJoin(worker);
    EXPECT_TRUE(worker.IsStopRequested());
    EXPECT_EQ(worker.GetExitCode(), 7u);
    EXPECT_EQ(worker.counters->runs, 1);
    // StopAndJoin has already waited for this thread, and waiting again must simply return.
    worker.Wait();
}

TEST(Thread, SuspendAfterTheStartPausesAtTheNextSuspensionPoint)
{
    Worker worker;
    worker.Resume();
    // Run must have begun, or Suspend would meet a thread still held before its start, which is
    // another case.
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->runs == 1; }));
    worker.Suspend();
    EXPECT_TRUE(worker.IsSuspended());
    // Suspensions do not add up: the single Resume below undoes both calls.
    worker.Suspend();
    worker.wake.Set();
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->wakes == 1; }));
    Pause();
    // The thread has counted its wake-up but not its pass, so it is being held in
    // WaitWhileSuspended.
    EXPECT_EQ(worker.counters->passes, 0);
    EXPECT_TRUE(worker.IsAlive());

    worker.Resume();
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->passes == 1; }));

    // A stop request releases a suspended thread, so that stopping never waits for a Resume.
    worker.Suspend();
    worker.wake.Set();
    ASSERT_TRUE(BecomesTrue([&] { return worker.counters->wakes == 2; }));
    StopAndJoin(worker);
    // The second pass shows that the stop request, without a Resume, let the thread out of
    // WaitWhileSuspended.
    EXPECT_EQ(worker.counters->passes, 2);
}

TEST(Thread, NeverResumedThreadEndsWithoutRunning)
{
    const auto counters = std::make_shared<Worker::Counters>();
    {
        // Goes out of scope at once, so the destructor alone has to end a thread that never
        // started.
        const Worker destroyedWhileSuspended(counters);
    }
    EXPECT_EQ(counters->runs, 0);

    // Shares the counters with the destroyed worker, so the final 0 covers both.
    Worker stoppedWhileSuspended(counters);
    StopAndJoin(stoppedWhileSuspended);
    EXPECT_EQ(counters->runs, 0);
    EXPECT_EQ(stoppedWhileSuspended.GetExitCode(), 0u);
}

class ExitingWorker : public Thread
{
public:
    std::atomic<bool> unwound = false;
    std::atomic<bool> passedExit = false;

protected:
    void Run() override
    {
        // The guard owns no memory: its deleter records that the stack was unwound. It is given
        // this because a unique_ptr does not call its deleter for a null pointer.
        const std::unique_ptr<void, std::function<void(void*)>> guard(this,
                                                                      [this](void*) { unwound = true; });
        SetExitCode(3);
        Exit();
        // Reached only if Exit returned to its caller.
        passedExit = true;
    }
};

TEST(Thread, ExitEndsTheThreadAfterUnwindingItsStack)
{
    ExitingWorker worker;
    worker.Resume();
    ASSERT_TRUE(BecomesTrue([&] { return !worker.IsAlive(); }));
    worker.Wait();
    EXPECT_TRUE(worker.unwound);
    EXPECT_FALSE(worker.passedExit);
    EXPECT_EQ(worker.GetExitCode(), 3u);
}

TEST(Thread, ExitFromAnotherThreadIsRefused)
{
    Worker worker;
    try
    {
        // The test's own thread makes this call, and Exit may only end the thread that the object
        // stands for.
        worker.Exit();
        FAIL() << "no exception";
    }
    catch (const ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), E_UNEXPECTED);
        EXPECT_EQ(exception.GetFileName(), L"Thread.cpp");
    }
}

TEST(Thread, PriorityLevelsAreKeptAndMappedToTheScheduler)
{
    Worker worker;
    EXPECT_EQ(worker.GetPriority(), Thread::PriorityNormal);

    worker.SetPriority(Thread::PriorityTimeCritical);
    EXPECT_EQ(worker.GetPriority(), Thread::PriorityTimeCritical);
    int policy = -1;
    sched_param parameter{};
    ASSERT_EQ(::pthread_getschedparam(worker.GetHandle(), &policy, &parameter), 0);
    // Round-robin scheduling needs a right that many accounts lack, so both outcomes are accepted.
    // GetPriority gives the requested level either way.
    if (policy == SCHED_RR)
    {
        EXPECT_EQ(parameter.sched_priority, ::sched_get_priority_max(SCHED_RR));
    }
    else
    {
        EXPECT_EQ(policy, SCHED_OTHER) << "kept as a value where real-time scheduling is not allowed";
    }

    worker.SetPriority(Thread::PriorityLowest);
    EXPECT_EQ(worker.GetPriority(), Thread::PriorityLowest);
    ASSERT_EQ(::pthread_getschedparam(worker.GetHandle(), &policy, &parameter), 0);
    // Lowering the priority must also take the thread out of real-time scheduling if it got there.
    EXPECT_EQ(policy, SCHED_OTHER);

    try
    {
        // A value that is no known level is refused, and the level set before must stay.
        worker.SetPriority(3);
        FAIL() << "no exception";
    }
    catch (const ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), E_INVALIDARG);
    }
    EXPECT_EQ(worker.GetPriority(), Thread::PriorityLowest);
}

} // namespace
} // namespace Orbilex::Core
