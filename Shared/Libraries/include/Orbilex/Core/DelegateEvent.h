#pragma once

#include <cstddef>
#include <vector>

#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Core/Delegate.h"

namespace Orbilex::Core
{

// A multicast event: an ordered list of handlers, called in order on the raising thread.
// The event's lock is held for a whole raise, so that a handler that another thread removes is
// never called after its removal has returned. Lock order: the event's lock, then a delegate's.
template <class... Args> class DelegateEvent
{
public:
    using Handler = Delegate<void, Args...>;

    DelegateEvent() = default;
    DelegateEvent(const DelegateEvent&) = delete;
    DelegateEvent& operator=(const DelegateEvent&) = delete;

    ~DelegateEvent()
    {
        const CriticalSection::AutoLock lock(criticalSection);
        handlers.clear();
    }

    // Appends a copy of the handler and returns its token; an empty handler adds nothing and
    // yields a null token. Adding the same handler twice stores it twice under one token.
    void* operator+=(const Handler& handler)
    {
        const CriticalSection::AutoLock lock(criticalSection);
        // Token and entry come from one copy, so that they agree even while another thread assigns
        // to the handler.
        const Handler stored(handler); // NOLINT(performance-unnecessary-copy-initialization)
        void* const token = stored.GetTargetAddress();
        if (token != nullptr)
        {
            handlers.push_back(stored);
        }
        return token;
    }

    // Removes the first handler with this token; a token that matches none changes nothing.
    DelegateEvent& operator-=(const void* token)
    {
        const CriticalSection::AutoLock lock(criticalSection);
        for (auto handler = handlers.begin(); handler != handlers.end(); ++handler)
        {
            if (handler->GetTargetAddress() == token)
            {
                handlers.erase(handler);
                break;
            }
        }
        return *this;
    }

    // An error from a handler ends the raise and reaches the raiser; the handlers after it are not
    // called. Handlers must not add or remove handlers of this event. Should one do so on the raising
    // thread (the lock is re-entrant), the raise stays memory-safe, since it calls a copy of each
    // handler, and goes on with the changed list from the next list position.
    void operator()(Args... args)
    {
        const CriticalSection::AutoLock lock(criticalSection);
        for (std::size_t position = 0; position < handlers.size(); ++position)
        {
            const Handler handler(handlers[position]);
            if (handler.GetTargetAddress() != nullptr)
            {
                handler(args...);
            }
        }
    }

private:
    CriticalSection criticalSection;
    std::vector<Handler> handlers;
};

} // namespace Orbilex::Core
