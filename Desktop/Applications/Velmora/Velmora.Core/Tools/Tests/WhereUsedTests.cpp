/*
 * Checks the search for the zones that play a sample, on small images built in memory. Each test
 * adds samples, then multisamples given as pairs whose first number is a sample index, and
 * compares what the search returns or throws. The samples come first in each image, and the
 * multisamples refer to them by index.
 */
#include <gtest/gtest.h>

#include "Orbilex/Core/OutOfRangeException.h"
#include "Tools/Tests/ImageBuilder.h"
#include "Tools/WhereUsed.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

TEST(WhereUsed, ListsEveryZoneThatPlaysTheSample)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 3);
    ImageBuilder::AddMultisample(image, {{0, 40}, {1, 80}, {0, 127}});
    ImageBuilder::AddMultisample(image, {{2, 127}});
    ImageBuilder::AddMultisample(image, {{-1, 60}, {0, 127}});
    // The multisample records stand in another order than their runs.
    std::swap(image.GetMultisamples()[0], image.GetMultisamples()[2]);

    const auto uses = WhereUsed::Find(image, 0);
    ASSERT_EQ(uses.size(), 3u);
    const int expected[][3] = {{0, 1, 5}, {2, 0, 0}, {2, 2, 2}};
    for (std::size_t use = 0; use < uses.size(); ++use)
    {
        EXPECT_EQ(uses[use].multisampleIndex, expected[use][0]);
        EXPECT_EQ(uses[use].zoneIndex, expected[use][1]);
        EXPECT_EQ(uses[use].indexPosition, expected[use][2]);
    }
    EXPECT_EQ(WhereUsed::Find(image, 2).size(), 1u);
}

TEST(WhereUsed, AnUnusedSampleHasNoUses)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 2);
    ImageBuilder::AddMultisample(image, {{0, 127}});
    EXPECT_TRUE(WhereUsed::Find(image, 1).empty());
}

TEST(WhereUsed, RefusesASampleThatDoesNotExist)
{
    SampleImage image;
    // With no samples even index 0 is out of range.
    EXPECT_THROW(WhereUsed::Find(image, 0), Orbilex::Core::OutOfRangeException);
    ImageBuilder::AddSamples(image, 2);
    EXPECT_THROW(WhereUsed::Find(image, 2), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(WhereUsed::Find(image, -1), Orbilex::Core::OutOfRangeException);
}

TEST(WhereUsed, ReadsOnlyTheZonesARunReallyHas)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 1);
    ImageBuilder::AddMultisample(image, {{0, 127}}, 200);
    image.GetMultisamples().push_back(std::make_shared<SampleImage::Multisample>(65535, 255, 8, L"Far"));
    // The record pushed by hand has no zones built for it here, so it must add no use to the one
    // real zone.
    ASSERT_EQ(WhereUsed::Find(image, 0).size(), 1u);
}

} // namespace
} // namespace Velmora::Core::Tools
