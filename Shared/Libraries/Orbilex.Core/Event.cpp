/*
 * Implements an event that resets itself: Set wakes one waiter, and the Wait that sees the signal
 * clears it.
 */
#include "Orbilex/Core/Event.h"

#include <chrono>

namespace Orbilex::Core
{

Event::Handle Event::GetHandle()
{
    return this;
}

void Event::Set()
{
    {
        const std::lock_guard lock(mutex);
        signalled = true;
    }
    signalChanged.notify_one();
}

void Event::Reset()
{
    const std::lock_guard lock(mutex);
    signalled = false;
}

void Event::Wait(std::uint32_t timeout)
{
    std::unique_lock lock(mutex);
    const auto isSignalled = [this] { return signalled; };
    if (timeout == INFINITE)
    {
        signalChanged.wait(lock, isSignalled);
    }
    else if (!signalChanged.wait_for(lock, std::chrono::milliseconds(timeout), isSignalled))
    {
        return;
    }
    // Cleared under the same lock that saw it, so one Set lets only one waiter through.
    signalled = false;
}

} // namespace Orbilex::Core
