/*
 * Checks how InstrumentImportPlan turns the regions of an InstrumentDescription, for one velocity,
 * into sounds to store and zones to play them. The regions of that velocity's layer are taken in
 * order, each key goes to one zone, and stretches used more than once are stored once. Since a
 * zone records just its top key, gaps, overlaps and other things that zones cannot express turn up
 * as warnings, which the tests look for by part of their text. No audio is needed: the recordings
 * made here carry only their name, rate, channels and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Tools/InstrumentImportPlan.h"

namespace Velmora::Core::Tools
{
namespace
{

using Region = InstrumentDescription::Region;
using LoopMode = InstrumentDescription::LoopMode;

std::shared_ptr<const InstrumentDescription::Recording> MakeRecording(const wchar_t* name, int channels = 1)
{
    auto recording = std::make_shared<InstrumentDescription::Recording>();
    recording->name = name;
    recording->samplingRate = 44100.0;
    recording->channelCount = channels;
    recording->frameCount = 1000;
    return recording;
}

Region MakeRegion(std::shared_ptr<const InstrumentDescription::Recording> recording, int lowKey, int highKey,
                  int rootKey, const wchar_t* origin)
{
    Region region;
    region.recording = std::move(recording);
    // The end is inclusive: 999 is the last of the 1000 frames that MakeRecording gives, so a
    // region plays its whole recording unless a test says otherwise.
    region.end = 999;
    region.lowKey = lowKey;
    region.highKey = highKey;
    region.rootKey = rootKey;
    region.origin = origin;
    return region;
}

// Looks for a part of the text in any of the warnings, so a test does not depend on their order or
// on the rest of the wording.
bool HasWarning(const InstrumentImportPlan& plan, const std::wstring& part)
{
    return std::any_of(plan.GetWarnings().begin(), plan.GetWarnings().end(),
                       [&](const auto& warning) { return warning.find(part) != std::wstring::npos; });
}

TEST(InstrumentImportPlan, TakesTheLayerOfTheVelocityAndWarnsOfTheOthers)
{
    InstrumentDescription description;
    const auto soft = MakeRecording(L"soft");
    const auto loud = MakeRecording(L"loud");
    description.regions = {MakeRegion(soft, 0, 127, 60, L"soft"), MakeRegion(loud, 0, 127, 60, L"loud")};
    // The two layers meet without overlapping: 63 is the last velocity of the soft one and 64 the
    // first of the loud one, so 30 and 100 each pick one region and leave one out.
    description.regions[0].highVelocity = 63;
    description.regions[1].lowVelocity = 64;
    for (const auto& [velocity, name] : {std::pair(30, L"soft"), std::pair(100, L"loud")})
    {
        const InstrumentImportPlan plan(description, velocity);
        ASSERT_EQ(plan.GetSounds().size(), 1u);
        EXPECT_EQ(plan.GetSounds()[0].recording->name, name);
        EXPECT_TRUE(HasWarning(plan, L"regions of other velocity layers left out: 1"));
        EXPECT_EQ(plan.GetVelocityLayers().size(), 2u);
    }
}

// A key goes to the first region that covers it; a gap's keys sound the zone above them, and both are said.
TEST(InstrumentImportPlan, GivesEachKeyOneZoneAndNamesOverlapsAndGaps)
{
    InstrumentDescription description;
    description.regions = {MakeRegion(MakeRecording(L"a"), 36, 59, 48, L"region a"),
                           MakeRegion(MakeRecording(L"b"), 50, 71, 60, L"region b"),
                           MakeRegion(MakeRecording(L"c"), 80, 96, 84, L"region c"),
                           MakeRegion(MakeRecording(L"d"), 90, 20, 60, L"region d")};
    const InstrumentImportPlan plan(description, 100);
    // Four regions make three zones: region d runs from key 90 down to 20 and so covers nothing.
    ASSERT_EQ(plan.GetZones().size(), 3u);
    EXPECT_EQ(plan.GetZones()[0].topKey, 59);
    // Region b starts at key 50, but a has already taken the keys up to 59, so b is left with 60
    // to 71.
    EXPECT_EQ(plan.GetZones()[1].topKey, 71);
    EXPECT_EQ(plan.GetZones()[2].topKey, 96);
    EXPECT_EQ(plan.GetZones()[1].originalKey, 60);
    // The range spans the keys that regions cover, from the lowest to the highest; keys 0 to 35
    // sound too, but only because the first zone reaches down to them.
    EXPECT_EQ(plan.GetKeyRange(), std::pair(36, 96));
    EXPECT_TRUE(HasWarning(plan, L"region b overlaps an earlier region at keys 50 (D3) to 59 (B3)"));
    EXPECT_TRUE(HasWarning(
        plan, L"keys 0 (C-1) to 35 (B1), which no region plays, sound the zone above them, of region a"));
    EXPECT_TRUE(HasWarning(plan, L"keys 72 (C5) to 79 (G5)"));
    EXPECT_TRUE(HasWarning(plan, L"region d covers no key"));
    EXPECT_EQ(plan.GetKeyMap().GetLayers(L"X").size(), 1u);
}

// One stretch of a recording is stored once whatever plays it; neighbours that only differ in what a zone
// cannot say make one zone, while another root key makes another.
TEST(InstrumentImportPlan, StoresEachStretchOnceAndMergesNeighboursThatPlayAlike)
{
    InstrumentDescription description;
    const auto shared = MakeRecording(L"shared", 2);
    // The first two regions share root key 30 and join into one zone up to key 60; root key 70
    // gives the third a zone of its own. All three play the same frames, so both zones refer to
    // file 0.
    description.regions = {MakeRegion(shared, 0, 40, 30, L"first"), MakeRegion(shared, 41, 60, 30, L"second"),
                           MakeRegion(shared, 61, 127, 70, L"third")};
    const InstrumentImportPlan plan(description, 100);
    ASSERT_EQ(plan.GetSounds().size(), 1u);
    ASSERT_EQ(plan.GetZones().size(), 2u);
    EXPECT_EQ(plan.GetZones()[0].topKey, 60);
    EXPECT_EQ(plan.GetZones()[1].fileIndex, 0u);
    EXPECT_TRUE(plan.IsStereo());
    // A stereo recording needs one layer for each side, where the mono plan above has a single
    // one.
    EXPECT_EQ(plan.GetKeyMap().GetLayers(L"Pad").size(), 2u);
    // One byte per point: 1000 frames in two channels make 2000 bytes. Stored at 22050 Hz, half
    // the recording's rate, 500 frames remain, or 1000 bytes.
    EXPECT_EQ(plan.GetByteCount(), 2000u);
    EXPECT_EQ(plan.GetByteCount(22050.0), 1000u);
}

// Pitch counts 128 units to the semitone, so -1200 cents give -1536 and -5 cents give -6.4,
// rounded to -6. Levels are rounded to whole decibels. 40000 cents would be 51200 units and are
// held at 32767, and -200 dB is held at -128; these two cases alone warn.
TEST(InstrumentImportPlan, ConvertsTuneAndVolumeIntoTheZoneUnitsWithinTheirRanges)
{
    const struct
    {
        double cents;
        double decibels;
        int pitch;
        int level;
        bool isWarned;
    } cases[] = {
        {100.0, -6.0, 128, -6, false}, {-1200.0, 3.4, -1536, 3, false}, {-5.0, -0.6, -6, -1, false},
        {0.0, -200.0, 0, -128, true},  {40000.0, 0.0, 32767, 0, true},
    };
    for (const auto& testCase : cases)
    {
        InstrumentDescription description;
        description.regions = {MakeRegion(MakeRecording(L"a"), 0, 127, 60, L"a")};
        description.regions[0].tuneCents = testCase.cents;
        description.regions[0].volumeDecibels = testCase.decibels;
        const InstrumentImportPlan plan(description, 100);
        EXPECT_EQ(plan.GetZones()[0].pitch, testCase.pitch) << testCase.cents;
        EXPECT_EQ(plan.GetZones()[0].level, testCase.level) << testCase.decibels;
        EXPECT_EQ(HasWarning(plan, L"lies beyond the zone's"), testCase.isWarned) << testCase.cents;
    }
}

// The instrument plays no point after a loop's end, so a looped sound ends there; a loop that lets go at the
// release loses the tail after it, which is said.
TEST(InstrumentImportPlan, EndsALoopedSoundAtItsLoopAndWarnsOfALostReleaseTail)
{
    InstrumentDescription description;
    description.regions = {MakeRegion(MakeRecording(L"a"), 0, 127, 60, L"a")};
    description.regions[0].loopMode = LoopMode::UntilRelease;
    description.regions[0].loopStart = 400;
    description.regions[0].loopEnd = 799;
    const InstrumentImportPlan plan(description, 100);
    // The region itself ends at 999, so the 200 frames from 800 on are dropped.
    EXPECT_EQ(plan.GetSounds()[0].end, 799u);
    EXPECT_EQ(plan.GetSounds()[0].loopStart, 400u);
    EXPECT_TRUE(HasWarning(plan, L"regions that loop only while the key is held: 1"));
}

} // namespace
} // namespace Velmora::Core::Tools
