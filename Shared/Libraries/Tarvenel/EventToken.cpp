#include "Tarvenel/ComponentModel/EventToken.h"

#include <atomic>

namespace Tarvenel::ComponentModel
{

EventToken EventToken::Next()
{
    // Starts at 1: 0 is the empty token.
    static std::atomic<std::uint64_t> lastId{0};
    return EventToken(lastId.fetch_add(1, std::memory_order_relaxed) + 1);
}

} // namespace Tarvenel::ComponentModel
