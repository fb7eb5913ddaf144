#include <gtest/gtest.h>

#include <string>

#include "DataModels/SampleImage.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using DataModels::SampleImage;

// Names as the records store them: a copy's name is cut from its source's padded name, so the padding sits
// inside it, and messages and rows showed "Pad               copied".
TEST(TrimmedName, RemovesThePaddingAroundAndInsideCopiedNames)
{
    SampleImage image;
    image.InsertMultisample(0);
    image.GetMultisamples()[0]->SetName(L"Pad");
    image.CopyMultisample(0, 1);
    image.CopyMultisample(1, 2);
    image.InsertMultisample(3);
    image.GetMultisamples()[3]->SetName(L"A name of exactly 24 chr");
    image.CopyMultisample(3, 4);
    const struct
    {
        int multisampleId;
        std::wstring shown;
    } cases[] = {
        {0, L"Pad"},
        {1, L"Pad copied"},
        // The copy of a copy keeps the same 17 characters.
        {2, L"Pad copied"},
        {4, L"A name of exactly copied"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TrimName(image.GetMultisamples()[c.multisampleId]->GetName()), c.shown) << c.multisampleId;
    }
    // Blanks the user typed elsewhere stay.
    EXPECT_EQ(TrimName(L"  Big  Pad   "), L"Big  Pad");
    EXPECT_EQ(TrimName(L"  "), L"");
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
