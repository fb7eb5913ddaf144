/*
 * Checks calls through a delegate, sharing of the target between copies, and locking under nested
 * and concurrent use. The accumulator adds up what reaches it, so its total shows which calls
 * arrived and how many. Its second method calls back into the delegate that invoked it, which
 * makes one thread enter the same lock several times.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Orbilex/Core/Delegate.h"

namespace Orbilex::Core
{
namespace
{

using Adder = Delegate<int, int>;

class Accumulator
{
public:
    int Add(int amount) { return total += amount; }

    // Calls the delegate that calls it, while that delegate's lock is held.
    int AddAgain(int depth)
    {
        ++total;
        return depth > 0 ? (*self)(depth - 1) : total;
    }

    int total = 0;
    // Must be set before AddAgain is called with a depth above zero, since it is followed without
    // a check.
    const Adder* self = nullptr;
};

TEST(Delegate, EmptyDelegateRaisesInvalidPointerWhenCalled)
{
    Accumulator accumulator;
    // Three ways to be empty: nothing given, no instance, or no method. Calling any of them must
    // raise the same exception and leave the accumulator untouched.
    const Adder empties[] = {
        Adder(),
        Adder(static_cast<Accumulator*>(nullptr), &Accumulator::Add),
        Adder(&accumulator, nullptr),
    };
    for (const Adder& empty : empties)
    {
        EXPECT_FALSE(empty);
        try
        {
            empty(1);
            FAIL() << "no exception";
        }
        catch (const InvalidPointerException& exception)
        {
            EXPECT_EQ(exception.GetResultCode(), static_cast<HRESULT>(0x80004003));
            EXPECT_EQ(exception.GetFileName(), L"Delegate.h");
        }
        // The lock was released on unwinding: another thread can take it.
        std::async(std::launch::async, [&] { EXPECT_FALSE(empty); }).wait();
    }
    EXPECT_EQ(accumulator.total, 0);
}

TEST(Delegate, CallsTheMethodOnTheInstanceAndCopiesShareTheTarget)
{
    Accumulator accumulator;
    const Adder original(&accumulator, &Accumulator::Add);
    ASSERT_TRUE(original);
    EXPECT_EQ(original(2), 2);

    Adder copy(original);
    // Both delegates act on the same accumulator, so the totals run on: 2, then 2 + 3 = 5, then 5
    // + 4 = 9.
    EXPECT_EQ(copy(3), 5);
    {
        const Adder temporary(&accumulator, &Accumulator::Add);
        copy = temporary;
    }
    EXPECT_EQ(copy(4), 9) << "the assigned target outlives the delegate it came from";
    copy = Adder();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(original);
}

TEST(Delegate, ReentrantUseOnOneThreadDoesNotBlock)
{
    Accumulator accumulator;
    Adder delegate(&accumulator, &Accumulator::AddAgain);
    accumulator.self = &delegate;
    // Depths 3, 2, 1 and 0 each add one before going deeper, so the innermost call returns 4 and
    // that value passes back through the outer ones.
    EXPECT_EQ(delegate(3), 4);

    auto& alias = delegate;
    // Source and target are the same object here, and the target must survive; the call below adds
    // one more and gives 5.
    delegate = alias;
    EXPECT_EQ(delegate(0), 5);
}

TEST(Delegate, ConcurrentCallsAndAssignmentsKeepATarget)
{
    Accumulator first;
    Accumulator second;
    const Adder toFirst(&first, &Accumulator::Add);
    const Adder toSecond(&second, &Accumulator::Add);
    Adder shared(toFirst);
    Adder other(toSecond);
    constexpr int rounds = 2000;

    std::thread assigner(
        [&]
        {
            for (int i = 0; i < rounds; ++i)
            {
                shared = (i % 2 == 0) ? toSecond : toFirst;
                // Copies from shared to other while the second thread copies the opposite way.
                // Assignments that held one delegate's lock while waiting for the other's could
                // block each other for good.
                other = shared;
            }
        });
    std::thread crossAssigner(
        [&]
        {
            for (int i = 0; i < rounds; ++i)
            {
                shared = other;
            }
        });
    int calls = 0;
    for (int i = 0; i < rounds; ++i)
    {
        shared(1);
        ++calls;
    }
    assigner.join();
    crossAssigner.join();
    // Only this thread makes calls, and each adds 1 to whichever accumulator was the target at
    // that moment. The split varies from run to run, but the sum must be 2000; a call that met an
    // empty delegate would have thrown.
    EXPECT_EQ(first.total + second.total, calls);
}

} // namespace
} // namespace Orbilex::Core
