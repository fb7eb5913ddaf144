#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Tarvenel/ComponentModel/EventToken.h"

namespace Tarvenel::ComponentModel
{

// The subscriber's face of a multicast event: handlers are added and removed here, and only the owner,
// through EventSource, raises it. Handlers run in subscription order on the raising thread.
//
// Thread: the user-interface thread only; nothing here is locked.
// Lifecycle: a subscriber unsubscribes before it or anything its handler refers to is destroyed, and does so
// while the event still exists. A handler removed during a raise is not called again by that raise; a handler
// added during a raise is first called by the next one.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler stores nothing and yields an empty token.
    EventToken Subscribe(Handler handler)
    {
        if (!handler)
        {
            return {};
        }
        auto slot = std::make_shared<Slot>(Slot{EventToken::Next(), std::move(handler)});
        slots.push_back(slot);
        return slot->token;
    }

    // A token that matches no handler of this event (an empty one included) changes nothing.
    void Unsubscribe(EventToken token)
    {
        const auto found = std::find_if(slots.begin(), slots.end(),
                                        [token](const auto& slot) { return slot->token == token; });
        if (found != slots.end())
        {
            (*found)->subscribed = false;
            slots.erase(found);
        }
    }

protected:
    // Shared with a running raise, which keeps its own copy of the list and skips slots removed meanwhile.
    struct Slot
    {
        EventToken token;
        Handler handler;
        bool subscribed = true;
    };

    Event() = default;
    ~Event() = default;

    std::vector<std::shared_ptr<Slot>> slots;
};

} // namespace Tarvenel::ComponentModel
