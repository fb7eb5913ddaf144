#include <gtest/gtest.h>

#include <vector>

#include "Tools/CompactionLoss.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

// Three samples of 48,000, 24,000 and 10,000 points side by side, the second an octave down (24 kHz).
class CompactionLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Append(48000, 0);
        Append(24000, -1536);
        Append(10000, 0);
        loss.Remember(image);
    }

    void Append(std::uint32_t length, std::int16_t pitch)
    {
        const std::vector<std::uint8_t> bytes(length, 0x40);
        const SampleImage::Sample record(pitch, 0, false, false, false, 0, 0, 0, 0, 0, length - 1, 0, 0, 0, 0,
                                         0, 0, 0, 0, 2 * length, L"Pad");
        image.InsertSample(record, bytes.begin(), bytes.end(), static_cast<int>(image.GetSamples().size()));
    }

    SampleImage::Sample& Sample(int number) { return *image.GetSamples()[number]; }

    SampleImage image;
    CompactionLoss loss;
};

TEST_F(CompactionLossTest, TrimmedStartsAndEndsAreCountedPerSample)
{
    Sample(0).SetEndAddress(47999 - 4800);
    Sample(1).SetStartAddress(48000 + 2400);
    Sample(2).SetStartAddress(72000 + 10);
    Sample(2).SetEndAddress(81999 - 10);

    const auto losses = loss.Find(image);
    ASSERT_EQ(losses.size(), 3u);
    EXPECT_EQ(losses[0].sampleNumber, 0);
    EXPECT_EQ(losses[0].points, 4800u);
    EXPECT_NEAR(losses[0].seconds, 0.1, 1e-9);
    EXPECT_EQ(losses[1].points, 2400u);
    // An octave down plays 24 kHz: 2400 points last 0.1 s.
    EXPECT_NEAR(losses[1].seconds, 0.1, 1e-6);
    EXPECT_EQ(losses[2].points, 20u);
    EXPECT_EQ(losses[2].name.substr(0, 3), L"Pad");
}

TEST_F(CompactionLossTest, PointsThatAnotherSampleStillPlaysAreNotLost)
{
    // The second sample is made to start inside the first: the first's trimmed end stays covered.
    Sample(0).SetEndAddress(40000);
    Sample(1).SetStartAddress(30000);
    EXPECT_TRUE(loss.Find(image).empty());
}

TEST_F(CompactionLossTest, NothingIsLostOnceTheCompactedImageIsRemembered)
{
    Sample(1).SetEndAddress(60000);
    ASSERT_EQ(loss.Find(image).size(), 1u);
    image.OptimizeSamples();
    loss.Remember(image);
    EXPECT_TRUE(loss.Find(image).empty());
}

} // namespace
} // namespace Velmora::Core::Tools
