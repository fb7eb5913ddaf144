/*
 * Runs SoundFontReader over a small font built in memory, over damaged copies of it and over one
 * installed font. The fixture turns the builder's bytes into a file, and a test either inspects
 * the resulting descriptions or asks RefusalOf for the message of the exception. The damage tests
 * take chunk positions from Places after calling Build, then cut or patch a copy of those bytes,
 * so the positions and the bytes must come from the same font. Some tests pass the descriptions on
 * to InstrumentImportPlan to check what an import makes of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/SoundFontReader.h"
#include "Tools/Tests/SoundFontFixture.h"

namespace Velmora::Core::Tools
{
namespace
{

using Format = SoundFontFormat;
using LoopMode = InstrumentDescription::LoopMode;
using Tests::SoundFontBuilder;

class SoundFontReaderTest : public ::testing::Test
{
protected:
    // Each call uses the same file name, so a test holds one font file at a time. The reader in
    // RefusalOf is local and therefore gone before the next call writes.
    stdext::tstring Write(const std::vector<std::uint8_t>& bytes) const
    {
        TestSupport::WriteBytes(scratch.Path("font.sf2"), bytes);
        return scratch.WidePath("font.sf2");
    }

    // The reader's refusal of the bytes; empty when it reads them.
    std::string RefusalOf(const std::vector<std::uint8_t>& bytes) const
    {
        try
        {
            const SoundFontReader reader(Write(bytes));
            // Opening the file is not enough to count as reading it: each preset is described too,
            // so a refusal from either step is caught.
            for (std::size_t i = 0; i < reader.GetPresets().size(); ++i)
            {
                reader.Describe(i);
            }
        }
        catch (const Tarvenel::ComponentModel::PresentationComException& e)
        {
            // Only this exception type counts as a refusal. Another one leaves the method and
            // fails the test.
            return stdext::to_utf8(e.GetMessage());
        }
        return {};
    }

    TestSupport::TemporaryFolder scratch;
    // GoogleTest makes a new fixture object for each test, so a test may change its font without
    // affecting the others.
    SoundFontBuilder font = Tests::MakeSoundFontFixture();
};

TEST_F(SoundFontReaderTest, ListsThePresetsWithBankAndProgram)
{
    const SoundFontReader reader(Write(font.Build()));
    ASSERT_EQ(reader.GetPresets().size(), 2u);
    EXPECT_EQ(reader.GetPresets()[0].name, L"Keys");
    EXPECT_EQ(reader.GetPresets()[1].name, L"Pad");
    EXPECT_EQ(reader.GetPresets()[1].program, 1);
}

// Instrument values are absolute over the global zone, preset values add to them; the sample's correction
// joins the tune, attenuation counts centibels, and a loop's end is the point before the recorded end.
TEST_F(SoundFontReaderTest, DescribesEachRegionWithItsKeysTuneVolumeAndLoop)
{
    const SoundFontReader reader(Write(font.Build()));
    const InstrumentDescription keys = reader.Describe(0);
    ASSERT_EQ(keys.regions.size(), 2u);
    const auto& low = keys.regions[0];
    EXPECT_EQ(low.lowKey, 0);
    EXPECT_EQ(low.highKey, 59);
    EXPECT_EQ(low.rootKey, 57);
    // The sum is 105 cents, left in its parts to show that they add up rather than replace one
    // another.
    EXPECT_DOUBLE_EQ(low.tuneCents, 100.0 + 10.0 - 5.0);
    EXPECT_DOUBLE_EQ(low.volumeDecibels, 0.0);
    EXPECT_EQ(low.loopMode, LoopMode::Continuous);
    EXPECT_EQ(low.loopStart, 200u);
    // The loop covers points 200 to 359 inclusive, 160 in all, so the recorded end is 360.
    EXPECT_EQ(low.loopEnd, 359u);
    // Also inclusive: 399 is the last of the 400 points that readChannels returns below.
    EXPECT_EQ(low.end, 399u);
    const auto& high = keys.regions[1];
    EXPECT_EQ(high.rootKey, 69);
    EXPECT_EQ(high.highVelocity, 63);
    // 60 centibels of attenuation make -6 dB, as a centibel is a tenth of a decibel.
    EXPECT_DOUBLE_EQ(high.volumeDecibels, -6.0);
    EXPECT_EQ(high.loopMode, LoopMode::OneShot);
    // Both regions point at one recording, so a sample used by two key ranges is not held twice.
    EXPECT_EQ(low.recording, high.recording);
    ASSERT_EQ(keys.warnings.size(), 1u);
    EXPECT_NE(keys.warnings[0].find(L"volume envelope attack (2)"), stdext::tstring::npos);

    const auto channels = low.recording->readChannels();
    ASSERT_EQ(channels.size(), 1u);
    ASSERT_EQ(channels[0].size(), 400u);
    // Stored 16-bit points are divided by 32768, which maps -32768 to exactly -1 and 32767 to just
    // under 1.
    EXPECT_FLOAT_EQ(channels[0][10], font.samples[0].points[10] / 32768.0f);
}

// Two linked mono samples must come out as a single region with two channels, named without the
// side: "Pad" here, where the test below gets "Pad L" for a lone side.
TEST_F(SoundFontReaderTest, PairsALinkedLeftAndRightIntoOneStereoRegion)
{
    const SoundFontReader reader(Write(font.Build()));
    const InstrumentDescription pad = reader.Describe(1);
    ASSERT_EQ(pad.regions.size(), 1u);
    const auto& recording = *pad.regions[0].recording;
    EXPECT_EQ(recording.channelCount, 2);
    EXPECT_EQ(recording.name, L"Pad");
    EXPECT_EQ(recording.samplingRate, 32000.0);
    const auto channels = recording.readChannels();
    ASSERT_EQ(channels.size(), 2u);
    // The channels have opposite values at this point, so one side copied into both would fail
    // unless the value were zero.
    EXPECT_FLOAT_EQ(channels[0][5], -channels[1][5]);
    // The pan makes the pair and is no loss; the preset zone's modulator is.
    ASSERT_EQ(pad.warnings.size(), 1u);
    EXPECT_EQ(pad.warnings[0], L"modulators left out: 1");
}

TEST_F(SoundFontReaderTest, TakesOneSideAndSaysSoWhenTheSidesDiffer)
{
    // Has to happen before Build, which writes the samples out. The unequal lengths keep the two
    // sides from being joined, and the plan is left with the left side alone.
    font.samples[2].points.resize(200);
    const SoundFontReader reader(Write(font.Build()));
    const InstrumentImportPlan plan(reader.Describe(1), 100);
    EXPECT_FALSE(plan.IsStereo());
    ASSERT_EQ(plan.GetSounds().size(), 1u);
    EXPECT_EQ(plan.GetSounds()[0].recording->name, L"Pad L");
    // Searches all warnings, as their number and order are not part of this check.
    EXPECT_TRUE(std::any_of(plan.GetWarnings().begin(), plan.GetWarnings().end(),
                            [](const auto& warning)
                            { return warning.find(L"overlaps") != stdext::tstring::npos; }));
}

// A file cut inside any chunk, its data or its header, is refused with the chunk named, or for a cut
// header the chunk or list that holds it.
TEST_F(SoundFontReaderTest, RefusesAFileCutInsideAnyChunkNamingIt)
{
    const std::vector<std::uint8_t> whole = font.Build();
    // The undamaged font has to pass first, otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_EQ(RefusalOf(whole), "");
    for (const auto& place : font.Places())
    {
        // Takes the id's four bytes as they lie in memory for the chunk's letters.
        std::string name(reinterpret_cast<const char*>(&place.id), 4);
        // Three cuts per chunk: inside its 8-byte header, halfway through its data and one byte
        // before its end. A chunk at 100 with 38 bytes of data is cut at 105, 127 and 145.
        for (const std::size_t length : {place.headerPosition + 5, place.headerPosition + 8 + place.size / 2,
                                         place.headerPosition + 8 + place.size - 1})
        {
            // A length that reaches the file's end cuts nothing, and a chunk without data has no
            // middle or last byte to cut at.
            if (length >= whole.size() || place.size == 0)
            {
                continue;
            }
            const std::vector<std::uint8_t> cut(whole.begin(),
                                                whole.begin() + static_cast<std::ptrdiff_t>(length));
            const std::string refusal = RefusalOf(cut);
            EXPECT_NE(refusal, "") << name << " cut at " << length;
            // A cut inside a header leaves bytes that name nothing yet: the list holding them is named. A
            // cut inside the whole file's chunk is one inside the innermost chunk there, which is named.
            if (length > place.headerPosition + 8 && name != "RIFF")
            {
                // The quotes keep the name from matching by chance inside other words. For a chunk
                // of one byte both data cuts fall right behind the header, so they need a refusal
                // but no name.
                EXPECT_TRUE(refusal.find('"' + name + '"') != std::string::npos ||
                            (name == "LIST" && refusal.find("list") != std::string::npos))
                    << name << " cut at " << length << ": " << refusal;
            }
        }
    }
}

// Every index that points into another table is checked against it before any is followed.
TEST_F(SoundFontReaderTest, RefusesIndicesBeyondTheirTablesNamingTheChunk)
{
    const std::vector<std::uint8_t> whole = font.Build();
    // The id must be one the font contains, since the found place is copied out directly. If an id
    // occurs more than once, the first place is taken.
    const auto placeOf = [&](std::uint32_t id)
    {
        return *std::find_if(font.Places().begin(), font.Places().end(),
                             [id](const auto& place) { return place.id == id; });
    };
    const struct
    {
        std::uint32_t id;
        // The record from the table's end (1 is the terminal record) and the byte of the field in it.
        std::size_t recordFromEnd;
        std::size_t recordSize;
        std::size_t fieldOffset;
        std::uint16_t value;
        // The table that holds the bad index is the one to be named, not the table it points into.
        const char* named;
    } cases[] = {
        {Format::PresetHeadersId, 1, 38, 24, 900, "phdr"},
        {Format::PresetBagsId, 1, 4, 0, 900, "pbag"},
        {Format::PresetBagsId, 1, 4, 2, 900, "pbag"},
        {Format::PresetBagsId, 2, 4, 0, 0xFFFF, "pbag"},
        {Format::PresetGeneratorsId, 2, 4, 2, 2, "pgen"},
        {Format::InstrumentsId, 1, 22, 20, 900, "inst"},
        {Format::InstrumentBagsId, 1, 4, 2, 900, "ibag"},
        {Format::InstrumentGeneratorsId, 2, 4, 2, 3, "igen"},
        {Format::SampleHeadersId, 2, 46, 24, 0xFFFF, "shdr"},
    };
    for (const auto& testCase : cases)
    {
        const auto place = placeOf(testCase.id);
        // Starts again from the whole font, so each case has exactly one damaged field.
        std::vector<std::uint8_t> damaged = whole;
        // Counts back from the end of the chunk's data. For the first case that is one record of
        // 38 bytes back and 24 forward, 14 bytes before the end.
        const std::size_t field = place.headerPosition + 8 + place.size -
                                  testCase.recordFromEnd * testCase.recordSize + testCase.fieldOffset;
        // RIFF numbers are little-endian: 900 is 0x0384 and is written as 0x84, 0x03.
        damaged[field] = static_cast<std::uint8_t>(testCase.value);
        damaged[field + 1] = static_cast<std::uint8_t>(testCase.value >> 8);
        const std::string refusal = RefusalOf(damaged);
        EXPECT_NE(refusal.find(std::string("\"") + testCase.named + '"'), std::string::npos)
            << testCase.named << " field " << testCase.fieldOffset << ": " << refusal;
    }
}

TEST_F(SoundFontReaderTest, RefusesOtherFilesAndOtherVersions)
{
    // A complete RIFF header with another form type, so the refusal must come from the form and
    // not from a cut file.
    EXPECT_NE(RefusalOf({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}).find("sfbk"),
              std::string::npos);
    std::vector<std::uint8_t> version3 = font.Build();
    // The position in the list is fixed by the builder's order; the assertion guards it before the
    // byte is patched.
    const auto& versionPlace = font.Places()[2];
    ASSERT_EQ(versionPlace.id, Format::VersionId);
    // The chunk's first data byte is the low byte of the major version.
    version3[versionPlace.headerPosition + 8] = 3;
    EXPECT_NE(RefusalOf(version3).find("version 3"), std::string::npos);
}

// A real font from a Debian package, found through the package so that no path is assumed: every preset
// becomes a plan whose zones and sounds lie within the recordings.
TEST(SoundFontReaderRealFont, EveryPresetOfAPackagedFontPlansWithinItsRecordings)
{
    std::string path;
    // The unique_ptr closes the pipe on every way out, including the skip below. Without the tool
    // or the package the listing yields no entry and the path stays empty.
    const std::unique_ptr<FILE, int (*)(FILE*)> listing(
        ::popen("dpkg-query -L timgm6mb-soundfont 2>/dev/null", "r"), ::pclose);
    std::array<char, 512> line{};
    while (listing && std::fgets(line.data(), static_cast<int>(line.size()), listing.get()) != nullptr)
    {
        // fgets keeps the line break, which is cut off here; without one, find returns npos and
        // the whole text stays.
        const std::string entry = std::string(line.data()).substr(0, std::string(line.data()).find('\n'));
        path = entry.ends_with(".sf2") ? entry : path;
    }
    if (path.empty())
    {
        GTEST_SKIP() << "the package timgm6mb-soundfont is not installed (scripts/setup.sh installs it)";
    }
    const SoundFontReader reader(stdext::from_utf8(path));
    // Keeps the loop below from passing over an empty or nearly empty list.
    ASSERT_GT(reader.GetPresets().size(), 100u);
    for (std::size_t i = 0; i < reader.GetPresets().size(); ++i)
    {
        const InstrumentImportPlan plan(reader.Describe(i), 100);
        const auto& zones = plan.GetZones();
        ASSERT_FALSE(zones.empty()) << stdext::to_utf8(reader.GetPresets()[i].name);
        for (std::size_t z = 0; z < zones.size(); ++z)
        {
            ASSERT_LT(zones[z].fileIndex, plan.GetSounds().size());
            // Top keys rise strictly from zone to zone, so no two zones end on the same key.
            ASSERT_TRUE(z == 0 || zones[z - 1].topKey < zones[z].topKey);
        }
        for (const auto& sound : plan.GetSounds())
        {
            ASSERT_LE(sound.start, sound.end);
            // The end is inclusive, hence strictly below the frame count, while start may equal
            // end for a sound of one point.
            ASSERT_LT(sound.end, sound.recording->frameCount);
            ASSERT_TRUE(!sound.loopStart ||
                        (*sound.loopStart >= sound.start && *sound.loopStart <= sound.end));
        }
    }
    // The checks above use the stated frame counts; this reads one recording's points to confirm
    // its count.
    const auto first = reader.Describe(0);
    const auto channels = first.regions.front().recording->readChannels();
    EXPECT_EQ(channels.front().size(), first.regions.front().recording->frameCount);
}

} // namespace
} // namespace Velmora::Core::Tools
