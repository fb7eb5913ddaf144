/*
 * Tests the subscribing, raising and unsubscribing of EventSource, including changes made by
 * handlers while a raise is running. Most tests subscribe named handlers through Listen, raise
 * numbers and compare the calls list, where "a1" means that handler a received 1. The list thus
 * shows who ran, in which order and in which raise.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Tarvenel/ComponentModel/EventSource.h"

namespace Tarvenel::ComponentModel
{
namespace
{

class EventTest : public ::testing::Test
{
protected:
    // Subscribes a handler that records its name and the raised value.
    EventToken Listen(const std::string& name)
    {
        return event.Subscribe([this, name](int value) { calls.push_back(name + std::to_string(value)); });
    }

    EventSource<int> event;
    std::vector<std::string> calls;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder)
{
    Listen("a");
    Listen("b");
    Listen("c");
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST_F(EventTest, UnsubscribingTheMiddleHandlerKeepsTheOthersInOrder)
{
    Listen("a");
    const EventToken b = Listen("b");
    Listen("c");
    event.Unsubscribe(b);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(event.GetHandlerCount(), 2);
}

TEST_F(EventTest, ForeignEmptyAndSpentTokensChangeNothing)
{
    EventSource<int> other;
    const EventToken foreign = other.Subscribe([](int) {});
    const EventToken a = Listen("a");
    // Spends the token; it is used again below, when b is the only handler left to harm.
    event.Unsubscribe(a);
    Listen("b");

    event.Unsubscribe(foreign);
    event.Unsubscribe(EventToken());
    event.Unsubscribe(a);
    event.Raise(1);

    EXPECT_EQ(calls, (std::vector<std::string>{"b1"}));
    // The foreign token was not used up by the wrong event: its handler is still subscribed.
    EXPECT_EQ(other.GetHandlerCount(), 1);
}

TEST_F(EventTest, EmptyHandlerIsNotStoredAndYieldsAnEmptyToken)
{
    const EventToken token = event.Subscribe({});
    EXPECT_FALSE(token);
    EXPECT_EQ(event.GetHandlerCount(), 0);
    // Raising without handlers must simply return.
    event.Raise(1);
}

TEST_F(EventTest, EachSubscriptionHasItsOwnToken)
{
    const EventToken first = Listen("a");
    const EventToken second = Listen("a");
    EXPECT_TRUE(first);
    EXPECT_FALSE(first == second);
    // Both handlers record the same text, so the single call left shows that one token removes one
    // subscription.
    event.Unsubscribe(first);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
}

TEST_F(EventTest, HandlerRemovedDuringARaiseIsNotCalledByIt)
{
    // Declared first because the handler captures it by reference; it gets its value before the
    // raise.
    EventToken b;
    event.Subscribe(
        [&](int)
        {
            calls.push_back("a");
            event.Unsubscribe(b);
        });
    b = Listen("b");
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventTest, HandlerMayRemoveItselfAndOneAddedDuringARaiseWaitsForTheNext)
{
    EventToken self;
    self = event.Subscribe(
        [&](int)
        {
            calls.push_back("once");
            // The handler goes on using its captures after removing itself, so the event must keep
            // a running handler alive until it returns.
            event.Unsubscribe(self);
            Listen("late");
        });
    event.Raise(1);
    event.Raise(2);
    // No "late1" appears, as the new handler misses the raise that added it, and no second "once",
    // as the first handler is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "late2"}));
}

TEST_F(EventTest, HandlerErrorEndsTheRaiseAndLeavesTheEventUsable)
{
    Listen("a");
    const EventToken thrower = event.Subscribe([](int) { throw std::runtime_error("handler"); });
    Listen("c");
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    // c comes after the throwing handler and is not reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));

    event.Unsubscribe(thrower);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "c2"}));
}

} // namespace
} // namespace Tarvenel::ComponentModel
