/*
 * Checks how an event stores, orders, removes and calls its handlers, and how its lock behaves
 * while handlers run. Recorders append their tag and the argument to one shared log, so the text
 * after a raise shows who ran and in what order. Subscribing yields a token that later removes the
 * entry. The last tests change subscriptions during or after a raise, from the same thread and
 * from another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "Orbilex/Core/DelegateEvent.h"

namespace Orbilex::Core
{
namespace
{

using NameEvent = DelegateEvent<const std::string&>;
using NameHandler = NameEvent::Handler;

// Records, in one shared log, which handler ran with which argument.
class Recorder
{
public:
    Recorder(std::string& log, char tag) : log(log), tag(tag) {}

    void Record(const std::string& argument) { log += tag + argument; }

    void Fail(const std::string&) { throw std::runtime_error("handler failed"); }

    // Builds a new delegate on each call, so two results are separate handlers even though they
    // call the same method on the same object.
    NameHandler Handler() { return NameHandler(this, &Recorder::Record); }

private:
    std::string& log;
    char tag;
};

class DelegateEventTest : public testing::Test
{
protected:
    std::string Raise(const std::string& argument)
    {
        // Cleared first, so the returned text covers this raise only.
        log.clear();
        event(argument);
        return log;
    }

    // Declared before the recorders, which keep references to it, so it is built before them and
    // destroyed after them.
    std::string log;
    Recorder a{log, 'a'};
    Recorder b{log, 'b'};
    Recorder c{log, 'c'};
    NameEvent event;
};

TEST_F(DelegateEventTest, HandlersRunInTheOrderTheyWereAdded)
{
    EXPECT_EQ(Raise("0"), "");
    event += a.Handler();
    event += b.Handler();
    event += c.Handler();
    EXPECT_EQ(Raise("1"), "a1b1c1");
}

TEST_F(DelegateEventTest, TokenIdentifiesTheDelegateAndItsCopies)
{
    const NameHandler handler = a.Handler();
    const NameHandler copy(handler);
    void* const token = event += handler;
    ASSERT_NE(token, nullptr);
    // A copy shares its original's token, yet it is still added as a second entry. With the
    // separate delegate below the list holds three, hence three calls.
    EXPECT_EQ(event += copy, token);
    EXPECT_NE(event += a.Handler(), token) << "a new delegate of the same method is another handler";
    EXPECT_EQ(Raise("x"), "axaxax");

    event -= token;
    EXPECT_EQ(Raise("y"), "ayay") << "one removal takes out only the first entry";
    event -= token;
    EXPECT_EQ(Raise("z"), "az");
}

TEST_F(DelegateEventTest, RemovingFromTheMiddleKeepsTheOrderOfTheOthers)
{
    event += a.Handler();
    void* const middle = event += b.Handler();
    event += c.Handler();
    event -= middle;
    EXPECT_EQ(Raise("1"), "a1c1");
}

TEST_F(DelegateEventTest, EmptyHandlersAndUnknownTokensChangeNothing)
{
    event += a.Handler();
    EXPECT_EQ(event += NameHandler(), nullptr);
    // A delegate without an instance counts as empty just like a default one: nothing is stored
    // and the token is null.
    EXPECT_EQ(event += NameHandler(static_cast<Recorder*>(nullptr), &Recorder::Record), nullptr);
    event -= nullptr;
    // An address that the event never gave out as a token, so nothing matches it.
    event -= &log;
    EXPECT_EQ(Raise("1"), "a1");
}

TEST_F(DelegateEventTest, StoredCopyKeepsTheSubscriptionAfterTheTemporaryIsGone)
{
    void* token = nullptr;
    {
        const NameHandler temporary = b.Handler();
        // The event stores its own copy, so both the handler and the token remain usable after
        // this scope.
        token = event += temporary;
    }
    EXPECT_EQ(Raise("1"), "b1");
    event -= token;
    EXPECT_EQ(Raise("2"), "");
}

TEST_F(DelegateEventTest, ThrowingHandlerEndsTheRaiseAndFreesTheLock)
{
    event += a.Handler();
    void* const failing = event += NameHandler(&b, &Recorder::Fail);
    event += c.Handler();
    log.clear();
    // The exception reaches the caller and ends the raise at the second entry: the first handler
    // has already logged, the third never runs.
    EXPECT_THROW(event("1"), std::runtime_error);
    EXPECT_EQ(log, "a1");

    // Done on another thread because the raising thread could enter a lock it still held; a lock
    // left behind would block this task instead.
    std::async(std::launch::async,
               [&]
               {
                   event -= failing;
                   event += b.Handler();
               })
        .wait();
    // The failing entry is gone and the new one was appended, so the order is a, c, b.
    EXPECT_EQ(Raise("2"), "a2c2b2");
}

// Another thread's subscription waits until a running raise has finished.
TEST_F(DelegateEventTest, SubscriptionFromAnotherThreadWaitsForTheRaise)
{
    // A shared ticket counter: whichever side finishes first takes 0 and the other takes 1.
    std::atomic<int> step = 0;
    std::atomic<int> raiseEndedAt = -1;
    std::atomic<int> subscribedAt = -1;
    std::promise<void> subscriberStarting;
    auto starting = subscriberStarting.get_future();
    std::thread subscriber;

    class Slow
    {
    public:
        std::function<void()> body;
        void Run(const std::string&) { body(); }
    } slow;
    slow.body = [&]
    {
        // Started from inside the handler, so the raise is certainly under way when the subscriber
        // asks for the lock.
        subscriber = std::thread(
            [&]
            {
                subscriberStarting.set_value();
                // Blocks here until the raise returns, which is why the ticket on the next line is
                // the later one.
                event += c.Handler();
                subscribedAt = step++;
            });
        starting.wait();
        // Gives the subscriber time to reach the lock; the order checked below holds however long it takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        raiseEndedAt = step++;
    };
    event += NameEvent::Handler(&slow, &Slow::Run);
    event("1");
    // The handler assigned this thread during the raise; joining it makes both tickets final
    // before they are compared.
    subscriber.join();
    EXPECT_EQ(raiseEndedAt, 0);
    EXPECT_EQ(subscribedAt, 1);
}

TEST_F(DelegateEventTest, HandlerThatRemovesItselfDuringTheRaiseIsSafe)
{
    void* token = nullptr;
    class SelfRemover
    {
    public:
        NameEvent* event = nullptr;
        // Points at the test's variable rather than holding a value, because the token exists only
        // after the handler has been added.
        void** token = nullptr;
        int calls = 0;
        void Run(const std::string&)
        {
            ++calls;
            *event -= *token;
        }
    } remover{&event, &token};
    token = event += NameHandler(&remover, &SelfRemover::Run);
    event += a.Handler();
    Raise("1");
    // The first raise ran the remover, which took out its own entry, so now only the recorder
    // answers and the call count stays at 1.
    EXPECT_EQ(Raise("2"), "a2");
    EXPECT_EQ(remover.calls, 1);
}

} // namespace
} // namespace Orbilex::Core
