#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orbilex::Core
{

// The timeout of a wait without limit.
constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

// An auto-reset event, not signalled at first: Set signals it, and a wait that returns because of
// the signal consumes it, so two Sets before one wait release only that wait.
class Event
{
public:
    // Stands in for the operating system's event handle: what an audio backend signals through.
    using Handle = Event*;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    virtual Handle GetHandle();
    // May be called from any thread.
    virtual void Set();
    virtual void Reset();
    // Returns on the signal or once the timeout (milliseconds, INFINITE for none) has passed;
    // the caller cannot tell which.
    virtual void Wait(std::uint32_t timeout);

private:
    std::mutex mutex;
    std::condition_variable signalChanged;
    bool signalled = false;
};

} // namespace Orbilex::Core
