/*
 * Checks exported WAVE files with something other than the program that wrote them: soxi for the
 * format, sox for a piped stream, and WaveFileContents for the frames and the unity note. The
 * tests build a pair, export from it, and compare the results with the known lengths and keys of
 * the source files or with a second export.
 */
#include "CliTest.h"

#include <cstdlib>

#include "TestSupport/CommandOutput.h"
#include "TestSupport/WaveFileContents.h"

namespace Velmora::Cli::Testing
{
namespace
{

using TestSupport::CommandOutput;
using TestSupport::WaveFileContents;

// Adds the need for the sox tools to the common fixture; without them every test here is skipped,
// not failed.
class ExportTest : public CliTest
{
protected:
    // The base class runs first because it creates the program that Run uses. A skip raised in
    // SetUp keeps the test body from running.
    void SetUp() override
    {
        CliTest::SetUp();
        if (std::system("command -v sox > /dev/null 2>&1 && command -v soxi > /dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "sox and soxi (from the sox package) are not installed";
        }
    }

    // What soxi says of a file of the test's folder, with the option that asks for one property.
    std::string Soxi(const std::string& option, const std::string& name) const
    {
        // Error messages of soxi are merged into the result, so a file it cannot read shows up in
        // the failed comparison. The quotes keep names with spaces whole.
        return CommandOutput("soxi " + option + " '" + (folder / name).string() + "' 2>&1");
    }
};

TEST_F(ExportTest, EachBitDepthIsWhatAnotherToolReads)
{
    MakeLeadPair();
    const struct
    {
        const char* bits;
        const char* encoding;
        const char* width;
    } cases[] = {{"16", "Signed Integer PCM\n", "16\n"},
                 {"24", "Signed Integer PCM\n", "24\n"},
                 {"32f", "Floating Point PCM\n", "32\n"}};
    // Each pass writes over the same out.wav. Only the encoding and width may change with the
    // option; the length and rate stay those of sample 0.
    for (const auto& c : cases)
    {
        Succeed({"export", "pair", "0", "out.wav", "--bits", c.bits});
        EXPECT_EQ(Soxi("-e", "out.wav"), c.encoding) << c.bits;
        EXPECT_EQ(Soxi("-b", "out.wav"), c.width) << c.bits;
        EXPECT_EQ(Soxi("-s", "out.wav"), "2400\n") << c.bits;
        EXPECT_EQ(Soxi("-r", "out.wav"), "48000\n") << c.bits;
    }
    // "1" and "2" are the format's own numbers, which the option must not take for a width.
    for (const char* bits : {"8", "1", "2"})
    {
        const RunResult refused = Run({"export", "pair", "0", "out.wav", "--bits", bits});
        EXPECT_EQ(refused.exitStatus, 2) << bits;
        EXPECT_NE(refused.errors.find("--bits"), std::string::npos) << refused.errors;
    }
}

// As sound tools do: "-" is standard output, and a device or a pipe takes the file as a regular file does.
TEST_F(ExportTest, StandardOutputAndDevicesTakeTheFile)
{
    MakeLeadPair();
    Succeed({"export", "pair", "1", "file.wav"});
    const RunResult piped = Run({"export", "pair", "1", "-"});
    EXPECT_EQ(piped.exitStatus, 0) << piped.errors;
    // Equal bytes also prove that no status text is mixed into the sound on standard output.
    EXPECT_EQ(piped.output, ReadText(folder / "file.wav"));
    Succeed({"export", "pair", "1", "/dev/null"});

    // Run cannot join two programs, so a shell does it. The stat effect prints its figures on
    // standard error, hence the redirection at the end.
    const std::string command = "cd '" + folder.string() + "' && '" + VELMORA_PROGRAM +
                                "' export pair 1 - --bits 16 | sox -t wav - -n stat 2>&1";
    const std::string statistics = CommandOutput(command);
    const std::string label = "Samples read:";
    const std::size_t at = statistics.find(label);
    ASSERT_NE(at, std::string::npos) << statistics;
    // The conversion skips the blanks after the label and stops at the line's end. Sample 1 has
    // 2205 points, which all came through the pipe.
    EXPECT_EQ(std::stoi(statistics.substr(at + label.size())), 2205) << statistics;
}

TEST_F(ExportTest, StereoPutsEachSideInItsChannel)
{
    MakePair({Corpus("sox-s16-stereo-44100.wav"), Corpus("sox-s16-mono-48000.wav")});
    Succeed({"export", "pair", "0", "left.wav"});
    Succeed({"export", "pair", "1", "right.wav"});
    // Either side names the pair; the left side goes left.
    Succeed({"export", "pair", "1", "stereo.wav", "--stereo"});
    EXPECT_EQ(Soxi("-c", "stereo.wav"), "2\n");
    const WaveFileContents stereo = WaveFileContents::Read(folder / "stereo.wav");
    const WaveFileContents left = WaveFileContents::Read(folder / "left.wav");
    const WaveFileContents right = WaveFileContents::Read(folder / "right.wav");
    ASSERT_EQ(stereo.channelCount, 2u);
    ASSERT_EQ(stereo.frames.size(), left.frames.size());
    for (std::size_t i = 0; i < stereo.frames.size(); ++i)
    {
        ASSERT_EQ(stereo.frames[i].left, left.frames[i].left) << i;
        // A mono file has its values in the left field, so the right channel is compared with the
        // left field of right.wav.
        ASSERT_EQ(stereo.frames[i].right, right.frames[i].left) << i;
    }
    const RunResult mono = Run({"export", "pair", "2", "mono.wav", "--stereo"});
    EXPECT_EQ(mono.exitStatus, 1);
    EXPECT_NE(mono.errors.find("has no other side"), std::string::npos) << mono.errors;
    // A refused export must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(folder / "mono.wav"));
}

TEST_F(ExportTest, AMultisampleGoesOutAsFilesNamedByTheirKeysAndComesBackIn)
{
    MakeLeadPair();
    const std::string listing = Succeed({"export", "pair", "--multisample", "0", "zones"});
    EXPECT_NE(listing.find("zones/Lead C4.wav"), std::string::npos) << listing;
    // The root key is stored in the file as well as in its name: C4 is 60, and C5 an octave higher
    // is 72.
    EXPECT_EQ(WaveFileContents::Read(folder / "zones" / "Lead C4.wav").unityNote, 60u);
    EXPECT_EQ(WaveFileContents::Read(folder / "zones" / "Lead C5.wav").unityNote, 72u);

    Succeed({"new", "back"});
    Succeed({"add-wav", "back", (folder / "zones").string(), "--multisample", "Back"});
    const Json zones = SucceedJson({"list", "back", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]["OriginalKey"], 60);
    EXPECT_EQ(zones[1]["OriginalKey"], 72);

    // The pair has only multisample 0, so the well-formed request for 1 fails with status 1. The
    // next two have one argument too many and one too few, which makes them usage errors with
    // status 2.
    EXPECT_EQ(Run({"export", "pair", "--multisample", "1", "zones"}).exitStatus, 1);
    EXPECT_EQ(Run({"export", "pair", "--multisample", "0", "zones", "extra"}).exitStatus, 2);
    EXPECT_EQ(Run({"export", "pair", "0"}).exitStatus, 2);
}

} // namespace
} // namespace Velmora::Cli::Testing
