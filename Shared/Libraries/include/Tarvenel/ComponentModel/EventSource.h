#pragma once

#include <cstdint>

#include "Tarvenel/ComponentModel/Event.h"

namespace Tarvenel::ComponentModel
{

// The owner's side of an Event: it adds raising. Owners keep an EventSource as a member and hand out the
// Event base, so that subscribers cannot raise.
//
// Thread and lifecycle: as Event. An error thrown by a handler ends the raise (later handlers are not called)
// and reaches the raiser; the event stays usable.
template <class... Args> class EventSource final : public Event<Args...>
{
public:
    EventSource() = default;

    void Raise(Args... args)
    {
        const auto snapshot = this->slots;
        for (const auto& slot : snapshot)
        {
            if (slot->subscribed)
            {
                slot->handler(args...);
            }
        }
    }

    std::int32_t GetHandlerCount() const { return static_cast<std::int32_t>(this->slots.size()); }
};

} // namespace Tarvenel::ComponentModel
