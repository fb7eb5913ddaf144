/*
 * Checks the crossfade that is baked into the end of a loop so that its jump back no longer
 * clicks. Bake returns a region, an address and the encoded bytes for it, and the test copies
 * these into the image's sample data itself. Since samples can share stored data, the last test
 * first finds the sharers of a region and gives the sample its own copy before baking. Results are
 * judged on decoded sound, on the seam's score and on the saved files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LoopSounds.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/DecodedSample.h"
#include "Tools/LoopCrossfade.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

void Write(SampleImage& image, const LoopCrossfade::Region& region)
{
    // The region's address is an offset into the sample data. The copy neither grows the data nor
    // checks bounds, so the region must already lie within it.
    std::copy(region.bytes.begin(), region.bytes.end(), image.GetSampleData().begin() + region.address);
}

TEST(LoopCrossfade, SmoothsANoiseLoopAndChangesNoStoredByteOutsideItsRegion)
{
    // Noise has no seamless loop; with the emphasis filter on, the region's encoder must take up the filter
    // where the points before it leave it.
    SampleImage image;
    const std::vector<float> noise = LoopSounds::Noise(48000);
    LoopSounds::Store(image, noise, 24000, 14746, -3000);
    const std::vector<float> before = DecodedSample::Decode(image, 0);
    const double seamBefore = LoopSeam::OfSample(image, 0).value();
    // The untreated loop must click, or the lower score at the end of the test would prove
    // nothing.
    EXPECT_GT(seamBefore, LoopSeam::DefaultClickDecibels);

    TestSupport::TemporaryFolder folder;
    image.Save(folder.Folder("before"));
    const LoopCrossfade::Region region = LoopCrossfade::Bake(image, 0, 2400);
    // The sound fills addresses 0 to 47999 and the fade covers its last 2400 points at one byte
    // each, so the region starts at 45600.
    ASSERT_EQ(region.address, 48000u - 2400u);
    ASSERT_EQ(region.bytes.size(), 2400u);
    Write(image, region);
    image.Save(folder.Folder("after"));

    const auto old = TestSupport::ReadBytes(folder.Path("before") / "SAMPLE.IMG");
    const auto changed = TestSupport::ReadBytes(folder.Path("after") / "SAMPLE.IMG");
    // The comparisons below read the second file for the length of the first, so equal sizes must
    // be certain before they run.
    ASSERT_EQ(old.size(), changed.size());
    const auto first = old.begin() + region.address;
    const auto last = first + 2400;
    EXPECT_TRUE(std::equal(old.begin(), first, changed.begin()));
    EXPECT_TRUE(std::equal(last, old.end(), changed.begin() + (last - old.begin())));
    // Makes sure that the bake altered the region at all; the two checks above would also pass if
    // nothing had been written.
    EXPECT_FALSE(std::equal(first, last, changed.begin() + region.address));
    // Equal metadata shows that the loop and end addresses stay put and only sound data changes.
    EXPECT_EQ(TestSupport::ReadBytes(folder.Path("before") / "META.IMG"),
              TestSupport::ReadBytes(folder.Path("after") / "META.IMG"));

    // The end now leads into the loop as the point before the loop does, and the seam no longer clicks.
    const std::vector<float> after = DecodedSample::Decode(image, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + region.address, after.begin()));
    // The fade ends on the point just before the loop start, so the jump back continues as the
    // original did there. The tolerance leaves room for the 8-bit encoding.
    EXPECT_NEAR(after.back(), before[24000 - 1], 0.05);
    EXPECT_LT(LoopSeam::OfSample(image, 0).value(), LoopSeam::DefaultClickDecibels);
}

TEST(LoopCrossfade, IsNoLongerThanTheLoopOrThePointsBeforeIt)
{
    // The sound has 10000 points. A loop from 7000 is 3000 points long, which is the limit
    // although 7000 points precede it. A loop from 0 has nothing before it to fade from, and one
    // from 9999 is a single point.
    const struct
    {
        std::uint32_t loop;
        std::size_t most;
    } cases[] = {{1000, 1000}, {7000, 3000}, {0, 0}, {9999, 1}};
    for (const auto& c : cases)
    {
        SampleImage image;
        LoopSounds::Store(image, LoopSounds::Tone(100.0, 10000), c.loop);
        EXPECT_EQ(LoopCrossfade::GetMaximumPoints(*image.GetSamples()[0]), c.most) << c.loop;
        // One point beyond the maximum is an error; the length is not silently shortened.
        EXPECT_ANY_THROW(LoopCrossfade::Bake(image, 0, c.most + 1)) << c.loop;
    }
}

TEST(LoopCrossfade, NamesTheSamplesThatShareTheDataUntilTheSampleHasItsOwnCopy)
{
    SampleImage image;
    LoopSounds::Store(image, LoopSounds::Noise(20000), 10000);
    LoopSounds::Store(image, LoopSounds::Noise(5000, 3), 1000);
    // The copy becomes sample 2 and uses the same stored bytes as sample 0, so baking into sample
    // 0 now would change both.
    image.CopySample(0, 2);
    const std::vector<float> copySound = DecodedSample::Decode(image, 2);
    EXPECT_EQ(LoopCrossfade::FindSharers(image, 0, 19000, 19999), std::vector<int>{2});
    // The second sample lies after the first, beyond the region.
    EXPECT_EQ(LoopCrossfade::FindSharers(image, 1, 20000, 20100), std::vector<int>{});

    image.SeparateSampleData(0);
    const SampleImage::Sample& own = *image.GetSamples()[0];
    // The two stored sounds take 20000 and 5000 bytes, so the separate copy starts at 25000. Its
    // end and loop move by the same amount: 19999 becomes 44999 and 10000 becomes 35000.
    ASSERT_EQ(own.GetStartAddress(), 25000u);
    EXPECT_EQ(own.GetEndAddress(), 44999u);
    EXPECT_EQ(own.GetLoopAddress(), 35000u);
    EXPECT_EQ(image.GetActualSampleDataSize(), 45000u);
    EXPECT_EQ(DecodedSample::Decode(image, 0), copySound);
    EXPECT_TRUE(LoopCrossfade::FindSharers(image, 0, 44000, 44999).empty());

    // With its own data, sample 0 can be rewritten while the copy at index 2 still decodes to the
    // old sound.
    Write(image, LoopCrossfade::Bake(image, 0, 1000));
    EXPECT_EQ(DecodedSample::Decode(image, 2), copySound);
    EXPECT_NE(DecodedSample::Decode(image, 0), copySound);
}

} // namespace
} // namespace Velmora::Core::Tools
