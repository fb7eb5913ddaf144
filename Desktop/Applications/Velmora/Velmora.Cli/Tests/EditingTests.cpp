/*
 * Drives the editing commands on small pairs built from corpus files and reads the result back
 * through the program's own JSON listings, the exported files or the raw bytes of the pair. Each
 * test starts with a new folder, but within a test every command works on what the one before it
 * saved, so the indices used later depend on the order of the steps. Commands that must not alter
 * the pair are checked by comparing PairBytes from before and after. The exit status tells the
 * outcomes apart: 1 for a request that was refused, 2 for a contradictory command line, 3 for
 * findings of check.
 */
#include "CliTest.h"

#include "TestSupport/FileState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velmora::Cli::Testing
{
namespace
{

using EditingTest = CliTest;

// Both files last 0.05 seconds, which gives the sizes used below: 48000 × 0.05 = 2400 points, and
// 44100 × 0.05 = 2205 points for each side of the stereo file.
const std::string Mono48000 = "sox-s16-mono-48000.wav";
const std::string Stereo44100 = "sox-s16-stereo-44100.wav";

TEST_F(EditingTest, NewAddListExportRemoveCompactCheck)
{
    MakePair({Corpus(Mono48000), Corpus(Stereo44100)});

    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    // An ASSERT rather than an EXPECT, because the lines below index into the array and would go
    // past its end if samples were missing.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0]["Name"], "sox-s16-mono-48000");
    EXPECT_EQ(samples[0]["Pitch"], 0);
    EXPECT_EQ(samples[0]["EndAddress"], 2399);
    EXPECT_EQ(samples[1]["Name"], "sox-s16-stereo-44100-L");
    EXPECT_EQ(samples[2]["Name"], "sox-s16-stereo-44100-R");
    // The samples lie one after the other: the mono file takes 0 to 2399, the left side 2400 to
    // 4604, so the right side starts at 4605.
    EXPECT_EQ(samples[2]["StartAddress"], 2400 + 2205);
    // A 48 kHz file gets pitch 0, as sample 0 shows, so the lower rate of this one appears as a
    // negative pitch.
    EXPECT_EQ(samples[1]["Pitch"], -188);

    Succeed({"export", "pair", "0", "exported.wav"});
    const std::string exported = ReadText(folder / "exported.wav");
    ASSERT_GE(exported.size(), 58u);
    EXPECT_EQ(exported.substr(0, 4), "RIFF");
    // 2400 frames of 32-bit float mono after the 58-byte header, then the 68-byte smpl chunk.
    EXPECT_EQ(exported.size(), 58u + 4u * 2400u + 68u);
    // At 96 kHz the 2400 points are twice as many; kept as they are, they stay 2400 whatever the rate.
    Succeed({"export", "pair", "0", "doubled.wav", "--rate", "96000"});
    // Twice the rate means 2 × 2400 = 4800 frames of four bytes, so 58 + 19200 + 68 = 19326 bytes
    // in all.
    EXPECT_EQ(ReadText(folder / "doubled.wav").size(), 58u + 4u * 4800u + 68u);
    Succeed({"export", "pair", "0", "kept.wav", "--no-resample"});
    EXPECT_EQ(ReadText(folder / "kept.wav").size(), 58u + 4u * 2400u + 68u);
    // A target rate and a ban on resampling contradict each other, so the command line itself is
    // rejected, with status 2.
    EXPECT_EQ(Run({"export", "pair", "0", "both.wav", "--rate", "96000", "--no-resample"}).exitStatus, 2);

    // Sample 1 is the left side, which lies between the other two, so its removal opens a gap in
    // the middle of the sample data.
    Succeed({"remove", "pair", "sample", "1"});
    const Json info = SucceedJson({"info", "pair"});
    EXPECT_EQ(info["SampleCount"], 2);
    // Removing compacts: the right channel moved down onto the gap.
    EXPECT_EQ(info["ActualSampleDataSize"], 2400 + 2205);
    const Json compacted = SucceedJson({"compact", "pair"});
    // Nothing is left to free, because the removal has already closed the gap.
    EXPECT_EQ(compacted["FreedSampleDataSize"], 0);

    // No multisample plays the samples: check reports each, one line apiece, and exits 3.
    const RunResult check = Run({"check", "pair"});
    EXPECT_EQ(check.exitStatus, 3);
    EXPECT_EQ(check.output, "sample 0: no zone plays it\nsample 1: no zone plays it\n");
}

// The two file names differ in separator and letter case, so the test also covers how freely a
// note name may be written.
TEST_F(EditingTest, AKeyMapFromNoteNamesInFileNames)
{
    const std::string low = CopyCorpus(Mono48000, "Piano_C4.wav");
    const std::string high = CopyCorpus(Mono48000, "piano g4.wav");
    // The higher note is added first on purpose: sample 0 is G4 and sample 1 is C4, so zones in
    // key order cannot be mistaken for zones in the order of the files.
    MakePair({high, low}, {"--multisample", "Piano"});

    const Json multisamples = SucceedJson({"list", "pair", "multisamples"})["Multisamples"];
    ASSERT_EQ(multisamples.size(), 1u);
    EXPECT_EQ(multisamples[0]["Name"], "Piano");
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    // Sorted by key; the lower zone reaches halfway to the next key.
    EXPECT_EQ(zones[0]["OriginalKey"], 60);
    // Halfway between 60 and 67 is 63.5, and the lower zone takes the whole keys up to 63; the
    // upper zone starts at 64.
    EXPECT_EQ(zones[0]["TopKey"], 63);
    EXPECT_EQ(zones[0]["SampleName"], "Piano_C4");
    EXPECT_EQ(zones[1]["OriginalKey"], 67);
    EXPECT_EQ(zones[1]["TopKey"], 127);
    EXPECT_EQ(Run({"check", "pair"}).exitStatus, 0);

    // Sample 1 is the C4 file, which was added second but is played by the first zone.
    const Json uses = SucceedJson({"where-used", "pair", "1"})["Uses"];
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]["Zone"], 0);
}

TEST_F(EditingTest, StereoFilesBuildTwoLayeredMultisamples)
{
    // One stereo file is enough to split the whole key map into a left and a right multisample,
    // even though the other file is mono.
    MakePair({CopyCorpus(Stereo44100, "Pad-C3.wav"), CopyCorpus(Mono48000, "Bell C5.wav")},
             {"--multisample", "Layer"});
    const Json multisamples = SucceedJson({"list", "pair", "multisamples"})["Multisamples"];
    ASSERT_EQ(multisamples.size(), 2u);
    EXPECT_EQ(multisamples[0]["Name"], "Layer-L");
    EXPECT_EQ(multisamples[1]["Name"], "Layer-R");
    // Index 1 is the right-hand multisample; its zones are again in key order, C3 before C5.
    const Json right = SucceedJson({"list", "pair", "indices", "1"})["Indices"];
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]["SampleName"], "Pad-C3-R");
    // The mono file's only sample plays on both sides.
    EXPECT_EQ(right[1]["SampleName"], "Bell C5");
}

TEST_F(EditingTest, SetCopyMoveAndAddRows)
{
    MakePair({Corpus(Mono48000), Corpus("sox-s16-mono-44100.wav")});
    Succeed(
        {"set", "pair", "sample", "0", "Name=Kick", "Pitch=100", "OneShot=true", "FilterCoefficient1=0.5"});
    const Json kick = SucceedJson({"show", "pair", "sample", "0"});
    EXPECT_EQ(kick["Name"], "Kick");
    EXPECT_EQ(kick["Pitch"], 100);
    EXPECT_EQ(kick["OneShot"], true);
    // 0.5 has an exact binary form, so a plain comparison holds without a tolerance.
    EXPECT_EQ(kick["FilterCoefficient1"], 0.5);

    Succeed({"copy", "pair", "sample", "0", "Name=Kick copy"});
    // A copy goes in directly after its source, so the order here is Kick, Kick copy,
    // sox-s16-mono-44100. Moving row 2 to row 0 brings the last one to the front and shifts the
    // other two down by one.
    Succeed({"move", "pair", "sample", "2", "0"});
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0]["Name"], "sox-s16-mono-44100");
    EXPECT_EQ(samples[1]["Name"], "Kick");
    EXPECT_EQ(samples[2]["Name"], "Kick copy");

    EXPECT_EQ(SucceedJson({"add-multisample", "pair", "--name", "Drums"})["Name"], "Drums");
    Succeed({"add-index", "pair", "0", "SampleId=1", "TopKey=C4", "OriginalKey=C4"});
    Succeed({"add-index", "pair", "0", "SampleId=2", "TopKey=127"});
    // The first 0 is the multisample and the second its zone. The copy lands after its source and
    // before the zone that ends at 127, so the top keys read 60, 62, 127 and stay in rising order.
    Succeed({"copy", "pair", "index", "0", "0", "TopKey=D4"});
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[1]["SampleName"], "Kick");
    EXPECT_EQ(zones[1]["TopKey"], 62);
}

// The peak of an exported sample, whose values follow a 58-byte header as 32-bit floats.
float ExportedPeak(const std::string& bytes)
{
    // Starting from zero means that a file without frames gives a peak of 0.
    float peak = 0.0f;
    // The frames lie between the 58-byte header and the 68-byte smpl chunk.
    for (std::size_t offset = 58; offset + sizeof(float) + 68 <= bytes.size(); offset += sizeof(float))
    {
        float value = 0.0f;
        // The bytes are copied out because an offset of 58 need not be aligned for a float, and
        // reading through a cast pointer would be undefined behaviour. The copy keeps the byte
        // order, so it gives the right value on a little-endian machine, as WAVE data is
        // little-endian.
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        // The absolute value lets a negative half-wave count as much as a positive one.
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

TEST_F(EditingTest, NormalisationAndCoefficientsApplyToTheFilesAdded)
{
    // A sine of amplitude 0.5: normalised to full scale unless told otherwise.
    Succeed({"new", "pair"});
    // Run is used instead of Succeed because the test also needs the standard error, which Succeed
    // does not return.
    const RunResult added = Run({"add-wav", "pair", Corpus(Mono48000), "--coefficients", "0.5,-0.25"});
    ASSERT_EQ(added.exitStatus, 0);
    // No progress line when standard error is no terminal.
    EXPECT_EQ(added.errors, "");
    Succeed({"add-wav", "pair", Corpus(Mono48000), "--no-normalize"});
    Succeed({"export", "pair", "0", "normalised.wav"});
    Succeed({"export", "pair", "1", "kept.wav"});
    // The tolerance leaves room for a sine whose points do not fall exactly on its crest, yet 0.5
    // and 1.0 stay far apart.
    EXPECT_NEAR(ExportedPeak(ReadText(folder / "normalised.wav")), 1.0f, 0.05f);
    EXPECT_NEAR(ExportedPeak(ReadText(folder / "kept.wav")), 0.5f, 0.05f);

    const Json filtered = SucceedJson({"show", "pair", "sample", "0"});
    EXPECT_EQ(filtered["FilterCoefficient1"], 0.5);
    EXPECT_EQ(filtered["FilterCoefficient2"], -0.25);
    // The coefficients belong to the one add-wav call that named them; the second call left its
    // sample at zero.
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "1"})["FilterCoefficient1"], 0.0);
    const Json response = SucceedJson({"filter", "pair", "0"});
    EXPECT_EQ(response["Spectra"].size(), 256u);
    EXPECT_EQ(response["Coefficient2"], -0.25);
}

TEST_F(EditingTest, CheckTellsHowToRecoverFromAnInterruptedSave)
{
    MakePair({CopyCorpus(Mono48000, "One C4.wav")}, {"--multisample", "One"});
    // The pair must start without findings, so that the status 3 further down can only come from
    // the leftover file.
    EXPECT_EQ(Run({"check", "pair"}).exitStatus, 0);
    const std::string before = PairBytes();
    // Unfinished new files only: the pair in place is untouched, and recover removes them.
    fs::copy_file(folder / "pair" / "META.IMG", folder / "pair" / "META.IMG.velmora-new");
    const RunResult check = Run({"check", "pair"});
    EXPECT_EQ(check.exitStatus, 3);
    EXPECT_NE(check.output.find("META.IMG.velmora-new: a save stopped before it replaced anything"),
              std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("(velmora recover pair puts a matching pair in place)"), std::string::npos);
    EXPECT_EQ(Run({"recover", "pair"}).output,
              "the pair in place is the one from before the save; removed META.IMG.velmora-new\n");
    EXPECT_EQ(PairBytes(), before);
    EXPECT_EQ(Run({"check", "pair"}).exitStatus, 0);

    // Backups without the record of a save cannot tell which files belong together: recover refuses to
    // choose, and a save is refused while they may be the only good copy of a pair.
    fs::copy_file(folder / "pair" / "META.IMG", folder / "pair" / "META.IMG.velmora-backup");
    // Both halves are backed up, so what is missing is only the record that would tie them to a
    // save.
    fs::copy_file(folder / "pair" / "SAMPLE.IMG", folder / "pair" / "SAMPLE.IMG.velmora-backup");
    EXPECT_NE(Run({"check", "pair"}).output.find("without the record of a save"), std::string::npos);
    const RunResult recover = Run({"recover", "pair"});
    EXPECT_EQ(recover.exitStatus, 1);
    EXPECT_NE(recover.errors.find("nothing was recovered in pair"), std::string::npos) << recover.errors;
    const RunResult save = Run({"set", "pair", "sample", "0", "Name=Blocked"});
    EXPECT_EQ(save.exitStatus, 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the text; the rest of the message is left open.
    EXPECT_EQ(
        save.errors.rfind("velmora: nothing was saved: an interrupted save left META.IMG.velmora-backup, "
                          "SAMPLE.IMG.velmora-backup in pair: backups are there without the record",
                          0),
        0u)
        << save.errors;
    EXPECT_EQ(PairBytes(), before);
    // Reading is not blocked as saving is: the list command only adds a warning on standard error.
    EXPECT_NE(Run({"list", "pair", "samples"}).errors.find("velmora: warning: an interrupted save left"),
              std::string::npos);
}

TEST_F(EditingTest, CheckTellsOfAFileCutShort)
{
    MakePair({CopyCorpus(Mono48000, "One C4.wav")}, {"--multisample", "One"});
    // The full image has 16,777,212 bytes of sample data and 4 more at its end, 16,777,216 in all;
    // cutting it to 1000 also makes the pair differ from the last saved one, so one change gives
    // two findings.
    fs::resize_file(folder / "pair" / "SAMPLE.IMG", 1000);
    const std::string before = PairBytes();
    const RunResult check = Run({"check", "pair"});
    EXPECT_EQ(check.exitStatus, 3);
    // Cut short after velmora saved it, the pair is no longer the one its history knows.
    EXPECT_EQ(
        check.output,
        "image: \"SAMPLE.IMG\" holds 1000 bytes instead of 16777216; the sample data it lacks "
        "reads as silence.\n"
        "image: the pair is not the newest generation Velmora knows: another program changed it after "
        "Velmora's last save (velmora history pair lists the generations, velmora restore pair GEN puts one "
        "back)\n");
    // The check only reports; it neither pads the file nor restores an older generation.
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(EditingTest, ZeroCrossMovesAnAddressOntoACrossing)
{
    MakePair({Corpus(Mono48000)});
    const Json before = SucceedJson({"show", "pair", "sample", "0"});
    const Json moved = SucceedJson({"zero-cross", "pair", "0", "Loop", "previous"});
    const int loop = moved["LoopAddress"];
    // Strictly smaller, so the search must leave the address where it began, whether or not a
    // crossing lies there.
    EXPECT_LT(loop, before["LoopAddress"].get<int>());
    // A 440 Hz sine at 48 kHz crosses zero every 54.5 points.
    EXPECT_GT(loop, before["LoopAddress"].get<int>() - 60);
    // The new address was saved to the pair, not merely printed.
    EXPECT_EQ(SucceedJson({"show", "pair", "sample", "0"})["LoopAddress"], loop);
}

TEST_F(EditingTest, ADryRunPlansAndChangesNothing)
{
    MakePair({Corpus(Mono48000)});
    const std::string before = PairBytes();
    const Json plan = SucceedJson({"add-wav", "pair", Corpus(Mono48000), Corpus(Stereo44100), "--dry-run"});
    ASSERT_EQ(plan["Files"].size(), 2u);
    EXPECT_EQ(plan["Files"][1]["SampleCount"], 2);
    EXPECT_EQ(plan["Files"][1]["ByteCount"], 2 * 2205);
    // 2400 + 4410 = 6810 bytes for the three samples the two files would make.
    EXPECT_EQ(plan["TotalByteCount"], 2400 + 2 * 2205);
    // The free space is that of the pair as it stands, with only its own 2400 bytes taken off and
    // none of the planned ones.
    EXPECT_EQ(plan["FreeSampleDataSize"], 16'777'212 - 2400);
    EXPECT_EQ(plan["Fits"], true);

    // The file can be parsed but holds no frames, so the plan lists it as readable and the command
    // still fails. The reason appears on standard output, as part of the plan.
    const RunResult empty = Run({"add-wav", "pair", Corpus("sox-s16-mono-0frame.wav"), "--dry-run"});
    EXPECT_EQ(empty.exitStatus, 1);
    EXPECT_NE(empty.output.find("1 file can be read but not added"), std::string::npos) << empty.output;
    EXPECT_EQ(PairBytes(), before);
}

TEST_F(EditingTest, AFolderAddsItsWaveFilesInNameOrder)
{
    fs::create_directory(folder / "waves");
    // Written before a.WAV, so that the order of creation differs from the order of names. The
    // capital extension and the text file check that the filter ignores case and passes over other
    // files.
    fs::copy_file(Corpus(Mono48000), folder / "waves" / "b.wav");
    fs::copy_file(Corpus(Mono48000), folder / "waves" / "a.WAV");
    WriteText(folder / "waves" / "notes.txt", "not a WAVE file");
    MakePair({(folder / "waves").string()});
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]["Name"], "a");
    EXPECT_EQ(samples[1]["Name"], "b");
}

TEST_F(EditingTest, OutputSavesElsewhereAndLeavesTheSource)
{
    MakePair({Corpus(Mono48000)});
    const std::string before = PairBytes();
    Succeed({"set", "pair", "sample", "0", "Name=Elsewhere", "--output", "copy"});
    EXPECT_EQ(PairBytes(), before);
    EXPECT_EQ(SucceedJson({"show", "copy", "sample", "0"})["Name"], "Elsewhere");
}

// The commands that change records alone replace "META.IMG" and leave "SAMPLE.IMG" as it was: the same file,
// not written, the same bytes; a command that adds sound writes it.
TEST_F(EditingTest, EditsOfRecordsLeaveSampleImageUntouched)
{
    MakeLeadPair();
    const fs::path sampleImage = folder / "pair" / "SAMPLE.IMG";
    // The edits run in this order on one pair, each on the result of the last: Drums becomes
    // multisample 1, gets a zone, loses it and is then removed. Changing the order would make some
    // indices point at rows that do not exist.
    const std::vector<std::vector<std::string>> recordEdits{
        {"set", "pair", "sample", "0", "Name=Renamed", "Pitch=100"},
        {"set", "pair", "multisample", "0", "Name=Pad"},
        {"set", "pair", "index", "0", "1", "Level=-10"},
        {"set", "pair", "header", "Unknown1=7", "--unknown-fields"},
        {"add-multisample", "pair", "--name", "Drums"},
        {"add-index", "pair", "1", "SampleId=1", "TopKey=C4"},
        {"copy", "pair", "index", "0", "0", "TopKey=G4"},
        {"move", "pair", "sample", "1", "0"},
        {"remove", "pair", "index", "1", "0"},
        {"remove", "pair", "multisample", "1"},
    };
    for (const std::vector<std::string>& edit : recordEdits)
    {
        SCOPED_TRACE(Describe(edit));
        const TestSupport::FileState before = TestSupport::FileState::Of(sampleImage);
        const std::string meta = ReadText(folder / "pair" / "META.IMG");
        Succeed(edit);
        // Shows that the edit really took effect; a command that did nothing would also leave the
        // sample image alone and pass the next check.
        EXPECT_NE(ReadText(folder / "pair" / "META.IMG"), meta);
        EXPECT_EQ(TestSupport::FileState::Of(sampleImage), before);
    }
    const TestSupport::FileState before = TestSupport::FileState::Of(sampleImage);
    Succeed({"add-wav", "pair", Corpus(Mono48000)});
    // Another inode means that the path now names a new file, not the old one written over in
    // place.
    EXPECT_NE(TestSupport::FileState::Of(sampleImage).inode, before.inode);
}

} // namespace
} // namespace Velmora::Cli::Testing
