#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace Orbilex::Core
{

// A thread whose body is Run. It is created suspended, so that no virtual call reaches a half-built
// object: the owner finishes building the subclass object and then calls Resume once. To stop it,
// the owner calls RequestStop (which a subclass overrides to also wake its thread, calling this
// class's RequestStop too), then Wait, and only then destroys the object; Run checks
// IsStopRequested where it wakes and returns. The destructor neither stops nor joins a running
// thread; a thread that was never resumed is released without running Run.
//
// Linux has no way to suspend a running thread safely, so a Suspend after the start is cooperative:
// it closes the start gate again, and the thread pauses when Run next calls WaitWhileSuspended,
// until Resume or RequestStop.
//
// Priorities keep the Windows levels below. Above normal they map to the real-time round-robin
// policy, scaled over its range (AboveNormal 7, Highest 14, TimeCritical 99 on Linux's 1 to 99);
// normal and below map to the ordinary policy, which has a single level. Where the process may not
// use real-time scheduling the level is kept without effect. GetPriority returns the level last set.
class Thread
{
public:
    using Handle = std::thread::native_handle_type;

    static constexpr std::int32_t PriorityIdle = -15;
    static constexpr std::int32_t PriorityLowest = -2;
    static constexpr std::int32_t PriorityBelowNormal = -1;
    static constexpr std::int32_t PriorityNormal = 0;
    static constexpr std::int32_t PriorityAboveNormal = 1;
    static constexpr std::int32_t PriorityHighest = 2;
    static constexpr std::int32_t PriorityTimeCritical = 15;

    Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread();

    virtual Handle GetHandle();
    // True until Run has returned (or the thread has called Exit), also while suspended.
    virtual bool IsAlive() const;
    virtual bool IsSuspended() const;
    // Does nothing on a suspended thread; Resume does nothing on a running one.
    virtual void Suspend();
    virtual void Resume();
    virtual bool IsStopRequested() const;
    virtual std::uint32_t GetExitCode() const;
    virtual void SetExitCode(std::uint32_t exitCode);
    virtual void RequestStop();
    // Blocks until the thread has ended; never call it from the thread itself.
    virtual void Wait();
    virtual std::int32_t GetPriority() const;
    // One of the Priority levels above; any other value raises E_INVALIDARG (0x80070057).
    virtual void SetPriority(std::int32_t priority);

protected:
    // The thread's body. Errors must not leave it: nothing above it could report them.
    virtual void Run() = 0;
    // Ends the calling thread, which must be this one (else E_UNEXPECTED), once its stack has
    // unwound; the stored exit code stays. Run must let the unwinding pass (no catch (...) without
    // rethrowing).
    [[noreturn]] virtual void Exit();
    // Pauses while the owner has suspended the thread after its start, until Resume or RequestStop.
    void WaitWhileSuspended();

private:
    class Control;

    static void Entry(std::shared_ptr<Control> control, Thread* thread);

    std::shared_ptr<Control> control;
    std::thread handle;
    // The owner's view; the thread itself sees the gate through control.
    bool suspended = true;
    std::atomic<bool> stopRequested = false;
    std::uint32_t exitCode = 0;
    std::int32_t priority = PriorityNormal;
};

} // namespace Orbilex::Core
