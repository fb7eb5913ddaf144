/*
 * Checks the texts, codes and source positions carried by the library's exceptions, and the
 * helpers that throw them. Result codes are turned into readable descriptions, reports are
 * compared character by character, and small wrappers run an action and return the code or the
 * place of the exception it raised. Some tests depend on the layout of their own source lines,
 * because the helpers record where they were called.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "Orbilex/Core/InvalidPointerException.h"
#include "Orbilex/Core/ResultCodeText.h"
#include "Orbilex/Core/SourceLocation.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{
namespace
{

TEST(ResultCodeText, KnownCodesEndInTheSystemLineBreak)
{
    EXPECT_EQ(FormatResultCode(E_INVALIDARG), L"The parameter is incorrect.\r\n");
    // The Win32 code is wrapped as an HRESULT first, and the text is still found for the wrapped
    // form.
    EXPECT_EQ(FormatResultCode(HRESULT_FROM_WIN32(Win32Error::SharingViolation)),
              L"The process cannot access the file because it is being used by another process.\r\n");
}

TEST(ResultCodeText, UnknownCodesFallBackToEightHexDigits)
{
    // Codes without a known text are shown as a number padded with zeros to eight digits. Success
    // codes get the same treatment, S_OK included.
    EXPECT_EQ(FormatResultCode(static_cast<HRESULT>(0x88890008)), L"(COM) 0x88890008");
    EXPECT_EQ(FormatResultCode(5), L"(COM) 0x00000005");
    EXPECT_EQ(FormatResultCode(S_OK), L"(COM) 0x00000000");
}

TEST(ResultCodes, Win32CodesBecomeHresults)
{
    // A Win32 code goes into the low 16 bits below 0x8007, so 2 becomes 0x80070002. Zero stays
    // success, and a value that already has the top bit set passes through unchanged.
    EXPECT_EQ(HRESULT_FROM_WIN32(2), static_cast<HRESULT>(0x80070002));
    EXPECT_EQ(HRESULT_FROM_WIN32(0), 0);
    EXPECT_EQ(HRESULT_FROM_WIN32(0x80004005u), E_FAIL);
}

TEST(Exception, WhatNamesTheMostDerivedClass)
{
    EXPECT_STREQ(InvalidPointerException(L"a.cpp", 1).what(), "class Orbilex::Core::InvalidPointerException");
    EXPECT_STREQ(ComException(E_FAIL, L"a.cpp", 1).what(), "class Orbilex::Core::ComException");
    // Read through a reference to the base class, so the name has to come from the object's real
    // type.
    const ComException& base = OutOfRangeException(L"1", L"2", L"3", L"a.cpp", 1);
    EXPECT_STREQ(base.what(), "class Orbilex::Core::OutOfRangeException");
}

TEST(Exception, OutOfRangeReportAppendsValueAndRange)
{
    try
    {
        // The location is given explicitly, so the expected report does not depend on where this
        // call stands.
        _ThrowIfOutOfRange<std::int32_t>(9, 0, 8, {"SampleImage.cpp", 199});
        FAIL() << "no exception";
    }
    catch (const OutOfRangeException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), E_INVALIDARG);
        // The description brings its own carriage return and line feed and the report adds another
        // line feed, which leaves an empty line before the location. Value and range follow only
        // in this kind of report.
        EXPECT_EQ(exception.GetReport(), L"Exception: class Orbilex::Core::OutOfRangeException\n"
                                         L"Description: The parameter is incorrect.\r\n\n"
                                         L"Location: SampleImage.cpp(199)\n"
                                         L"Value: 9\n"
                                         L"Range: (0,8)\n");
    }
}

TEST(Exception, PlainReportEndsWithTheLocation)
{
    // The line number is signed and appears in the report as given, even when it is negative.
    const InvalidPointerException exception(L"Delegate.h", -12);
    EXPECT_EQ(exception.GetReport(), L"Exception: class Orbilex::Core::InvalidPointerException\n"
                                     L"Description: Invalid pointer\r\n\n"
                                     L"Location: Delegate.h(-12)\n");
}

TEST(Exception, CopiesKeepEveryField)
{
    const OutOfRangeException original(L"-1", L"0", L"127", L"x.cpp", 1234);
    const OutOfRangeException copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.GetReport(), original.GetReport());
    EXPECT_EQ(copy.GetValue(), L"-1");
    EXPECT_EQ(copy.GetLineNumber(), 1234);
}

TEST(ThrowHelpers, ChecksThrowOnlyOnFailure)
{
    EXPECT_NO_THROW(_ThrowIfFailed(S_OK));
    // S_FALSE is a success code although it is not zero, so testing for S_OK alone would be wrong.
    EXPECT_NO_THROW(_ThrowIfFailed(S_FALSE));
    EXPECT_NO_THROW(_ThrowIfFalse(true));
    EXPECT_NO_THROW(_ThrowIfTrue(false));
    const auto resultOf = [](auto&& action) {
        try
        {
            action();
        }
        catch (const ComException& exception)
        {
            return exception.GetResultCode();
        }
        return S_OK;
    };
    // A failed code is passed on unchanged, while the plain true and false checks have no code of
    // their own and use E_FAIL.
    EXPECT_EQ(resultOf([] { _ThrowIfFailed(static_cast<HRESULT>(0x80070002)); }),
              static_cast<HRESULT>(0x80070002));
    EXPECT_EQ(resultOf([] { _ThrowIfFalse(false); }), E_FAIL);
    EXPECT_EQ(resultOf([] { _ThrowIfTrue(true); }), E_FAIL);
    EXPECT_EQ(resultOf([] { _ThrowException(); }), E_UNEXPECTED);
}

using Place = std::pair<tstring, std::int32_t>;

// Runs the action and returns the file and line stored in its exception, or an empty name and zero
// when it throws nothing, which matches no expected place.
template <class Action> Place PlaceOf(Action action)
{
    try
    {
        action();
    }
    catch (const ComException& exception)
    {
        return {exception.GetFileName(), exception.GetLineNumber()};
    }
    return {};
}

// Folders are cut off while compiling, so the reduction costs a passing check nothing.
constexpr SourceLocation CompiledHere;
// Checked by the compiler: if the name still contained a folder, or could not be computed at
// compile time, the build would stop here.
static_assert(CompiledHere.GetFileName() == "ExceptionTests.cpp");

Place InThisFile(std::int32_t line)
{
    return {L"ExceptionTests.cpp", line};
}

// One call a line, so that each expected line counts on from the first.
TEST(ThrowHelpers, ReportTheCallersFileAndLineUnlessOneIsGiven)
{
    // Holds the number of the line that follows, so the eighth call is expected at first + 7. A
    // line inserted, removed or wrapped among those eight calls shifts the later ones and makes
    // the test fail, even if it is only a comment or a blank line.
    const auto first = Orbilex::Core::SourceLocation{}.GetLineNumber() + 1;
    EXPECT_EQ(PlaceOf([] { _ThrowException(); }), InThisFile(first));
    EXPECT_EQ(PlaceOf([] { _ThrowIfFailed(E_FAIL); }), InThisFile(first + 1));
    EXPECT_EQ(PlaceOf([] { _ThrowIfFalse(false); }), InThisFile(first + 2));
    EXPECT_EQ(PlaceOf([] { _ThrowIfTrue(true); }), InThisFile(first + 3));
    EXPECT_EQ(PlaceOf([] { _ThrowIfOutOfRange<std::int32_t>(2, 0, 1); }), InThisFile(first + 4));
    EXPECT_EQ(PlaceOf([] { SystemError::ThrowIfError(5); }), InThisFile(first + 5));
    EXPECT_EQ(PlaceOf([] { throw InvalidPointerException(); }), InThisFile(first + 6));
    EXPECT_EQ(PlaceOf([] { throw ComException(E_FAIL); }), InThisFile(first + 7));
    // A location passed by the caller replaces the automatic one, so this call may span several
    // lines.
    EXPECT_EQ(PlaceOf(
                  [] {
                      _ThrowIfFalse(false, {"SampleImage.cpp", 1671});
                  }),
              Place(L"SampleImage.cpp", 1671));
}

TEST(ThrowHelpers, RangeIncludesBothEndsAndComparesWithTheTypesSign)
{
    EXPECT_NO_THROW(_ThrowIfOutOfRange<std::int32_t>(0, 0, 127));
    EXPECT_NO_THROW(_ThrowIfOutOfRange<std::int32_t>(127, 0, 127));
    try
    {
        // The value has all 32 bits set. Handled as signed it would read -1, so the expected text
        // 4294967295 shows that the unsigned type is kept.
        _ThrowIfOutOfRange<std::uint32_t>(0xFFFFFFFFu, 0u, 16777211u);
        FAIL() << "no exception";
    }
    catch (const OutOfRangeException& exception)
    {
        EXPECT_EQ(exception.GetValue(), L"4294967295");
        EXPECT_EQ(exception.GetRangeMaximum(), L"16777211");
    }
    try
    {
        // The lowest 32-bit value lies below the minimum of -1 and must be reported with its sign.
        _ThrowIfOutOfRange<std::int32_t>(std::numeric_limits<std::int32_t>::min(), -1, 127);
        FAIL() << "no exception";
    }
    catch (const OutOfRangeException& exception)
    {
        EXPECT_EQ(exception.GetValue(), L"-2147483648");
        EXPECT_EQ(exception.GetRangeMinimum(), L"-1");
    }
}

} // namespace
} // namespace Orbilex::Core
