/*
 * Checks WaveStream against a folder of WAVE files whose expected contents stand in a
 * tab-separated manifest. LoadManifest turns each row into a CorpusFile, and the rows become the
 * parameters of one test, which opens the named file and expects either a refusal or the listed
 * format, frame count and samples. The manifest is loaded before the tests run, so a separate test
 * has to report an empty one.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "WaveTestNames.h"

namespace Orbilex::Multimedia
{
namespace
{

using Core::FileStream;

// WAVE files written by other tools and damaged ones, each described by a row of the corpus manifest.
const std::string CorpusFolder = VELMORA_WAV_CORPUS_DIR;

struct CorpusFile
{
    std::string file;
    std::string formatTag;
    std::string subFormat;
    int channels = 0;
    std::int32_t rate = 0;
    int bits = 0;
    // Stays text and is parsed only for files that should be read, so a rejected row needs no
    // number here.
    std::string frames;
    std::string expect;
    // Sample values at the file's own depth, separated by spaces in the manifest; a "-" ends the
    // list.
    std::vector<std::string> first4;
    std::vector<std::string> first4Channel1;
    std::string lastChannel0;
};

void PrintTo(const CorpusFile& row, std::ostream* out)
{
    *out << row.file;
}

// Empty fields in the middle are kept but a trailing separator adds none: "a,,b" gives three
// fields, "a," gives one, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream input(text);
    for (std::string field; std::getline(input, field, separator);)
    {
        fields.push_back(field);
    }
    return fields;
}

// A "-" counts as 0. Empty text, as from a missing column, makes std::stoi throw.
int Number(const std::string& text)
{
    return text == "-" ? 0 : std::stoi(text);
}

std::vector<CorpusFile> LoadManifest()
{
    std::ifstream input(CorpusFolder + "/MANIFEST.tsv");
    std::string line;
    std::getline(input, line);
    const std::vector<std::string> names = Split(line, '\t');
    std::vector<CorpusFile> rows;
    while (std::getline(input, line))
    {
        const std::vector<std::string> fields = Split(line, '\t');
        std::map<std::string, std::string> column;
        // Columns are found by their header name, so their order in the manifest is free. A short
        // row leaves its last columns empty.
        for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i)
        {
            column[names[i]] = fields[i];
        }
        rows.push_back({column["file"], column["format_tag"], column["subformat"], Number(column["channels"]),
                        static_cast<std::int32_t>(
                            std::stoll(column["sample_rate"] == "-" ? "0" : column["sample_rate"])),
                        Number(column["bits_per_sample"]), column["frames"], column["expect"],
                        Split(column["first4"], ' '), Split(column["first4_ch1"], ' '), column["last_ch0"]});
    }
    return rows;
}

bool IsFloat(const CorpusFile& row)
{
    return row.formatTag == "0x0003" || (row.formatTag == "0xFFFE" && row.subFormat == "float");
}

AudioSampleType ExpectedType(const CorpusFile& row)
{
    if (IsFloat(row))
    {
        return row.channels == 1 ? AudioSampleType::MonauralFloat : AudioSampleType::StereoFloat;
    }
    // Relies on the order of the enumerators: bytes per sample, plus 6 for stereo. 24-bit mono
    // gives 3, 16-bit stereo 2 + 6 = 8.
    return static_cast<AudioSampleType>(row.bits / 8 + (row.channels == 2 ? 6 : 0));
}

// The manifest's value at the file's own depth as a float sample, by a formula apart from the library.
double ToFloat(const CorpusFile& row, const std::string& text)
{
    if (IsFloat(row))
    {
        return std::stod(text);
    }
    const double value = std::stod(text);
    // 8-bit samples are unsigned around 128, so 0 gives -1 and 255 gives 127 / 128. Deeper ones
    // are signed: 16384 at 16 bits gives 16384 / 32768 = 0.5.
    return row.bits == 8 ? (value - 128) / 128 : value / std::ldexp(1.0, row.bits - 1);
}

// One 16-bit step is about 3e-5, so an error of a single step fails at that depth.
constexpr double Tolerance = 1e-6;

class WaveCorpus : public testing::TestWithParam<CorpusFile>
{
};

TEST(WaveCorpusManifest, IsPresent)
{
    EXPECT_FALSE(LoadManifest().empty()) << "no manifest in " << CorpusFolder;
}

TEST_P(WaveCorpus, ReadsWhatTheManifestListsOrRefusesCleanly)
{
    const CorpusFile& row = GetParam();
    // Widens the names character by character, which needs them to be ASCII.
    FileStream stream(Core::tstring(CorpusFolder.begin(), CorpusFolder.end()) + L"/" +
                          Core::tstring(row.file.begin(), row.file.end()),
                      Stream::Mode::Read);
    if (row.expect == "reject")
    {
        // The whole import sequence: some files are refused on attaching, others by their format.
        EXPECT_THROW(
            {
                WaveStream wave(stream);
                wave.GetSamplingRate();
                wave.GetSampleType();
                std::vector<StereoSample<float>> frames(static_cast<std::size_t>(wave.GetSize()));
                wave.Read(frames.size(), frames.data());
            },
            Core::ComException);
        return;
    }
    // ok, ok-truncated (clamped to the whole frames present) and ok-lenient (read exactly as listed).
    WaveStream wave(stream);
    EXPECT_EQ(wave.GetSamplingRate(), row.rate);
    EXPECT_EQ(wave.GetSampleType(), ExpectedType(row));
    const std::int64_t frameCount = std::stoll(row.frames);
    ASSERT_EQ(wave.GetSize(), frameCount);
    std::vector<StereoSample<float>> frames(static_cast<std::size_t>(frameCount));
    ASSERT_EQ(wave.Read(frames.size(), frames.data()), frames.size());
    StereoSample<float> beyond;
    // All frames have been delivered, so one more read must return nothing.
    EXPECT_EQ(wave.Read(1, &beyond), 0u);

    // Attaching again goes back to the first frame, so the same data can be read as mono.
    wave.Attach(stream);
    std::vector<float> mono(frames.size());
    ASSERT_EQ(wave.Read(mono.size(), mono.data()), mono.size());
    // Without frames there is no back() to compare below.
    if (frames.empty())
    {
        return;
    }
    for (std::size_t i = 0; i < row.first4.size() && row.first4[i] != "-"; ++i)
    {
        SCOPED_TRACE(i);
        const double left = ToFloat(row, row.first4[i]);
        const double right = row.channels == 2 ? ToFloat(row, row.first4Channel1.at(i)) : left;
        EXPECT_NEAR(frames[i].left, left, Tolerance);
        EXPECT_NEAR(frames[i].right, right, Tolerance);
        // Mono reading averages the channels. For a mono file left equals right, so the average is
        // the sample itself.
        EXPECT_NEAR(mono[i], (left + right) / 2, Tolerance);
    }
    EXPECT_NEAR(frames.back().left, ToFloat(row, row.lastChannel0), Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Manifest, WaveCorpus, testing::ValuesIn(LoadManifest()),
                         [](const testing::TestParamInfo<CorpusFile>& info)
                         {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "a-b.wav" becomes "a_b_wav". Names must still differ after that.
                             std::string name = info.param.file;
                             for (char& character : name)
                             {
                                 if (!std::isalnum(static_cast<unsigned char>(character)))
                                 {
                                     character = '_';
                                 }
                             }
                             return name;
                         });
// GoogleTest would report a suite without parameters as a failure of its own; WaveCorpusManifest
// already reports that case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WaveCorpus);

} // namespace
} // namespace Orbilex::Multimedia
