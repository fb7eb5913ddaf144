/*
 * Checks how StereoPair finds the left and right halves of a stereo sound by the "-L" and "-R" at
 * the end of their names. The partner search runs on a SampleImage filled with named, otherwise
 * untouched samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Tools/StereoPair.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

// The order of the names matters, as the test uses positions in this list as sample ids.
void AddSamples(SampleImage& image, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
    {
        auto sample = std::make_shared<SampleImage::Sample>();
        sample->SetName(name);
        image.GetSamples().push_back(std::move(sample));
    }
}

TEST(StereoPair, FindsTheOtherSideByNameWhateverTheOrderAndPadding)
{
    // The records pad names with blanks; "Pad-LR" and a lone "Solo-L" have no partner.
    SampleImage image;
    AddSamples(image, {L"Pad-R", L"Solo", L"Pad-L   ", L"Solo-L", L"Pad-LR"});
    // Samples 0 and 2 must find each other, so the search works in both directions and past the
    // trailing blanks.
    const struct
    {
        int sampleId;
        std::optional<int> partner;
    } cases[] = {{0, 2}, {2, 0}, {1, std::nullopt}, {3, std::nullopt}, {4, std::nullopt}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(StereoPair::FindSamplePartner(image, c.sampleId), c.partner) << "sample " << c.sampleId;
    }
}

TEST(StereoPair, NamesAndSidesRoundTrip)
{
    EXPECT_EQ(StereoPair::SideName(L"Pad", StereoPair::Side::Left), L"Pad-L");
    EXPECT_EQ(StereoPair::SideOf(StereoPair::SideName(L"Pad", StereoPair::Side::Right)), StereoPair::Side::Right);
    EXPECT_EQ(StereoPair::SideOf(L"Pad-L  "), StereoPair::Side::Left);
    // A name without a side suffix counts as both sides, not as an error.
    EXPECT_EQ(StereoPair::SideOf(L"Pad"), StereoPair::Side::Both);
}

} // namespace
} // namespace Velmora::Core::Tools
