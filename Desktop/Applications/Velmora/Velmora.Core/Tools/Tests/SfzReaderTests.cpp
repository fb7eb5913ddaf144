/*
 * Writes SFZ texts and small WAVE files into a temporary folder, reads them with SfzReader and
 * compares the resulting regions and warnings. The fixture's WriteWave must run before Read,
 * because the regions take their length, channels and own loop from the sample files. Most faults
 * in a text are expected as warnings beside the regions that could still be read; an include that
 * cannot be followed is expected to throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/InstrumentSoundFiles.h"
#include "Tools/SfzReader.h"

namespace Velmora::Core::Tools
{
namespace
{

using LoopMode = InstrumentDescription::LoopMode;

// googletest makes a new fixture object for each test, so every test starts with a TemporaryFolder
// of its own.
class SfzReaderTest : public ::testing::Test
{
protected:
    // A WAVE file of the frames in the folder, with a "smpl" loop from loopStart to its end when given.
    void WriteWave(const std::string& folderName, const std::string& name, std::uint64_t frames, int channels,
                   std::optional<std::uint64_t> loopStart = std::nullopt) const
    {
        auto recording = std::make_shared<InstrumentDescription::Recording>();
        recording->name = stdext::from_utf8(name);
        recording->samplingRate = 44100.0;
        recording->channelCount = channels;
        recording->frameCount = frames;
        // Copies frames and channels, so the function can still be called after WriteWave's
        // parameters are gone. Only the first channel holds the sine; a second one stays silent.
        recording->readChannels = [frames, channels]
        {
            std::vector<std::vector<float>> read(static_cast<std::size_t>(channels),
                                                 std::vector<float>(frames));
            for (std::size_t i = 0; i < frames; ++i)
            {
                read[0][i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)));
            }
            return read;
        };
        // The last frame is passed as an index, so frames must be at least 1: 0 - 1 would wrap to
        // a huge number.
        InstrumentSoundFiles::Write({{recording, 0, frames - 1, loopStart}}, scratch.Folder(folderName));
    }

    // The default name also fixes the description's name, which the first test expects to be
    // "inst". Loops call this repeatedly with the same name and a new text.
    InstrumentDescription Read(const std::string& text, const std::string& name = "inst.sfz") const
    {
        TestSupport::WriteText(scratch.Path(name), text);
        return SfzReader::Read(scratch.WidePath(name));
    }

    static bool HasWarning(const InstrumentDescription& description, const std::wstring& part)
    {
        return std::any_of(description.warnings.begin(), description.warnings.end(),
                           [&](const auto& warning) { return warning.find(part) != std::wstring::npos; });
    }

    TestSupport::TemporaryFolder scratch;
};

// Sections pass their opcodes down; a new group clears the one before; defines, includes, comments and the
// common spellings of opcodes are read; the default path leads to the samples.
TEST_F(SfzReaderTest, InheritsSectionsAndReadsDefinesIncludesAndAliases)
{
    WriteWave("samples", "tone", 1000, 1);
    WriteWave("samples", "pad c5", 2000, 2);
    // This <group> has no opcodes, so it only ends the including file's group: lokey, hikey and
    // loopmode no longer hold for the pad, while default_path still leads to its sample.
    TestSupport::WriteText(scratch.Path("more.sfz"),
                           "<group>\n<region> sample=pad c5.wav key=c5 loopstart=100 "
                           "loopend=1500 cutoff=300\n");
    // The block comment runs over a line break and contains lokey=0. If that were read, the tone's
    // low key would be 0 instead of 36.
    const InstrumentDescription description =
        Read("// an instrument\n#define $LOW 36\n<control> default_path=samples/\n"
             "<global> volume=-6 ampeg_release=0.4\n<group> lokey=$LOW hikey=c4 loopmode=one_shot /* a\n"
             "comment lokey=0 */\n<region> sample=tone.wav pitch_keycenter=a4 tune=-10 transpose=1\n"
             "#include \"more.sfz\"\n<curve> v000=0\n");
    EXPECT_EQ(description.name, L"inst");
    ASSERT_EQ(description.regions.size(), 2u);
    const auto& tone = description.regions[0];
    EXPECT_EQ(tone.lowKey, 36);
    EXPECT_EQ(tone.highKey, 60);
    EXPECT_EQ(tone.rootKey, 69);
    // transpose=1 adds 100 cents and tune=-10 takes 10 off, which leaves 90.
    EXPECT_DOUBLE_EQ(tone.tuneCents, 90.0);
    EXPECT_DOUBLE_EQ(tone.volumeDecibels, -6.0);
    EXPECT_EQ(tone.loopMode, LoopMode::OneShot);
    // Without an end opcode the region runs to the last of the 1000 frames, counted from 0.
    EXPECT_EQ(tone.end, 999u);
    const auto& pad = description.regions[1];
    EXPECT_EQ(pad.recording->channelCount, 2);
    // key=c5 sets low, high and root key together; with c4 at 60, c5 is 72.
    EXPECT_EQ(pad.lowKey, 72);
    EXPECT_EQ(pad.highKey, 72);
    EXPECT_EQ(pad.rootKey, 72);
    EXPECT_DOUBLE_EQ(pad.tuneCents, 0.0);
    // No loop mode reaches this region, so its loop points alone switch the loop on.
    EXPECT_EQ(pad.loopMode, LoopMode::Continuous);
    EXPECT_EQ(pad.loopStart, 100u);
    EXPECT_EQ(pad.loopEnd, 1500u);
    // ampeg_release is written once under <global> but counted for both regions that inherit it;
    // cutoff belongs to the pad alone.
    EXPECT_TRUE(HasWarning(description, L"ampeg_release (2), cutoff (1)"));
    EXPECT_TRUE(HasWarning(description, L"<curve> sections left out (1)"));
}

TEST_F(SfzReaderTest, TakesTheWaveFilesOwnLoopWhenTheRegionGivesNone)
{
    WriteWave("", "looped", 1000, 1, 600);
    // The file loops from frame 600 to its last, 999. A mode alone keeps these points, points in
    // the region replace them, and no_loop drops the loop, leaving both points at 0.
    const struct
    {
        const char* opcodes;
        LoopMode mode;
        std::uint64_t loopStart;
        std::uint64_t loopEnd;
    } cases[] = {
        {"", LoopMode::Continuous, 600, 999},
        {"loop_mode=loop_sustain", LoopMode::UntilRelease, 600, 999},
        {"loop_start=100 loop_end=200", LoopMode::Continuous, 100, 200},
        {"loop_mode=no_loop", LoopMode::OneShot, 0, 0},
    };
    for (const auto& testCase : cases)
    {
        const auto description = Read(std::string("<region> sample=looped.wav ") + testCase.opcodes);
        ASSERT_EQ(description.regions.size(), 1u) << testCase.opcodes;
        EXPECT_EQ(description.regions[0].loopMode, testCase.mode) << testCase.opcodes;
        EXPECT_EQ(description.regions[0].loopStart, testCase.loopStart) << testCase.opcodes;
        EXPECT_EQ(description.regions[0].loopEnd, testCase.loopEnd) << testCase.opcodes;
    }
}

TEST_F(SfzReaderTest, ReadsKeysAsNumbersOrNamesWithC4AtSixty)
{
    WriteWave("", "a", 100, 1);
    // Octaves lie 12 keys apart: g9 is 60 + 5 * 12 + 7 = 127 and c-1 is 60 - 5 * 12 = 0. An
    // unreadable key leaves 0 as well, so only the warning tells "h3" from "c-1".
    const struct
    {
        const char* key;
        int expected;
        bool isWarned;
    } cases[] = {
        {"60", 60, false}, {"c4", 60, false},  {"C#4", 61, false}, {"db4", 61, false},
        {"c-1", 0, false}, {"g9", 127, false}, {"h3", 0, true},    {"128", 0, true},
    };
    for (const auto& testCase : cases)
    {
        const auto description = Read(std::string("<region> sample=a.wav lokey=") + testCase.key);
        ASSERT_EQ(description.regions.size(), 1u);
        EXPECT_EQ(description.regions[0].lowKey, testCase.expected) << testCase.key;
        EXPECT_EQ(HasWarning(description, L"is no key"), testCase.isWarned) << testCase.key;
    }
}

// What the file cannot give is said, and the rest is read: points beyond the file, a sample that is no
// WAVE file, a region without a sample, text that is no opcode.
TEST_F(SfzReaderTest, WarnsOfWhatCannotBePlayedAndKeepsTheRest)
{
    WriteWave("", "a", 100, 1);
    TestSupport::WriteText(scratch.Path("b.flac"), "fLaC");
    const auto description = Read("<region> sample=a.wav offset=10 end=500\n<region> sample=b.flac\n"
                                  "<region> lokey=3\nstray words\n<region> sample=a.wav loop_mode=bounce\n");
    // Of the four regions the two that play a.wav remain, the last one in spite of its unknown
    // loop_mode. The first has its end=500 pulled back to 99, the last of 100 frames.
    ASSERT_EQ(description.regions.size(), 2u);
    EXPECT_EQ(description.regions[0].start, 10u);
    EXPECT_EQ(description.regions[0].end, 99u);
    EXPECT_TRUE(HasWarning(description, L"end lies outside the file's points"));
    EXPECT_TRUE(HasWarning(description, L"b.flac cannot be read as a WAVE file"));
    EXPECT_TRUE(HasWarning(description, L"region 2 names no sample"));
    EXPECT_TRUE(HasWarning(description, L"neither a header nor an opcode: stray words"));
    EXPECT_TRUE(HasWarning(description, L"loop_mode=bounce is none of"));
}

TEST_F(SfzReaderTest, RefusesIncludesThatNeverEndOrAreNoFiles)
{
    // The path exists but names a folder, so a check for existence alone would not refuse it.
    scratch.Folder("folder.sfz");
    for (const char* include : {"self.sfz", "folder.sfz", "missing.sfz"})
    {
        // Rewritten in each round; in the first the file includes itself, which would go on
        // without end if the reader did not stop it.
        TestSupport::WriteText(scratch.Path("self.sfz"), std::string("#include \"") + include + "\"\n");
        EXPECT_THROW(SfzReader::Read(scratch.WidePath("self.sfz")),
                     Tarvenel::ComponentModel::PresentationException)
            << include;
    }
}

} // namespace
} // namespace Velmora::Core::Tools
