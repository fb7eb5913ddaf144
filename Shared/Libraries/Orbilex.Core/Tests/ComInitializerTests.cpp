/*
 * Checks how repeated and mixed apartment initialisations behave on one thread, and that threads
 * do not affect one another. Bodies run on new threads, because an apartment joined earlier would
 * decide the results. A probe tries one more initialisation and turns the outcome into a result
 * code, so a test can ask which kind the thread currently accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ComInitializer.h"

namespace Orbilex::Core
{
namespace
{

// Each case starts from a thread that has never joined an apartment.
void OnFreshThread(const std::function<void()>& body)
{
    std::thread(body).join();
}

HRESULT ResultOfInitializing(bool multithreaded)
{
    try
    {
        // The object ends with this scope, so a successful probe takes its own initialisation back
        // and leaves the thread as it was.
        const ComInitializer initializer(multithreaded);
        return S_OK;
    }
    catch (const ComException& exception)
    {
        EXPECT_EQ(exception.GetFileName(), L"ComInitializer.cpp");
        return exception.GetResultCode();
    }
}

TEST(ComInitializer, SameKindAgainSucceedsAndTheOtherKindIsRefused)
{
    for (const bool multithreaded : {false, true})
    {
        SCOPED_TRACE(multithreaded);
        OnFreshThread(
            [&]
            {
                const ComInitializer first(multithreaded);
                const ComInitializer second(multithreaded);
                EXPECT_EQ(ResultOfInitializing(!multithreaded), RPC_E_CHANGED_MODE);
                EXPECT_EQ(ResultOfInitializing(multithreaded), S_OK);
            });
    }
}

TEST(ComInitializer, EachDestructorTakesBackOneInitialisation)
{
    OnFreshThread(
        [&]
        {
            std::optional<ComInitializer> first(std::in_place);
            std::optional<ComInitializer> second(std::in_place);
            first.reset();
            // The second object still holds the thread in its single-threaded apartment, so the
            // other kind stays refused until that object is gone too.
            EXPECT_EQ(ResultOfInitializing(true), RPC_E_CHANGED_MODE);
            second.reset();
            EXPECT_EQ(ResultOfInitializing(true), S_OK);
        });
}

TEST(ComInitializer, ThreadsJoinTheirApartmentsIndependently)
{
    OnFreshThread(
        [&]
        {
            const ComInitializer singleThreaded;
            OnFreshThread([] { EXPECT_EQ(ResultOfInitializing(true), S_OK); });
            EXPECT_EQ(ResultOfInitializing(true), RPC_E_CHANGED_MODE);
        });
}

} // namespace
} // namespace Orbilex::Core
