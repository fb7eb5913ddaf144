/*
 * Checks that the error with a result code can be caught as the plain message error, that what()
 * gives the message in UTF-8, and that neither is mistaken for a ComException.
 */
#include <gtest/gtest.h>

#include "Orbilex/Core/ComException.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Tarvenel::ComponentModel
{
namespace
{

TEST(PresentationException, ResultCodeErrorIsCaughtAsTheMessageError)
{
    try
    {
        throw PresentationComException(L"Index top keys are out of order.", Orbilex::Core::E_FAIL);
    }
    catch (const PresentationException& error)
    {
        EXPECT_EQ(error.GetMessage(), L"Index top keys are out of order.");
        ASSERT_NE(dynamic_cast<const PresentationComException*>(&error), nullptr);
        EXPECT_EQ(dynamic_cast<const PresentationComException&>(error).GetResultCode(),
                  Orbilex::Core::E_FAIL);
    }
}

TEST(PresentationException, WhatIsTheMessageInUtf8)
{
    // The literal is split because a hex escape takes in all following hex digits, and "e" would
    // be read as part of \x9F.
    EXPECT_STREQ(PresentationException(L"Gr\u00fc\u00dfe").what(), "Gr\xC3\xBC\xC3\x9F"
                                                                   "e");
    EXPECT_STREQ(PresentationException().what(), "");
}

// A converter that catches the lower layers' errors first must let these pass.
TEST(PresentationException, IsNoLowerLayerError)
{
    const PresentationComException error(L"x", Orbilex::Core::E_FAIL);
    const std::exception& asStandard = error;
    EXPECT_EQ(dynamic_cast<const Orbilex::Core::ComException*>(&asStandard), nullptr);
}

} // namespace
} // namespace Tarvenel::ComponentModel
