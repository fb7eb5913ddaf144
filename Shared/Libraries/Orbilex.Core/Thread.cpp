#include "Orbilex/Core/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

namespace
{

// Thrown by Exit and caught by the entry function, so that the thread's stack unwinds and its
// objects release what they hold before the thread ends.
struct ExitRequest
{
};

bool IsPriorityLevel(std::int32_t priority)
{
    switch (priority)
    {
    case Thread::PriorityIdle:
    case Thread::PriorityLowest:
    case Thread::PriorityBelowNormal:
    case Thread::PriorityNormal:
    case Thread::PriorityAboveNormal:
    case Thread::PriorityHighest:
    case Thread::PriorityTimeCritical:
        return true;
    default:
        return false;
    }
}

void ApplyPriority(Thread::Handle handle, std::int32_t priority)
{
    sched_param parameter{};
    int policy = SCHED_OTHER;
    if (priority > Thread::PriorityNormal)
    {
        policy = SCHED_RR;
        const int minimum = ::sched_get_priority_min(policy);
        const int maximum = ::sched_get_priority_max(policy);
        parameter.sched_priority = minimum + (maximum - minimum) * priority / Thread::PriorityTimeCritical;
    }
    const int result = ::pthread_setschedparam(handle, policy, &parameter);
    // Without the right to real-time scheduling (EPERM), or once the thread has ended (ESRCH),
    // the level is only kept.
    if (result != 0 && result != EPERM && result != ESRCH)
    {
        SystemError::ThrowIfError(SystemError::ToWin32(result));
    }
}

} // namespace

// What the thread and its owner share: the start gate and the end of the thread. The thread holds
// it too, so that it outlives a Thread object that is destroyed before its thread has finished.
class Thread::Control
{
public:
    // Blocks until the gate opens or the thread will never run; true when Run may start.
    bool WaitForStart()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open || stopping || cancelled; });
        started = open && !cancelled;
        return started;
    }

    void WaitWhileClosed()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open || stopping; });
    }

    void SetOpen(bool isOpen)
    {
        Change([&] { open = isOpen; });
    }

    void Stop()
    {
        Change([this] { stopping = true; });
    }

    // True when the thread has not started Run and now never will.
    bool CancelUnlessStarted()
    {
        Change([this] { cancelled = !started; });
        return cancelled;
    }

    void MarkEnded()
    {
        Change([this] { ended = true; });
    }

    bool HasEnded()
    {
        const std::lock_guard lock(mutex);
        return ended;
    }

    void WaitForEnd()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ended; });
    }

private:
    template <class Update> void Change(Update update)
    {
        {
            const std::lock_guard lock(mutex);
            update();
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool stopping = false;
    bool cancelled = false;
    bool started = false;
    bool ended = false;
};

Thread::Thread() : control(std::make_shared<Control>())
{
    try
    {
        handle = std::thread(&Thread::Entry, control, this);
    }
    catch (const std::system_error& error)
    {
        SystemError::ThrowIfError(SystemError::ToWin32(error.code().value()));
        _ThrowException();
    }
}

Thread::~Thread()
{
    if (handle.get_id() != std::this_thread::get_id() &&
        (control->CancelUnlessStarted() || control->HasEnded()))
    {
        handle.join();
    }
    else
    {
        handle.detach();
    }
}

void Thread::Entry(std::shared_ptr<Control> control, Thread* thread)
{
    if (control->WaitForStart())
    {
        try
        {
            thread->Run();
        }
        catch (const ExitRequest&)
        {
        }
    }
    control->MarkEnded();
}

Thread::Handle Thread::GetHandle()
{
    return handle.native_handle();
}

bool Thread::IsAlive() const
{
    return !control->HasEnded();
}

bool Thread::IsSuspended() const
{
    return suspended;
}

void Thread::Suspend()
{
    if (!suspended)
    {
        suspended = true;
        control->SetOpen(false);
    }
}

void Thread::Resume()
{
    if (suspended)
    {
        control->SetOpen(true);
        suspended = false;
    }
}

bool Thread::IsStopRequested() const
{
    return stopRequested;
}

std::uint32_t Thread::GetExitCode() const
{
    return exitCode;
}

void Thread::SetExitCode(std::uint32_t exitCode)
{
    if (this->exitCode != exitCode)
    {
        this->exitCode = exitCode;
    }
}

void Thread::RequestStop()
{
    if (!stopRequested.exchange(true))
    {
        control->Stop();
    }
}

void Thread::Wait()
{
    control->WaitForEnd();
}

std::int32_t Thread::GetPriority() const
{
    return priority;
}

void Thread::SetPriority(std::int32_t priority)
{
    if (!IsPriorityLevel(priority))
    {
        SystemError::ThrowIfError(Win32Error::InvalidParameter);
    }
    ApplyPriority(handle.native_handle(), priority);
    this->priority = priority;
}

void Thread::Exit()
{
    if (handle.get_id() != std::this_thread::get_id())
    {
        _ThrowException();
    }
    throw ExitRequest{};
}

void Thread::WaitWhileSuspended()
{
    control->WaitWhileClosed();
}

} // namespace Orbilex::Core
