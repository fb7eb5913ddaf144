#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "Orbilex/Core/Event.h"

namespace Orbilex::Core
{
namespace
{

using std::chrono::milliseconds;

// The time a wait took. Only lower bounds are checked exactly: a timed-out wait lasts at least its
// timeout, while a wait released by a signal returns well before it.
milliseconds TimeOfWait(Event& event, std::uint32_t timeout)
{
    const auto start = std::chrono::steady_clock::now();
    event.Wait(timeout);
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

constexpr std::uint32_t ShortTimeout = 40;
constexpr milliseconds Generous(5000);

TEST(Event, StartsNotSignalled)
{
    Event event;
    EXPECT_GE(TimeOfWait(event, ShortTimeout), milliseconds(ShortTimeout));
    EXPECT_LT(TimeOfWait(event, 0), Generous);
}

TEST(Event, TwoSetsReleaseOnlyOneWait)
{
    Event event;
    event.Set();
    event.Set();
    EXPECT_LT(TimeOfWait(event, INFINITE), Generous);
    EXPECT_GE(TimeOfWait(event, ShortTimeout), milliseconds(ShortTimeout));
}

TEST(Event, ResetClearsTheSignalWithoutWaiting)
{
    Event event;
    event.Set();
    event.Reset();
    EXPECT_GE(TimeOfWait(event, ShortTimeout), milliseconds(ShortTimeout));
}

TEST(Event, SetThroughTheHandleFromAnotherThreadWakesTheWaiter)
{
    Event event;
    std::promise<void> woken;
    auto future = woken.get_future();
    std::thread waiter(
        [&]
        {
            event.Wait(INFINITE);
            woken.set_value();
        });
    Event::Handle handle = event.GetHandle();
    handle->Set();
    const bool wokenInTime = future.wait_for(Generous) == std::future_status::ready;
    EXPECT_TRUE(wokenInTime);
    if (!wokenInTime)
    {
        event.Set();
    }
    waiter.join();
}

} // namespace
} // namespace Orbilex::Core
