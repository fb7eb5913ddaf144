/*
 * Adds WAVE files and folders to an empty pair and checks which files are taken, refused or left
 * out, and what becomes of their keys, loops, rates and silence. Each test fills the wavs folder
 * from the corpus or writes the bytes of a file itself, then runs add-wav or trim. Many first look
 * at a dry run and then compare the samples that the same files really make. Refusals are checked
 * against the pair's bytes, which must stay as they were.
 */
#include <cmath>

#include "CliTest.h"
#include "DataModels/SampleImage.h"

namespace Velmora::Cli::Testing
{
namespace
{

class WaveFolderTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // Starts from an empty pair, so the samples that a test adds are numbered from 0.
        Succeed({"new", "pair"});
        fs::create_directories(folder / "wavs");
    }

    // A corpus file in the folder of WAVE files under the name given.
    void Place(const std::string& corpusName, const std::string& name) const
    {
        fs::copy_file(fs::path(VELMORA_WAV_CORPUS_DIR) / corpusName, folder / "wavs" / name);
    }

    // A copy of a corpus file with a sampler chunk whose unity note is the key.
    void PlaceWithSamplerChunk(const std::string& corpusName, const std::string& name, int key) const
    {
        // The chunk's length of 36 is 12 zero bytes, the 4 bytes of the key and 20 more zero
        // bytes. With its 8-byte header it adds 44 bytes to the end of the file.
        std::string bytes = ReadText(fs::path(VELMORA_WAV_CORPUS_DIR) / corpusName);
        std::string chunk = "smpl" + Word(36) + std::string(12, '\0') +
                            Word(static_cast<std::uint32_t>(key)) + std::string(20, '\0');
        bytes += chunk;
        // The RIFF length at byte 4 counts everything after the first 8 bytes. Without this update
        // the appended chunk would lie outside the length that the file states.
        bytes.replace(4, 4, Word(static_cast<std::uint32_t>(bytes.size() - 8)));
        WriteText(folder / "wavs" / name, bytes);
    }

    // Four bytes with the lowest first, as RIFF stores its numbers: 36 becomes 24 00 00 00 in
    // hexadecimal.
    static std::string Word(std::uint32_t value)
    {
        std::string word(4, '\0');
        for (int byte = 0; byte < 4; ++byte)
        {
            word[byte] = static_cast<char>((value >> (8 * byte)) & 0xFF);
        }
        return word;
    }
};

TEST_F(WaveFolderTest, LeavesOutHiddenFilesAndAppleDoubleCompanionsAndSaysSo)
{
    Place("sox-s16-mono-8000.wav", "Piano C4.wav");
    Place("sox-s16-mono-8000.wav", ".Piano C5.wav");
    // What a Mac writes beside each file: its file information, no RIFF header.
    WriteText(folder / "wavs" / "._Piano C4.wav",
              std::string("\0\x05\x16\x07\0\x02\0\0Mac OS X        ", 24) + std::string(4000, 'x'));
    // The two dot files are left out with a message each, and the command still succeeds because
    // one file remains.
    const RunResult added = Run({"add-wav", "pair", (folder / "wavs").string()});
    ASSERT_EQ(added.exitStatus, 0) << added.errors;
    EXPECT_EQ(added.errors,
              "velmora: left out " + (folder / "wavs" / ".Piano C5.wav").string() +
                  " (a hidden file)\nvelmora: left out " + (folder / "wavs" / "._Piano C4.wav").string() +
                  " (an AppleDouble companion, which holds a Mac's file information, not sound)\n");
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    ASSERT_EQ(samples.size(), 1u);
    // The sample takes the file's name without its extension.
    EXPECT_EQ(samples[0]["Name"], "Piano C4");
}

TEST_F(WaveFolderTest, NamesEveryFileItCannotReadAndTellsThemFromFilesThatDoNotFit)
{
    Place("sox-s16-mono-8000.wav", "a Piano.wav");
    Place("sox-f64-mono-44100.wav", "b Wide.wav");
    WriteText(folder / "wavs" / "c Notes.wav", "not a sound\n");
    const std::string before = PairBytes();
    // The last unreadable file becomes the error itself and counts those listed before it, hence
    // the 1 more above.
    const RunResult refused = Run({"add-wav", "pair", (folder / "wavs").string()});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(
        refused.errors,
        "velmora: b Wide.wav: Catastrophic failure (0x8000FFFF): 64-bit float samples are not supported; 8, "
        "16, 24 and 32-bit PCM and 32-bit float are\n"
        "velmora: c Notes.wav: Unspecified error (0x80004005): not a WAVE file (it does not begin with a "
        "RIFF "
        "WAVE header) (and 1 more above; nothing was added)\n");
    EXPECT_TRUE(PairBytes() == before);

    // A dry run reports the same files inside its table and still fails, although the bytes alone
    // would fit.
    const RunResult plan = Run({"add-wav", "pair", (folder / "wavs").string(), "--dry-run"});
    EXPECT_EQ(plan.exitStatus, 1);
    EXPECT_NE(plan.output.find("fits in the sample memory; 2 files cannot be read"), std::string::npos)
        << plan.output;
    // Parsed from a plain Run, because the dry run ends with status 1 while its JSON is still
    // complete.
    const Json files =
        Json::parse(Run({"add-wav", "pair", (folder / "wavs").string(), "--dry-run", "--json"}).output);
    // FitsInMemory compares only the byte counts; Fits is also false when a file cannot be added.
    EXPECT_TRUE(files["FitsInMemory"]);
    EXPECT_FALSE(files["Fits"]);
    // The entries follow the file names, so 0 is the readable file and 2 the text file.
    EXPECT_TRUE(files["Files"][0]["CanBeRead"]);
    EXPECT_FALSE(files["Files"][2]["CanBeRead"]);
}

TEST_F(WaveFolderTest, ADryRunShowsEachKeyAndWhereItCameFromAndUnkeyedFilesCanBeSkipped)
{
    // One file for each source of a key: its name, nothing at all, and a sampler chunk. The 2 in
    // the second name is not taken for a key.
    Place("sox-s16-mono-8000.wav", "bass 40.wav");
    Place("sox-s16-mono-8000.wav", "Pad take 2.wav");
    PlaceWithSamplerChunk("sox-s16-mono-8000.wav", "Chunk.wav", 64);
    const std::string wavs = (folder / "wavs").string();
    const RunResult plan = Run({"add-wav", "pair", wavs, "--multisample", "Bass", "--dry-run", "--json"});
    const Json files = Json::parse(plan.output)["Files"];
    ASSERT_EQ(files.size(), 3u) << plan.output;
    EXPECT_EQ(files[0]["FileName"], wavs + "/Chunk.wav");
    EXPECT_EQ(files[0]["OriginalKey"], 64);
    EXPECT_EQ(files[0]["KeySource"], "smpl chunk");
    // In name order: capitals first.
    EXPECT_TRUE(files[1]["OriginalKey"].is_null());
    EXPECT_EQ(files[1]["KeySource"], "none");
    EXPECT_EQ(files[2]["OriginalKey"], 40);
    EXPECT_EQ(files[2]["KeySource"], "file name");
    // Key 40 shows as E2 because C4 is 60: C2 is 36, and E lies four semitones above it.
    EXPECT_NE(Run({"add-wav", "pair", wavs, "--multisample", "Bass", "--dry-run"})
                  .output.find("40 (E2)  file name"),
              std::string::npos);

    const std::string before = PairBytes();
    // Without --skip-unkeyed a single file without a key refuses the whole command, and nothing is
    // saved.
    EXPECT_EQ(Run({"add-wav", "pair", wavs, "--multisample", "Bass"}).exitStatus, 1);
    EXPECT_TRUE(PairBytes() == before);
    const RunResult skipped = Run({"add-wav", "pair", wavs, "--multisample", "Bass", "--skip-unkeyed"});
    ASSERT_EQ(skipped.exitStatus, 0) << skipped.errors;
    EXPECT_EQ(skipped.errors, "velmora: left out " + wavs +
                                  "/Pad take 2.wav (no key in its name or its inst or smpl chunk)\n");
    const Json zones = SucceedJson({"list", "pair", "indices", "0"})["Indices"];
    ASSERT_EQ(zones.size(), 2u);
    // The zones stand in key order, 40 before 64, although the file with key 64 comes first by
    // name.
    EXPECT_EQ(zones[0]["OriginalKey"], 40);
    EXPECT_EQ(zones[1]["OriginalKey"], 64);
    // The file that was left out makes no sample either; it is not merely missing from the
    // multisample.
    EXPECT_EQ(SucceedJson({"list", "pair", "samples"})["Samples"].size(), 2u);
}

TEST_F(WaveFolderTest, TheSamplerChunksShapeThePlanAndTheSamples)
{
    // Loop 2000 to 3999 of 4410 points, 25 cents to lower, unity note 69, gain -6 dB, keys 60 to 76.
    Place("pystruct-smpl-inst-mono-44100.wav", "Flute.wav");
    const std::string wavs = (folder / "wavs").string();
    const Json plan =
        SucceedJson({"add-wav", "pair", wavs, "--dry-run", "--multisample", "Flute"})["Files"][0];
    // The sample ends with its loop: points 0 to 3999 are 4000 points, and the other 410 of the
    // 4410 are dropped.
    EXPECT_EQ(plan["PointCount"], 4000);
    EXPECT_EQ(plan["LoopSource"], "smpl");
    EXPECT_EQ(plan["LoopAddress"], 2000);
    EXPECT_EQ(plan["DroppedAfterLoop"], 410);
    EXPECT_EQ(plan["TuneCents"], -25.0);
    EXPECT_EQ(plan["OriginalKey"], 69);
    // The file has both chunks, and the key is reported as coming from the inst chunk.
    EXPECT_EQ(plan["KeySource"], "inst chunk");
    EXPECT_EQ(plan["Instrument"]["GainDecibels"], -6);
    // The key range in this row comes from the inst chunk's own column, which is shown without
    // --multisample too.
    const std::string table = Run({"add-wav", "pair", wavs, "--dry-run"}).output;
    EXPECT_NE(table.find("smpl 2000-3999       -25.0  410 after the loop  gain -6 dB, keys 60 (C4)-76 (E5)"),
              std::string::npos)
        << table;

    Succeed({"add-wav", "pair", wavs, "--multisample", "Flute"});
    // Adds the same file again as a one-shot. Without the loop nothing is cut, so this sample has
    // all 4410 points.
    Succeed({"add-wav", "pair", wavs, "--loop", "none"});
    const Json samples = SucceedJson({"list", "pair", "samples"})["Samples"];
    EXPECT_EQ(samples[0]["LoopAddress"], 2000);
    EXPECT_EQ(samples[0]["EndAddress"], 3999);
    EXPECT_EQ(samples[0]["OneShot"], false);
    // The second sample begins right after the first one's 4000 points, and its last point is 4409
    // further on.
    EXPECT_EQ(samples[1]["EndAddress"], 4000 + 4409);
    EXPECT_EQ(samples[1]["OneShot"], true);
    EXPECT_EQ(SucceedJson({"list", "pair", "indices", "0"})["Indices"][0]["OriginalKey"], 69);
    // An unknown word is a usage error with status 2, unlike the status 1 of files that are
    // refused.
    EXPECT_EQ(Run({"add-wav", "pair", wavs, "--loop", "sometimes"}).exitStatus, 2);
}

TEST_F(WaveFolderTest, RateResamplesThePlanAndTheSampleWithTheLoopInWholePoints)
{
    // Loop 2000 to 3999 of 4410 points at 44.1 kHz: at 22.05 kHz, 1000 to 1999.
    Place("pystruct-smpl-inst-mono-44100.wav", "Flute.wav");
    const std::string wav = (folder / "wavs" / "Flute.wav").string();
    const Json plan = SucceedJson({"add-wav", "pair", wav, "--rate", "22050", "--dry-run"});
    // The 4000 points up to the loop's end are halved with the rate, from 44100 to 22050.
    EXPECT_EQ(plan["Files"][0]["PointCount"], 2000);
    // A stored point takes one byte, so the two counts are equal.
    EXPECT_EQ(plan["Files"][0]["ByteCount"], 2000);
    EXPECT_EQ(plan["Files"][0]["LoopAddress"], 1000);
    // SamplingRate stays the file's own rate; the rate after resampling stands in
    // StoredSamplingRate.
    EXPECT_EQ(plan["Files"][0]["SamplingRate"], 44100);
    EXPECT_EQ(plan["Files"][0]["StoredSamplingRate"], 22050.0);
    const std::string table = Run({"add-wav", "pair", wav, "--rate", "22050", "--dry-run"}).output;
    EXPECT_NE(table.find("Flute.wav    2000  44100 to 22050        1   2000"), std::string::npos) << table;

    Succeed({"add-wav", "pair", wav, "--rate", "22050"});
    // The pitch checked below must follow both the new rate and the file's tuning: 22050 ×
    // 2^(-25/1200) is about 21734 Hz, which is then converted to pitch units and rounded.
    const Json sample = SucceedJson({"list", "pair", "samples"})["Samples"][0];
    EXPECT_EQ(sample["LoopAddress"], 1000);
    EXPECT_EQ(sample["EndAddress"], 1999);
    // 22050 Hz less the file's 25 cents.
    EXPECT_EQ(sample["Pitch"], std::lround(Core::DataModels::SampleImage::ConvertSamplingRateToPitch(
                                   22050.0 * std::pow(2.0, -25.0 / 1200.0))));
    // One below the lowest rate, one above the highest, and a word that is no number.
    for (const char* refused : {"7999", "96001", "fast"})
    {
        EXPECT_EQ(Run({"add-wav", "pair", wav, "--rate", refused}).exitStatus, 2) << refused;
    }
}

TEST_F(WaveFolderTest, TrimMovesTheStartAndEndToTheSoundAndTheSaveFreesTheRest)
{
    // 8 kHz 16-bit mono: 800 silent points, 400 sounding ones, 800 silent ones.
    std::string data(2 * 800, '\0');
    for (int point = 0; point < 400; ++point)
    {
        data += point % 2 == 0 ? std::string("\x80\x3E", 2) : std::string("\x80\xC1", 2);
    }
    // Brings the sound to 2000 points of two bytes, 4000 bytes in all. Points 800 to 1199 are the
    // sounding ones.
    data += std::string(2 * 800, '\0');
    // The lengths are passed to the strings because they contain zero bytes, at which a plain
    // literal would end. The byte rate is 8000 points of 2 bytes, 16000.
    const std::string format =
        Word(16) + std::string("\x01\0\x01\0", 4) + Word(8000) + Word(16000) + std::string("\x02\0\x10\0", 4);
    // The RIFF length is 4 bytes for WAVE, 24 for the format chunk with its header, 8 for the data
    // header and 4000 of data: 4036.
    WriteText(folder / "wavs" / "Hit.wav",
              "RIFF" + Word(static_cast<std::uint32_t>(4 + 24 + 8 + data.size())) + "WAVEfmt " + format +
                  "data" + Word(static_cast<std::uint32_t>(data.size())) + data);
    Succeed({"add-wav", "pair", (folder / "wavs" / "Hit.wav").string()});
    // The start becomes 800 - 40 = 760, since 5 ms are 40 points at 8 kHz, and the end 1199. That
    // frees 760 points before and 800 after, 1560 together.
    const RunResult trimmed = Run({"trim", "pair", "0", "--json"});
    ASSERT_EQ(trimmed.exitStatus, 0) << trimmed.errors;
    // 5 ms at 8 kHz stay before the first sounding point.
    EXPECT_EQ(Json::parse(trimmed.output),
              (Json{{"StartAddress", 760}, {"EndAddress", 1199}, {"FreedPointCount", 1560}}));
    EXPECT_NE(trimmed.errors.find("the compaction drops 1560 points"), std::string::npos) << trimmed.errors;
    const Json sample = SucceedJson({"list", "pair", "samples"})["Samples"][0];
    // The save moves the remaining points to the front, so the end is 1199 - 760 = 439.
    EXPECT_EQ(sample["StartAddress"], 0);
    EXPECT_EQ(sample["EndAddress"], 439);
    // Trimming again finds nothing: the 40 quiet points kept before the sound do not count as
    // silence to remove.
    EXPECT_EQ(Run({"trim", "pair", "0"}).output, "no silence to trim; nothing was written\n");
}

TEST_F(WaveFolderTest, AddWavTellsTheStoredSoundsSignalToNoiseAndRefusesPairsThatCannotDecode)
{
    const std::string file = Corpus("sox-s16-mono-48000.wav");
    const std::string before = PairBytes();
    // The value 1.5 lies within the option's range of -2 to 2 but puts a pole at 1.5, so the
    // stability check has to catch it.
    const RunResult refused = Run({"add-wav", "pair", file, "--coefficients", "1.5,0"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.errors,
              "velmora: --coefficients: coefficients 1.5,0: the decoder's recursion is unstable: a "
              "pole lies at radius 1.5, outside the unit circle (nothing was changed)\n");
    EXPECT_TRUE(PairBytes() == before);

    // Without emphasis the companding alone limits the ratio; a strong emphasis lifts the quiet parts
    // above the companding noise.
    const Json plain = SucceedJson({"add-wav", "pair", file})["Samples"];
    const Json emphasised = SucceedJson({"add-wav", "pair", file, "--coefficients", "0.9,0"})["Samples"];
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(emphasised.size(), 1u);
    // Only a plausible range is asked for, so that the test does not depend on the last digits of
    // the measurement.
    EXPECT_GT(plain[0]["SignalToNoise"].get<double>(), 20.0);
    EXPECT_LT(plain[0]["SignalToNoise"].get<double>(), 60.0);
    EXPECT_TRUE(emphasised[0]["SignalToNoise"].is_number());
    EXPECT_NE(Succeed({"add-wav", "pair", file}).find("SNR dB"), std::string::npos);
}

} // namespace
} // namespace Velmora::Cli::Testing
