/*
 * Runs small failing lambdas through ConvertErrors and checks what a shell would be left with.
 * CatchForShell plays the shell: it flattens the caught error into a ShellError, and fails the
 * test when nothing is thrown or when an error other than the two presentation types gets through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/OutOfRangeException.h"
#include "Orbilex/Core/ResultCodeText.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "ViewModels/ErrorConversion.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Orbilex::Core::E_FAIL;
using Orbilex::Core::E_INVALIDARG;
using Orbilex::Core::HRESULT;
using Tarvenel::ComponentModel::PresentationComException;
using Tarvenel::ComponentModel::PresentationException;

// What reached the shell: the message, and the result code when the error carries one.
struct ShellError
{
    std::wstring message;
    // Kept apart from resultCode because a plain presentation error leaves that at 0, which is
    // also the HRESULT for success.
    bool hasResultCode = false;
    HRESULT resultCode = 0;
};

template <class Work> ShellError CatchForShell(Work work)
{
    try
    {
        work();
    }
    catch (const PresentationComException& e)
    {
        return {e.GetMessage(), true, e.GetResultCode()};
    }
    catch (const PresentationException& e)
    {
        return {e.GetMessage()};
    }
    catch (...)
    {
        // ADD_FAILURE and not FAIL, since FAIL returns without a value and this function must
        // return one.
        ADD_FAILURE() << "an error of the lower layers reached the shell unconverted";
        return {};
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(ErrorConversionTests, ComExceptionsKeepTheirDescriptionAndResultCode)
{
    const ShellError failed = CatchForShell([] { ConvertErrors([] { _ThrowIfFailed(E_FAIL); }); });
    EXPECT_EQ(failed.message, Orbilex::Core::FormatResultCode(E_FAIL));
    EXPECT_TRUE(failed.hasResultCode);
    EXPECT_EQ(failed.resultCode, E_FAIL);

    // 200 lies outside 0 to 127, and the range error surfaces with the code E_INVALIDARG.
    const ShellError outOfRange =
        CatchForShell([] { ConvertErrors([] { _ThrowIfOutOfRange<std::int32_t>(200, 0, 127); }); });
    EXPECT_EQ(outOfRange.message, Orbilex::Core::FormatResultCode(E_INVALIDARG));
    EXPECT_EQ(outOfRange.resultCode, E_INVALIDARG);
}

TEST(ErrorConversionTests, ShellErrorsPassUnchanged)
{
    const ShellError plain =
        CatchForShell([] { ConvertErrors([] { throw PresentationException(L"Already worded."); }); });
    EXPECT_EQ(plain.message, L"Already worded.");
    EXPECT_FALSE(plain.hasResultCode);

    // The replacement words give way here, because an error already worded for the shell is kept.
    const ShellError withCode = CatchForShell(
        []
        { ConvertErrors(L"Replacement.", [] { throw PresentationComException(L"Kept.", E_INVALIDARG); }); });
    EXPECT_EQ(withCode.message, L"Kept.");
    EXPECT_EQ(withCode.resultCode, E_INVALIDARG);
}

TEST(ErrorConversionTests, ForeignErrorsBecomeTheGenericMessageWithoutCode)
{
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one list.
    for (const auto& work : {+[] { throw std::runtime_error("lower layer"); }, +[] { throw 42; },
                             +[] { throw std::bad_alloc(); }})
    {
        const ShellError error = CatchForShell([work] { ConvertErrors(work); });
        EXPECT_EQ(error.message, L"An unknown error has occurred.");
        EXPECT_FALSE(error.hasResultCode);

        // Own words replace the description of a lower-layer error that has a code; for these
        // foreign errors they are dropped.
        const ShellError worded = CatchForShell([work] { ConvertErrors(L"Own words.", work); });
        EXPECT_EQ(worded.message, L"An unknown error has occurred.");
    }
}

TEST(ErrorConversionTests, AnOperationsOwnWordsReplaceTheDescriptionButKeepTheCode)
{
    const ShellError error =
        CatchForShell([] { ConvertErrors(L"Own words.", [] { _ThrowIfFailed(E_FAIL); }); });
    EXPECT_EQ(error.message, L"Own words.");
    EXPECT_EQ(error.resultCode, E_FAIL);
}

} // namespace
} // namespace Velmora::Core::ViewModels
