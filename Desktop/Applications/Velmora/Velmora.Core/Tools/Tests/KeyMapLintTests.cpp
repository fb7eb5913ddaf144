/*
 * Builds small sample images in memory and checks which key map faults the lint reports for them,
 * in what order and in what exact words. A case adds samples, then multisamples whose zones are
 * pairs of a sample index and a top key, and runs the lint over the whole image. Some tests
 * compare the formatted lines, one reads the fields of the findings directly. Findings about
 * multisamples come first and unused samples last, and the comparisons depend on that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Tools/KeyMapLint.h"
#include "Tools/Tests/ImageBuilder.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using ImageBuilder::Zone;
using testing::ElementsAreArray;

// Keeps the order in which Run returns its findings, so the element-by-element comparisons below
// also pin the order of the report.
std::vector<std::wstring> Lines(const SampleImage& image)
{
    std::vector<std::wstring> lines;
    for (const auto& finding : KeyMapLint::Run(image))
    {
        lines.push_back(KeyMapLint::Format(finding));
    }
    return lines;
}

TEST(KeyMapLint, FindsNothingInACompleteMap)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 2);
    // A zone starts one key above the top key of the zone before it: sample 0 plays keys 0 to 60
    // here and sample 1 plays 61 to 127. The next multisample plays sample 1 again, which is no
    // fault.
    ImageBuilder::AddMultisample(image, {{0, 60}, {1, 127}});
    ImageBuilder::AddMultisample(image, {{1, 127}});
    EXPECT_TRUE(KeyMapLint::Run(image).empty());
}

struct LintCase
{
    const char* what;
    // An initializer_list only refers to its array. The array lives as long as the case because
    // the case is brace-initialised in place; a copy of a LintCase that outlives the original
    // would refer to a dead array.
    std::initializer_list<Zone> zones;
    int sampleCount;
    std::vector<std::wstring> lines;
};

TEST(KeyMapLint, ReportsEachFaultOfAMultisample)
{
    // Key 0 is C-1, so a last top key of 71 leaves 72 to 127, C5 to G9, silent. The gap is
    // measured from the highest top key, not from the last zone: with top keys 100 and 50 it
    // starts at 101 (F7) and is charged to zone 0. A sample index of -1 means no sample, while -3
    // counts as a sample that does not exist. A zone without a sample names its silent keys only
    // if it has some of its own.
    const LintCase cases[] = {
        {"no zones", {}, 0, {L"multisample 0: no zones: keys C-1 to G9 play nothing"}},
        {"keys above the last zone",
         {{0, 59}, {0, 71}},
         1,
         {L"multisample 0: zone 1: keys C5 to G9 above its top key play nothing"}},
        {"one key above the last zone",
         {{0, 126}},
         1,
         {L"multisample 0: zone 0: key G9 above its top key play nothing"}},
        {"equal top keys",
         {{0, 60}, {0, 60}, {0, 127}},
         1,
         {L"multisample 0: zone 1: top key C4 equals zone 0's, so the zone plays no key of its own"}},
        {"falling top keys",
         {{0, 64}, {0, 60}, {0, 127}},
         1,
         {L"multisample 0: zone 1: top key C4 lies below zone 0's top key E4: top keys out of order"}},
        {"the highest zone is not the last",
         {{0, 100}, {0, 50}},
         1,
         {L"multisample 0: zone 1: top key D3 lies below zone 0's top key E7: top keys out of order",
          L"multisample 0: zone 0: keys F7 to G9 above its top key play nothing"}},
        {"zone without a sample",
         {{-1, 59}, {0, 61}, {-1, 127}},
         1,
         {L"multisample 0: zone 0: no sample: keys C-1 to B3 play nothing",
          L"multisample 0: zone 2: no sample: keys D4 to G9 play nothing"}},
        {"zone without a sample and no keys of its own",
         {{0, 60}, {-1, 60}, {0, 127}},
         1,
         {L"multisample 0: zone 1: top key C4 equals zone 0's, so the zone plays no key of its own",
          L"multisample 0: zone 1: no sample"}},
        {"zone on a sample that does not exist",
         {{0, 60}, {2, 127}},
         2,
         {L"multisample 0: zone 1: sample 2 does not exist (the image has 2 samples)",
          L"sample 1: no zone plays it"}},
        {"negative sample id from a damaged file",
         {{-3, 127}},
         0,
         {L"multisample 0: zone 0: sample -3 does not exist (the image has 0 samples)"}},
        {"top key above 127 from a damaged file",
         {{0, 200}},
         1,
         {L"multisample 0: zone 0: top key 200 lies above G9 (127)"}},
        {"samples that no zone plays",
         {{1, 127}},
         3,
         {L"sample 0: no zone plays it", L"sample 2: no zone plays it"}},
    };
    for (const auto& testCase : cases)
    {
        // A fresh image for each case keeps the numbering at multisample 0 and sample 0, which the
        // expected lines rely on.
        SampleImage image;
        // The count has to suit the zones, since a sample left unplayed adds a line of its own:
        // three samples with only sample 1 in a zone give lines for samples 0 and 2.
        ImageBuilder::AddSamples(image, testCase.sampleCount);
        ImageBuilder::AddMultisample(image, testCase.zones);
        EXPECT_THAT(Lines(image), ElementsAreArray(testCase.lines)) << testCase.what;
    }
}

TEST(KeyMapLint, FindingsNameTheirMultisampleZoneAndSample)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 3);
    ImageBuilder::AddMultisample(image, {{0, 127}});
    ImageBuilder::AddMultisample(image, {{0, 50}, {7, 127}});
    const auto findings = KeyMapLint::Run(image);
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].kind, KeyMapLint::Kind::MissingSample);
    EXPECT_EQ(findings[0].multisampleIndex, 1);
    EXPECT_EQ(findings[0].zoneIndex, 1);
    EXPECT_EQ(findings[0].sampleIndex, 7);
    // The sample number doubles as the position of its finding: the missing sample takes position
    // 0, so unused samples 1 and 2 land at positions 1 and 2.
    for (const int sample : {1, 2})
    {
        const auto& unused = findings[static_cast<std::size_t>(sample)];
        EXPECT_EQ(unused.kind, KeyMapLint::Kind::UnusedSample);
        // An unused sample belongs to no multisample and no zone, which -1 marks in both fields.
        EXPECT_EQ(unused.multisampleIndex, -1);
        EXPECT_EQ(unused.zoneIndex, -1);
        EXPECT_EQ(unused.sampleIndex, sample);
    }
}

TEST(KeyMapLint, ReadsOnlyTheZonesARunReallyHas)
{
    SampleImage image;
    ImageBuilder::AddSamples(image, 1);
    // Claims four zones where the index list holds one.
    ImageBuilder::AddMultisample(image, {{0, 127}}, 4);
    // None of this multisample's zones lie in the list of one record, so it is reported twice: for
    // the overrun and for having no zones. The first multisample still has its one real zone up to
    // key 127 and gets the overrun line alone.
    image.GetMultisamples().push_back(std::make_shared<SampleImage::Multisample>(60000, 3, 8, L"Far"));
    EXPECT_THAT(Lines(image),
                ElementsAreArray({L"multisample 0: its zones run past the end of the index list (1 records)",
                                  L"multisample 1: its zones run past the end of the index list (1 records)",
                                  L"multisample 1: no zones: keys C-1 to G9 play nothing"}));
}

} // namespace
} // namespace Velmora::Core::Tools
