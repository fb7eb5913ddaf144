/*
 * Sends the command line requests it must turn down and checks exit status, standard error and the
 * pair's bytes around each run. Status 1 answers a well-formed request that cannot be carried out,
 * status 2 a command line that is wrong in itself. The larger tests walk tables whose rows give
 * arguments and the expected text, and compare the pair before and after, so a refusal that still
 * writes something fails. The rest covers the option that opens up the unknown fields, and where
 * help and version text go.
 */
#include "CliTest.h"

namespace Velmora::Cli::Testing
{
namespace
{

class RefusalTest : public CliTest
{
protected:
    // A pair whose sample 0 a zone plays, and a sample 1 that no zone plays.
    void SetUp() override
    {
        // The base fixture comes first, because the pair below is made through its helpers.
        CliTest::SetUp();
        MakeLeadPair();
        // With this file the pair holds three samples, which is why the messages below give the
        // range as 0 to 2.
        Succeed({"add-wav", "pair", Corpus("sox-s16-mono-22050.wav")});
    }
};

// A table row: the arguments as Run takes them, and the error text expected. An empty text leaves
// the wording open; the loops then check the "velmora: " prefix, and the test for status 1 also
// checks that there is a single line.
struct Refusal
{
    std::vector<std::string> arguments;
    // The whole of standard error.
    std::string errors;
};

// Each error line names the row, property, file or folder it concerns before the library's own text.
TEST_F(RefusalTest, ARefusedEditExitsOneWithTheLibrarysMessageAndChangesNothing)
{
    // No row may change the pair, so each one starts from the same state and rows can be added in
    // any place. Key names count from C4 = 60: 66 is F#4, 10 is A#-1 and 127 is G9. TopKey=10 for
    // zone 1 is thus a valid key by itself and is refused because zone 0 already reaches 66.
    const Refusal refusals[] = {
        {{"set", "pair", "sample", "0", "Pitch=40000"},
         "velmora: sample 0 Pitch: 40000: The parameter is incorrect. (0x80070057)\n"},
        {{"set", "pair", "index", "0", "1", "TopKey=128"},
         "velmora: multisample 0: zone 1 TopKey: 128: The parameter is incorrect. (0x80070057)\n"},
        // The first assignment is taken, the second refused: nothing is saved.
        {{"set", "pair", "sample", "2", "Name=Changed", "LoopTune=1000"},
         "velmora: sample 2 LoopTune: 1000: The parameter is incorrect. (0x80070057)\n"},
        {{"remove", "pair", "sample", "0"},
         "velmora: sample 0 (Lead C4): played by multisample 0 (Lead) zone 0: This sample is assigned to some "
         "multisamples. (0x80004005)\n"},
        // The save's top-key check refuses zones out of order; its message spans two lines.
        {{"set", "pair", "index", "0", "1", "TopKey=10"},
         "velmora: multisample 0 (Lead): zone 1: TopKey 10 (A#-1) does not lie above zone 0's TopKey 66 "
         "(F#4): Multisample: Lead Index top keys are out of order.  All keys must be specified in ascending "
         "order. (0x80004005)\n"},
        {{"add-wav", "pair", Corpus("hand-no-data.wav")}, ""},
        {{"add-wav", "pair", Corpus("sox-s16-mono-8000.wav"), Corpus("sox-s16-mono-11025.wav"),
          "--multisample", "Keyless"},
         ""},
        {{"remove", "pair", "sample", "7"}, "velmora: sample 7 does not exist (0 to 2)\n"},
        // A zone may play no sample (-1), but not one the image lacks.
        {{"set", "pair", "index", "0", "0", "SampleId=3"}, "velmora: sample 3 does not exist (0 to 2)\n"},
        // The last zone reaches the highest key, so a zone after it would have no key to play.
        {{"add-index", "pair", "0", "SampleId=2"},
         "velmora: Zone 1 of Lead already reaches G9; lower its top key or use Insert\n"},
        {{"copy", "pair", "index", "0", "1"},
         "velmora: Zone 1 of Lead already reaches G9; lower its top key or use Insert\n"},
        {{"show", "pair", "index", "0", "5"}, "velmora: multisample 0: zone 5 does not exist (0 to 1)\n"},
        {{"info", "missing"}, "velmora: missing: The system cannot find the file specified. (0x80070002)\n"},
        {{"info", "pair/wav"},
         "velmora: pair/wav/META.IMG: The system cannot find the file specified. (0x80070002)\n"},
        {{"export", "pair", "0", "no-folder/out.wav"},
         "velmora: no-folder/out.wav: The system cannot find the path specified. (0x80070003)\n"},
        {{"set", "pair", "header", "MakerId=ABCDEFGH", "--unknown-fields"},
         "velmora: the header MakerId: ABCDEFGH would be stored as ABCD (nothing was changed; --clamp stores "
         "what the row takes)\n"},
    };
    // The folder has to exist without a META.IMG for the "info pair/wav" row: its message names
    // the file inside, while that for a folder that does not exist names the folder.
    fs::create_directories(folder / "pair" / "wav");
    for (const Refusal& refusal : refusals)
    {
        // Taken anew for each row, so a row that does change the pair fails by itself and does not
        // make the later ones fail too.
        const std::string before = PairBytes();
        const RunResult result = Run(refusal.arguments);
        EXPECT_EQ(result.exitStatus, 1) << Describe(refusal.arguments);
        if (refusal.errors.empty())
        {
            // One line, from the library.
            EXPECT_EQ(result.errors.rfind("velmora: ", 0), 0u) << result.errors;
            // The count of line ends rules out a second message, such as a warning, beside the
            // refusal.
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        }
        else
        {
            EXPECT_EQ(result.errors, refusal.errors) << Describe(refusal.arguments);
        }
        // The bytes are those of META.IMG followed by those of SAMPLE.IMG, so a change to either
        // file shows.
        EXPECT_EQ(PairBytes(), before) << Describe(refusal.arguments);
    }
}

// In the first two rows a usable file stands before the bad one. The unchanged bytes show that a
// bad file anywhere in the list keeps the good ones out as well.
TEST_F(RefusalTest, AddWavNamesWhatItCannotAddBeforeAnythingChanges)
{
    // This pair has 211 bytes of sample memory left, too few for the 400 that the file in its row
    // takes.
    MakeNearlyFullPair("full");
    const struct
    {
        // Each row names its pair because the memory row needs the nearly full one; before and
        // after must be read from that same pair.
        std::string pair;
        std::vector<std::string> files;
        std::string errors;
    } refusals[] = {
        {"pair",
         {Corpus("sox-s16-mono-8000.wav"), Corpus("sox-f64-mono-44100.wav")},
         "velmora: sox-f64-mono-44100.wav: Catastrophic failure (0x8000FFFF): 64-bit float samples are not "
         "supported; 8, 16, 24 and 32-bit PCM and 32-bit float are (nothing was added)\n"},
        {"pair",
         {Corpus("sox-s16-mono-8000.wav"), Corpus("sox-s16-mono-0frame.wav")},
         "velmora: sox-s16-mono-0frame.wav: no sample points\n"},
        {"full",
         {Corpus("sox-s16-mono-8000.wav")},
         "velmora: the files take 400 bytes of sample memory, but only 211 are free\n"},
    };
    for (const auto& refusal : refusals)
    {
        const std::string before = PairBytes(refusal.pair);
        std::vector<std::string> arguments{"add-wav", refusal.pair};
        arguments.insert(arguments.end(), refusal.files.begin(), refusal.files.end());
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 1) << Describe(arguments);
        EXPECT_EQ(result.errors, refusal.errors) << Describe(arguments);
        EXPECT_EQ(PairBytes(refusal.pair), before) << Describe(arguments);
    }
    // The plan lists the file it cannot read beside the others.
    const RunResult plan = Run({"add-wav", "pair", Corpus("sox-s16-mono-8000.wav"),
                                Corpus("sox-f64-mono-44100.wav"), "--dry-run", "--json"});
    // A dry run also ends with status 1 when a file cannot be read, yet its JSON is complete on
    // standard output.
    EXPECT_EQ(plan.exitStatus, 1);
    const Json files = Json::parse(plan.output)["Files"];
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["ByteCount"], 400);
    // The plan holds the reason alone: the file name before it and "(nothing was added)" after it
    // belong to the error line of a real run.
    EXPECT_EQ(files[1]["Problem"],
              "Catastrophic failure (0x8000FFFF): 64-bit float samples are not supported; "
              "8, 16, 24 and 32-bit PCM and 32-bit float are");
    EXPECT_FALSE(files[1]["CanBeRead"]);
    // The unreadable file does not turn this flag false; the 400 bytes of the other one fit.
    EXPECT_TRUE(Json::parse(plan.output)["FitsInMemory"]);
}

TEST_F(RefusalTest, UsageErrorsExitTwo)
{
    // A property value of the wrong kind is a usage error, but a number outside the property's
    // range is not: Pitch=high gives 2 here, Pitch=40000 gives 1 in the test above. For an option,
    // a number out of range gives 2 as well, as with the coefficient 3.
    const Refusal usages[] = {
        {{"frobnicate"}, "velmora: no command \"frobnicate\" (velmora --help lists them)\n"},
        {{"list", "pair", "bogus"}, "velmora: WHAT: bogus not in {samples,multisamples,indices}\n"},
        {{"list", "pair", "indices"}, "velmora: list indices needs the multisample M\n"},
        {{"set", "pair", "sample", "x", "Pitch=1"}, "velmora: sample: \"x\" is not a number from 0 on\n"},
        {{"set", "pair", "sample", "0", "Bogus=1"}, ""},
        {{"set", "pair", "sample", "0", "Pitch"}, "velmora: \"Pitch\" is not PROP=VALUE\n"},
        {{"set", "pair", "sample", "0", "Pitch=high"},
         "velmora: sample 0 Pitch: \"high\" is not a whole number\n"},
        {{"set", "pair", "sample", "0", "Reverse=maybe"},
         "velmora: sample 0 Reverse: \"maybe\" is not true or false\n"},
        {{"set", "pair", "sample", "0", "BufferSize=4"}, "velmora: BufferSize is read-only\n"},
        {{"set", "pair", "sample", "0", "Unknown1=1"}, ""},
        {{"zero-cross", "pair", "0", "Middle", "next"}, ""},
        {{"play", "pair", "0", "--from", "Loop"}, ""},
        {{"import", "pair", "pair"}, "velmora: import needs --multisample N, --sample N or --all\n"},
        // A sample brings its own filter; values outside the window's range are not limited silently.
        {{"filter", "pair", "0", "--c1", "0.5"}, "velmora: DIR N excludes --c1\n"},
        {{"filter", "--c2", "-3"}, ""},
        {{"add-wav", "pair", Corpus("sox-s16-mono-8000.wav"), "--coefficients", "3,0"},
         "velmora: --coefficients: 3 lies outside -2 to 2\n"},
        {{"add-wav", "pair", Corpus("sox-s16-mono-8000.wav"), "--at", "-1"}, ""},
        {{"help", "frobnicate"}, "velmora: no command \"frobnicate\" (velmora --help lists them)\n"},
    };
    for (const Refusal& usage : usages)
    {
        const std::string before = PairBytes();
        const RunResult result = Run(usage.arguments);
        EXPECT_EQ(result.exitStatus, 2) << Describe(usage.arguments) << "\n" << result.errors;
        EXPECT_EQ(result.errors.rfind("velmora: ", 0), 0u) << result.errors;
        if (!usage.errors.empty())
        {
            EXPECT_EQ(result.errors, usage.errors);
        }
        EXPECT_EQ(PairBytes(), before);
    }
}

TEST_F(RefusalTest, UnknownFieldsNeedTheirOption)
{
    Succeed({"set", "pair", "sample", "0", "Unknown1=5", "--unknown-fields"});
    // Showing the field needs no option; setting it without one is among the usage errors above.
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "0"})["Unknown1"], 5);
    // In the shell the option holds for its line only.
    const std::string before = PairBytes();
    const RunResult shell =
        Run({"shell", "pair"}, "set header Unknown1=3 --unknown-fields\nset index 0 0 Bank=3\nsave\n");
    EXPECT_EQ(shell.exitStatus, 1);
    EXPECT_EQ(shell.errors, "velmora: multisample 0: zone 0 Bank: 3: Unspecified error (0x80004005)\n"
                            "velmora: the script stopped at line 2\n");
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(RefusalTest, APairWithOtherIdentifiersOpensWithUnknownFieldsToBeRepaired)
{
    // Four characters fill the field exactly, so nothing is cut off and the edit is saved; eight
    // would be refused, as the ABCDEFGH row shows.
    Succeed({"set", "pair", "header", "MakerId=ABCD", "--unknown-fields"});
    EXPECT_EQ(Run({"info", "pair"}).exitStatus, 1);
    // This set has to open the pair that info has just refused, which works because the option
    // stands on its line.
    Succeed({"set", "pair", "header", "MakerId=KORG", "--unknown-fields"});
    EXPECT_EQ(SucceedJson({"info", "pair"})["MakerId"], "KORG");
}

TEST_F(RefusalTest, HelpAndVersionGoToStandardOutput)
{
    const std::string help = Succeed({"--help"});
    for (const char* command : {"add-wav", "where-used", "zero-cross", "shell", "demo", "C4 = 60"})
    {
        EXPECT_NE(help.find(command), std::string::npos) << command;
    }
    const std::string addWav = Succeed({"help", "add-wav"});
    EXPECT_NE(addWav.find("--multisample"), std::string::npos);
    EXPECT_NE(addWav.find("Usage: velmora add-wav "), std::string::npos) << addWav;
    EXPECT_NE(Succeed({"check", "--help"}).find("C4 = key 60"), std::string::npos);
    EXPECT_EQ(Succeed({"--version"}).rfind("velmora ", 0), 0u);

    // Without a command, the commands are listed: on standard output for help, as a usage error otherwise.
    for (const std::string& listing : {Succeed({"help"}), Run({}).errors})
    {
        // The line break, two spaces and the space after the name pin the match to the start of a
        // row in the list, so a mention of "set" inside a sentence does not count.
        for (const char* command : {"add-wav", "set", "shell", "demo"})
        {
            EXPECT_NE(listing.find("\n  " + std::string(command) + " "), std::string::npos)
                << command << listing;
        }
    }
    const RunResult bare = Run({});
    EXPECT_EQ(bare.exitStatus, 2);
    // The list of commands follows the message, hence the comparison of the beginning alone.
    EXPECT_EQ(bare.errors.rfind("velmora: no command given", 0), 0u) << bare.errors;
}

} // namespace
} // namespace Velmora::Cli::Testing
