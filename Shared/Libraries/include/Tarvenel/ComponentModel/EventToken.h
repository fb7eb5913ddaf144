#pragma once

#include <cstdint>

namespace Tarvenel::ComponentModel
{

// Identifies one subscription to an Event. Tokens are unique across all events of the process, so a token
// handed to the wrong event matches nothing there. A default token is empty and matches nothing anywhere.
class EventToken
{
public:
    EventToken() = default;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;

private:
    explicit EventToken(std::uint64_t id) : id(id) {}

    static EventToken Next();

    std::uint64_t id = 0;

    template <class... Args> friend class Event;
};

} // namespace Tarvenel::ComponentModel
