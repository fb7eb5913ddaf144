/*
 * Checks how InstrumentPlan turns a multisample into regions, each with a key range, a side and an
 * index into the list of sounds. ImageBuilder lays out the zones by hand, and ExpectRegions
 * compares the outcome in order. A zone begins one key above the highest key reached before it, so
 * zones can end up with no keys. Where two multisamples form a stereo pair, a callback decides
 * whether a left and a right sample may share one sound.
 */
#include <gtest/gtest.h>

#include "ImageBuilder.h"
#include "Tools/InstrumentPlan.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using ImageBuilder::AddMultisample;
using ImageBuilder::AddSamples;
using Side = StereoPair::Side;

struct Expected
{
    // The sample numbers of the sound; the second stays empty when a single sample plays.
    InstrumentPlan::Sound sound;
    Side side;
    int lowKey;
    int highKey;
};

void ExpectRegions(const InstrumentPlan& plan, const std::vector<Expected>& expected)
{
    // Stops this helper before the loop could index past the shorter list; the calling test itself
    // goes on.
    ASSERT_EQ(plan.GetRegions().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        const InstrumentPlan::Region& region = plan.GetRegions()[k];
        EXPECT_EQ(plan.GetSounds().at(region.sound), expected[k].sound) << "region " << k;
        EXPECT_EQ(region.side, expected[k].side) << "region " << k;
        EXPECT_EQ(region.lowKey, expected[k].lowKey) << "region " << k;
        EXPECT_EQ(region.highKey, expected[k].highKey) << "region " << k;
    }
}

// For tests without a stereo pair, where the answer should make no difference.
const InstrumentPlan::SidesMatch AnySides = [](int, int) { return true; };

TEST(InstrumentPlanTest, ARegionPlaysTheKeysThatTheAuditionFindsItsZoneFor)
{
    SampleImage image;
    AddSamples(image, 3);
    // A zone whose top key the zones before it reach plays nothing; one without a sample keeps its keys
    // silent.
    AddMultisample(image, {{0, 54}, {1, 40}, {-1, 66}, {2, 127}});
    // At 128 units to the semitone, -192 is one and a half semitones down, the -150 cents expected
    // below.
    image.GetIndices()[0]->SetPitch(-192);
    image.GetIndices()[0]->SetLevel(-6);
    image.GetIndices()[3]->SetConstantPitch(true);
    const InstrumentPlan plan(image, 0, AnySides);
    // Zone 0 takes keys 0 to 54, zone 1 ends at 40 and gets none, and zone 2 has no sample but
    // still uses up 55 to 66, so zone 3 starts at 67.
    ExpectRegions(plan, {{{0, {}}, Side::Both, 0, 54}, {{2, {}}, Side::Both, 67, 127}});
    EXPECT_DOUBLE_EQ(plan.GetRegions()[0].tuneCents, -150.0);
    EXPECT_DOUBLE_EQ(plan.GetRegions()[0].levelDecibels, -6.0);
    EXPECT_TRUE(plan.GetRegions()[0].tracksKeys);
    EXPECT_FALSE(plan.GetRegions()[1].tracksKeys);
    // AddMultisample writes a zone's top key into the record twice, which is why the root key is
    // 127 as well.
    EXPECT_EQ(plan.GetRegions()[1].rootKey, 127);
    EXPECT_EQ(plan.GetWarnings(), (std::vector<stdext::tstring>{
                                      L"zone 1 of Test plays no key: the zones before it reach 54 (F#3)",
                                      L"zone 2 of Test plays no sample, so its keys stay silent"}));
}

TEST(InstrumentPlanTest, ThePairsSidesMakeStereoRegionsWhereTheirZonesAndSamplesMatch)
{
    SampleImage image;
    AddSamples(image, 6);
    AddMultisample(image, {{0, 59}, {2, 71}, {4, 127}});
    AddMultisample(image, {{1, 59}, {3, 71}, {4, 127}, {5, 127}});
    image.GetMultisamples()[0]->SetName(L"Pad-L");
    image.GetMultisamples()[1]->SetName(L"Pad-R");
    // Samples 2 and 3 differ (another length, say), so they cannot share one file.
    const auto sidesMatch = [](int left, int right) { return !(left == 2 && right == 3); };
    // Choosing either side must give the same plan, with the left multisample's regions first and
    // the unmatched right one last.
    for (const int chosen : {0, 1})
    {
        const InstrumentPlan plan(image, chosen, sidesMatch);
        EXPECT_EQ(plan.GetName(), L"Pad");
        // Samples 0 and 1 match and share a stereo sound. Samples 2 and 3 do not, so keys 60 to 71
        // get a region for each side. Sample 4 serves both sides by itself, and sample 5 gets no
        // key, since the zone before it already reaches 127.
        ExpectRegions(plan, {{{0, 1}, Side::Both, 0, 59},
                             {{2, {}}, Side::Left, 60, 71},
                             {{4, {}}, Side::Both, 72, 127},
                             {{3, {}}, Side::Right, 60, 71}});
    }
}

// The tune goes to the nearest semitone and the rest may be negative: 151 cents are 2 semitones
// less 49. An exact half stays with the semitone nearer zero, so -150 gives -1 and -50. The rest
// is rounded to whole cents, so 149.6 gives 1 and 50.
TEST(InstrumentPlanTest, SplitsATuneIntoSemitonesAndAtMostHalfOfOneInCents)
{
    const struct
    {
        double cents;
        long semitones;
        long rest;
    } cases[] = {{0.0, 0, 0},     {50.0, 0, 50},  {-50.0, 0, -50},  {-150.0, -1, -50},
                 {151.0, 2, -49}, {149.6, 1, 50}, {1234.4, 12, 34}, {-49.6, 0, -50}};
    for (const auto& each : cases)
    {
        const InstrumentPlan::SplitTune split = InstrumentPlan::Split(each.cents);
        EXPECT_EQ(split.semitones, each.semitones) << each.cents;
        EXPECT_EQ(split.cents, each.rest) << each.cents;
    }
}

} // namespace
} // namespace Velmora::Core::Tools
