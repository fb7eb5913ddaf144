/*
 * Checks how MainDataModel imports WAVE files into sample records and exports them again, covering
 * names, pitches, addresses, stored bytes, normalisation, fades and refusals. The input is a
 * corpus file or a small file assembled in memory. The fixture gives a test its own model and
 * temporary folder; the test inserts a file at a sample id and reads the result back through the
 * records or an exported file. Expected values come from a companding formula written out here for
 * unfiltered samples, and from SampleImage's codec for filtered ones. Normalisation, fades and
 * export rate are model state, so they are set before the call they should affect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/SignalToNoise.h"
#include "ImageTestNames.h"
#include "MainDataModelTestSupport.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::E_UNEXPECTED;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

// Gives the file where it lies in the corpus. The model names samples after the file, so a test
// that needs another sample name goes through CopyAs instead.
std::filesystem::path CorpusFile(const std::string& name)
{
    return std::filesystem::path(VELMORA_WAV_CORPUS_DIR) / name;
}

// The model and FileStream take their paths as tstring, so filesystem paths pass through here,
// with the narrow form read as UTF-8.
stdext::tstring Wide(const std::filesystem::path& path)
{
    return stdext::from_utf8(path.string());
}

// The companding of Part-independent arithmetic: the byte the encoder stores for a value that the
// filter passes unchanged (both coefficients 0), and the value the decoder reads back from it.
int ExpectedByte(double value)
{
    // Values beyond full scale count as full scale: 1.5 gives the byte 127, just as 1.0 does.
    const double clamped = std::clamp(value, -1.0, 1.0);
    // The logarithm works on the magnitude and copysign puts the sign back, so x and -x give
    // opposite bytes. Dividing by log1p(300) maps 1.0 to 1.0; an input of 0.5 gives 5.017 / 5.707,
    // about 0.879.
    const double companded =
        std::copysign(std::log1p(300.0 * std::abs(clamped)) / std::log1p(300.0), clamped);
    // For 0.5 this rounds 111.65 to 112. With the clamp above, the result stays within -127 to
    // 127, so -128 is not produced here.
    return static_cast<int>(std::lround(companded * 127.0));
}

double DecodedByte(int byte)
{
    // The encoder multiplies by 127 but this divides by 128, so a value comes back slightly
    // smaller: the byte 112, made from 0.5, gives (301^0.875 - 1) / 300, about 0.488, and 127
    // gives about 0.956. Among signed bytes only -128 reaches the magnitude 1.
    const double magnitude = (std::pow(301.0, std::abs(byte) / 128.0) - 1.0) / 300.0;
    return std::copysign(magnitude, static_cast<double>(byte));
}

// A WAVE file of the given format fields around the data bytes.
std::vector<std::uint8_t> WaveBytes(std::uint16_t formatTag, std::uint16_t channels,
                                    std::uint32_t samplingRate, std::uint16_t bitsPerSample,
                                    const std::vector<std::uint8_t>& data)
{
    // Bytes of one frame across all channels: 2 channels of 16 bits give 4.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    ImageBytes bytes;
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make the 36 added to the data.
    bytes.Text("RIFF").U32(static_cast<std::uint32_t>(36 + data.size())).Text("WAVE");
    bytes.Text("fmt ").U32(16).U16(formatTag).U16(channels).U32(samplingRate);
    // The byte rate is computed modulo 2^32: a rate of 0x80000000 with 2 bytes per frame writes 0
    // here, while the rate field itself keeps its value.
    bytes.U32(samplingRate * blockAlign).U16(blockAlign).U16(bitsPerSample);
    bytes.Text("data").U32(static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> file = bytes.Get();
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The samples are interleaved, so with two channels the even positions are the left side and the
// odd ones the right. Tag 3 marks IEEE float data, written here at 48,000 Hz.
std::vector<std::uint8_t> FloatWaveBytes(std::uint16_t channels, const std::vector<float>& samples)
{
    ImageBytes data;
    for (const float sample : samples)
    {
        // The bit pattern goes out unchanged, so NaN and the infinities reach the file as they
        // are.
        data.U32(std::bit_cast<std::uint32_t>(sample));
    }
    return WaveBytes(3, channels, 48000, 32, data.Get());
}

// Reads the whole file as floats, whatever its stored sample format; integer corpus files pass
// through here too. The buffer has one value per unit of GetSize, which fits files with a single
// channel.
std::vector<float> ReadMonauralFloats(const std::filesystem::path& path)
{
    FileStream file(Wide(path), Stream::Mode::Read);
    WaveStream wave(file);
    std::vector<float> values(static_cast<std::size_t>(wave.GetSize()));
    // An ASSERT cannot be used in a function that returns a value, so a short read is reported
    // here and the caller still gets the full-length vector.
    EXPECT_EQ(wave.Read<float>(values.size(), values.data()), values.size());
    return values;
}

// Base of the plain and the parameterised tests alike. googletest builds a new object for each
// test, so samples, settings and files do not carry over from one to the next.
class MainDataModelWaveTest : public testing::Test
{
protected:
    MainDataModelWaveTest() : model(Testing::MakeMainDataModel()) {}

    // The corpus file copied into the test folder under another name.
    stdext::tstring CopyAs(const std::string& corpusName, const std::string& name) const
    {
        // copy_file throws when the target exists, so a name can be used only once per folder
        // within a test.
        std::filesystem::copy_file(CorpusFile(corpusName), folder.Path(name));
        return folder.WidePath(name);
    }

    // RefusedFilesLeaveTheImageUnchanged writes one name several times, so the new bytes have to
    // replace the earlier file completely.
    stdext::tstring Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        TestSupport::WriteBytes(folder.Path(name), bytes);
        return folder.WidePath(name);
    }

    // The stored values of a sample, one per point.
    std::vector<double> StoredValues(std::size_t sampleId) const
    {
        const SampleImage::Sample& sample = *model->GetSamples()[sampleId];
        std::vector<double> values;
        // The end address belongs to the sample, hence the <=: a start of 1000 and an end of 5799
        // give 4800 values.
        for (std::uint32_t address = sample.GetStartAddress(); address <= sample.GetEndAddress(); ++address)
        {
            // This is the single byte expanded, without the decoder's filter: the test with
            // coefficients 8192 and 4096 compares it directly with DecodedByte.
            values.push_back(model->GetEncodedSampleData(static_cast<int>(address)));
        }
        return values;
    }

    // Each stored value is the byte that the value scaled by the gain encodes to.
    void ExpectStored(std::size_t sampleId, const std::vector<float>& values, double gain) const
    {
        const std::vector<double> stored = StoredValues(sampleId);
        // A failed ASSERT leaves only this helper, not the test that called it, but it keeps the
        // loop from reading past the shorter vector.
        ASSERT_EQ(stored.size(), values.size());
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            // Holds for samples inserted with both coefficients 0, where a byte depends on its own
            // value alone. With a filter it also depends on the points before it, and the
            // expectation has to come from EncodeSampleData.
            EXPECT_FLOAT_EQ(static_cast<float>(stored[k]),
                            static_cast<float>(DecodedByte(ExpectedByte(values[k] * gain))))
                << "point " << k;
        }
    }

    // Members are destroyed in reverse order, so the model goes before the folder it read from and
    // wrote to.
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<MainDataModel> model;
};

// Checks the addresses a newly inserted sample of n points gets from its start. The loop address
// lies at nine tenths of the length and the eight offsets at one to eight tenths: for start 1000
// and n 4800 the loop is 5320 and the offsets run from 1480 to 4840 in steps of 480.
void ExpectAddresses(const SampleImage::Sample& sample, std::uint32_t start, std::uint32_t n)
{
    EXPECT_EQ(sample.GetStartAddress(), start);
    EXPECT_EQ(sample.GetEndAddress(), start + n - 1);
    EXPECT_EQ(sample.GetLoopAddress(), start + 9 * n / 10);
    const std::uint32_t offsets[] = {sample.GetOffset1Address(), sample.GetOffset2Address(),
                                     sample.GetOffset3Address(), sample.GetOffset4Address(),
                                     sample.GetOffset5Address(), sample.GetOffset6Address(),
                                     sample.GetOffset7Address(), sample.GetOffset8Address()};
    for (std::uint32_t k = 1; k <= 8; ++k)
    {
        // Multiplying before dividing keeps the integer division from cutting n / 10 off first,
        // which would add up over k when n is not a multiple of 10.
        EXPECT_EQ(offsets[k - 1], start + k * n / 10) << "offset " << k;
    }
    EXPECT_EQ(sample.GetBufferSize(), 2 * n);
    EXPECT_EQ(sample.GetUnknown4(), 0u);
    EXPECT_EQ(sample.GetUnknown5(), 0u);
}

TEST_F(MainDataModelWaveTest, MonauralFileBecomesOneSample)
{
    // 1,000 frames of 16-bit mono at 44,100 Hz.
    model->InsertSample(CopyAs("sf-s16-mono-cue-44100.wav", "Kick.wav"), 300, -200, 0);
    ASSERT_EQ(model->GetSamples().size(), 1u);
    const SampleImage::Sample& kick = *model->GetSamples()[0];
    // Names fill 24 characters, padded with spaces: 4 letters and 20 spaces here.
    EXPECT_EQ(kick.GetName(), L"Kick" + std::wstring(20, L' '));
    // Pitch counts 1536 steps per octave from 48,000 Hz: 1536 * log2(44100 / 48000) is about
    // -187.8 and rounds to -188. The 96,000 Hz file below is one octave up and gets exactly 1536.
    EXPECT_EQ(kick.GetPitch(), -188);
    EXPECT_EQ(kick.GetFilterCoefficient1(), 300);
    EXPECT_EQ(kick.GetFilterCoefficient2(), -200);
    EXPECT_EQ(kick.GetLoopTune(), 0);
    EXPECT_FALSE(kick.GetReverse());
    EXPECT_FALSE(kick.GetOneShot());
    EXPECT_FALSE(kick.GetBoost12dB());
    ExpectAddresses(kick, 0, 1000);
    EXPECT_EQ(kick.GetBufferAddress(), 0u);
    EXPECT_EQ(model->GetActualSampleDataSize(), 1000u);

    // A second file inserted in front gets its data after the first one's.
    model->InsertSample(Wide(CorpusFile("sox-s16-mono-96000.wav")), 0, 0, 0);
    ASSERT_EQ(model->GetSamples().size(), 2u);
    // Inserting at id 0 moves the first sample to id 1. Ids follow the insert position while data
    // addresses follow the order of insertion, so the sample in front starts at 1000.
    const SampleImage::Sample& second = *model->GetSamples()[0];
    EXPECT_EQ(second.GetName(), L"sox-s16-mono-96000" + std::wstring(6, L' '));
    EXPECT_EQ(second.GetPitch(), 1536);
    ExpectAddresses(second, 1000, 4800);
    // Buffers are laid out one after another as well, each twice as long as its sample, so the
    // 1,000 points of the first put this one at 2000.
    EXPECT_EQ(second.GetBufferAddress(), 2000u);
}

TEST_F(MainDataModelWaveTest, StereoFileBecomesALeftAndARightSample)
{
    model->InsertSample(Wide(CorpusFile("sox-s16-mono-8000.wav")), 0, 0, 0);
    // 1,000 frames of 16-bit stereo at 44,100 Hz, inserted after the first sample.
    model->InsertSample(CopyAs("sf-s16-stereo-info-44100.wav", "Pad.wav"), 1000, 2000, 1);
    ASSERT_EQ(model->GetSamples().size(), 3u);
    // The left side takes the requested id and the right side the next one.
    const SampleImage::Sample& left = *model->GetSamples()[1];
    const SampleImage::Sample& right = *model->GetSamples()[2];
    EXPECT_EQ(left.GetName(), L"Pad-L" + std::wstring(19, L' '));
    EXPECT_EQ(right.GetName(), L"Pad-R" + std::wstring(19, L' '));
    for (const SampleImage::Sample* sample : {&left, &right})
    {
        EXPECT_EQ(sample->GetPitch(), -188);
        EXPECT_EQ(sample->GetFilterCoefficient1(), 1000);
        EXPECT_EQ(sample->GetFilterCoefficient2(), 2000);
    }
    // The 8,000 Hz file holds 400 points, so the left side covers 400 to 1399 and the right side
    // 1400 to 2399, which makes 2,400 points in use.
    ExpectAddresses(left, 400, 1000);
    ExpectAddresses(right, 1400, 1000);
    EXPECT_EQ(model->GetActualSampleDataSize(), 2400u);
}

// One file name and the sample names expected from it. A stereo name is cut to 22 characters
// before -L or -R is added, so the suffix survives a long file name; a monaural one may use all
// 24.
struct NameCase
{
    std::string fileName;
    std::wstring monauralName;
    std::wstring stereoLeftName;
};

TEST_F(MainDataModelWaveTest, NamesComeFromTheFileNameWithoutItsLastExtension)
{
    const NameCase cases[] = {
        {"a.b.wav", L"a.b" + std::wstring(21, L' '), L"a.b-L" + std::wstring(19, L' ')},
        {"abcdefghijklmnopqrstuvwxyz1234.wav", L"abcdefghijklmnopqrstuvwx", L"abcdefghijklmnopqrstuv-L"},
        {"noextension", L"noextension" + std::wstring(13, L' '), L"noextension-L" + std::wstring(11, L' ')},
    };
    // The mono and stereo copies share their file name, so each needs its own folder, and
    // copy_file does not create one.
    std::filesystem::create_directory(folder.Path("mono"));
    std::filesystem::create_directory(folder.Path("stereo"));
    for (const NameCase& c : cases)
    {
        // Emptying the model lets the ids in each round start at 0 again: the monaural sample is
        // 0, the stereo pair 1 and 2.
        model->Clear();
        model->InsertSample(CopyAs("sox-s16-mono-8000.wav", "mono/" + c.fileName), 0, 0, 0);
        model->InsertSample(CopyAs("sox-s16-stereo-8000.wav", "stereo/" + c.fileName), 0, 0, 1);
        ASSERT_EQ(model->GetSamples().size(), 3u);
        EXPECT_EQ(model->GetSamples()[0]->GetName(), c.monauralName);
        EXPECT_EQ(model->GetSamples()[1]->GetName(), c.stereoLeftName);
        // Takes the expected name up to its suffix, which drops the padding too, and puts -R
        // there: a.b-L becomes a.b-R. The comparison below therefore covers only that many
        // characters.
        const std::wstring right = c.stereoLeftName.substr(0, c.stereoLeftName.find(L"-L")) + L"-R";
        EXPECT_EQ(model->GetSamples()[2]->GetName().substr(0, right.size()), right);
    }
}

TEST_F(MainDataModelWaveTest, NormalisationScalesEachChannelByItsOwnPeak)
{
    // Left peak 0.5, right peak 0.25.
    const stdext::tstring stereo =
        Write("stereo.wav", FloatWaveBytes(2, {0.5f, 0.25f, -0.25f, 0.125f, 0.1f, -0.25f, 0.0f, 0.0f}));
    const std::vector<float> left{0.5f, -0.25f, 0.1f, 0.0f};
    const std::vector<float> right{0.25f, 0.125f, -0.25f, 0.0f};
    // A peak of 0 cannot be divided by. The sample has to stay zero rather than turn into NaN.
    const stdext::tstring silent = Write("silent.wav", FloatWaveBytes(1, {0.0f, 0.0f, 0.0f}));

    model->InsertSample(stereo, 0, 0, 0);
    model->InsertSample(silent, 0, 0, 2);
    // The gain is 1 / peak: 1 / 0.5 for the left side and 1 / 0.25 for the right.
    ExpectStored(0, left, 2.0);
    ExpectStored(1, right, 4.0);
    ExpectStored(2, {0.0f, 0.0f, 0.0f}, 1.0);

    // Turning normalisation off affects later inserts; the samples already stored keep their
    // scaled bytes.
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(false));
    model->InsertSample(stereo, 0, 0, 3);
    ExpectStored(3, left, 1.0);
    ExpectStored(4, right, 1.0);
}

TEST_F(MainDataModelWaveTest, LinkedNormalisationKeepsTheBalanceOfTheSides)
{
    // A second of a 440 Hz sine, the right side 2 dB below the left.
    constexpr double Pi = 3.14159265358979323846;
    // 2 dB down in amplitude is a factor of about 0.794.
    const double rightGain = std::pow(10.0, -2.0 / 20.0);
    std::vector<float> frames;
    for (int k = 0; k < 48000; ++k)
    {
        const double value = 0.3 * std::sin(2.0 * Pi * 440.0 * k / 48000.0);
        frames.push_back(static_cast<float>(value));
        frames.push_back(static_cast<float>(value * rightGain));
    }
    const stdext::tstring pad = Write("pad.wav", FloatWaveBytes(2, frames));
    const auto levelOf = [this](std::size_t sampleId)
    {
        const SampleImage::Sample& sample = *model->GetSamples()[sampleId];
        // The decode has to come first: GetDecodedSampleData takes an address but no sample id,
        // and reads the values that this call left behind.
        model->DecodeSampleData(static_cast<int>(sampleId), sample.GetStartAddress(), sample.GetEndAddress());
        double energy = 0.0;
        for (std::uint32_t address = sample.GetStartAddress(); address <= sample.GetEndAddress(); ++address)
        {
            energy += std::pow(model->GetDecodedSampleData(static_cast<int>(address)), 2.0);
        }
        // A sum, not a mean. The two sides have equally many points, so the difference of two
        // levels is still the difference in dB.
        return 10.0 * std::log10(energy);
    };

    EXPECT_EQ(model->GetNormalizationMode(), NormalizationMode::Separate);
    ASSERT_TRUE(model->SetNormalizationMode(NormalizationMode::Linked));
    model->InsertSample(pad, 1000, 0, 0);
    // One common gain, set by the louder left side, raises both sides equally and leaves the 2 dB
    // between them. The tolerance leaves room for the error of companding.
    EXPECT_NEAR(levelOf(0) - levelOf(1), 2.0, 0.1);
    // The list belongs to the latest insert and has one ratio per channel.
    ASSERT_EQ(model->GetInsertedSignalToNoiseRatios().size(), 2u);
    for (const double ratio : model->GetInsertedSignalToNoiseRatios())
    {
        EXPECT_GT(ratio, 20.0);
    }

    // Separate scaling brings both sides to full scale; off and on again keeps the mode.
    ASSERT_TRUE(model->SetNormalizationMode(NormalizationMode::Separate));
    model->InsertSample(pad, 1000, 0, 2);
    EXPECT_NEAR(levelOf(2) - levelOf(3), 0.0, 0.1);
    ASSERT_TRUE(model->SetNormalizationMode(NormalizationMode::Linked));
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(false));
    EXPECT_EQ(model->GetNormalizationMode(), NormalizationMode::Off);
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(true));
    EXPECT_EQ(model->GetNormalizationMode(), NormalizationMode::Linked);
}

TEST_F(MainDataModelWaveTest, NormalisationOfARealFileReachesFullScale)
{
    const std::filesystem::path file = CorpusFile("sox-s16-mono-44100.wav");
    // The expected gain comes from the file's own peak, so the test does not depend on how loud
    // the corpus file is. The file must not be silent, as the peak is a divisor below.
    const std::vector<float> values = ReadMonauralFloats(file);
    float peak = 0.0f;
    for (const float value : values)
    {
        peak = std::max(peak, std::abs(value));
    }
    model->InsertSample(Wide(file), 0, 0, 0);
    ExpectStored(0, values, 1.0 / peak);
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(false));
    model->InsertSample(Wide(file), 0, 0, 1);
    ExpectStored(1, values, 1.0);
}

TEST_F(MainDataModelWaveTest, NonFiniteValuesImportAsSilenceAndSetNoPeak)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const stdext::tstring file =
        Write("bad.wav", FloatWaveBytes(1, {nan, infinity, 0.25f, -infinity, -0.125f}));
    // The largest finite magnitude is 0.25, which gives the gain 4. An infinite peak would give
    // the gain 0 and silence the finite points as well.
    const std::vector<float> finite{0.0f, 0.0f, 0.25f, 0.0f, -0.125f};

    model->InsertSample(file, 0, 0, 0);
    ExpectStored(0, finite, 4.0);
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(false));
    // With emphasis, too, the filter history holds no infinity: the bytes are those of the finite values.
    model->InsertSample(file, 8192, 4096, 1);
    // Signed bytes, so that DecodedByte below receives the sign; the same bits held unsigned would
    // turn -1 into 255.
    std::vector<std::int8_t> bytes(finite.size());
    const SampleImage codec;
    // The filter makes a byte depend on the points before it, so the expectation is encoded from
    // the cleaned values with the same coefficients. Normalisation is off, so they need no
    // scaling.
    codec.EncodeSampleData(8192, 4096, finite.begin(), finite.end(), bytes.begin());
    const std::vector<double> stored = StoredValues(1);
    ASSERT_EQ(stored.size(), bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k)
    {
        EXPECT_FLOAT_EQ(static_cast<float>(stored[k]), static_cast<float>(DecodedByte(bytes[k])))
            << "point " << k;
    }
}

TEST_F(MainDataModelWaveTest, GetSamplingRateReadsTheFormatOnly)
{
    EXPECT_EQ(model->GetSamplingRate(Wide(CorpusFile("sox-s16-mono-96000.wav"))), 96000);
    EXPECT_EQ(model->GetSamplingRate(Wide(CorpusFile("sox-u8-mono-11025.wav"))), 11025);
    EXPECT_EQ(model->GetSamplingRate(Wide(CorpusFile("sox-s16-mono-pipe.wav"))), 44100);
    // Windows error 2 is "file not found"; the failure has to arrive as that HRESULT.
    Testing::ExpectFailure([&] { model->GetSamplingRate(folder.WidePath("missing.wav")); },
                           Orbilex::Core::HRESULT_FROM_WIN32(2));
}

// What identifies the image's state: every record's bytes and the used data size.
struct ImageState
{
    std::vector<std::vector<std::uint8_t>> records;
    std::uint32_t actualSampleDataSize;

    // Compares the raw record bytes and the used size. The data area itself is not part of the
    // state, so bytes written there without a change of size or record go unnoticed.
    bool operator==(const ImageState&) const = default;
};

// Copies the bytes out of the model, so a snapshot stays as it was while the model changes.
// Records are taken in id order, so a changed order counts as a difference too.
ImageState StateOf(const MainDataModel& model)
{
    ImageState state{{}, model.GetActualSampleDataSize()};
    for (const auto& sample : model.GetSamples())
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.get());
        state.records.emplace_back(bytes, bytes + sizeof(SampleImage::Sample));
    }
    return state;
}

// A case uses either the bytes in file or, when corpusName is not empty, that corpus file. A
// resultCode of 0 accepts a ComException with whatever code.
struct Refusal
{
    std::string description;
    std::vector<std::uint8_t> file;
    std::string corpusName;
    Orbilex::Core::HRESULT resultCode;
};

TEST_F(MainDataModelWaveTest, RefusedFilesLeaveTheImageUnchanged)
{
    // 48 bytes divide into whole frames for each case built from them: 8 frames of 3 channels, 4
    // of 6 channels and 24 of one.
    const std::vector<std::uint8_t> frames(48, 0x11);
    const Refusal refusals[] = {
        {"3 channels", WaveBytes(1, 3, 44100, 16, frames), {}, E_UNEXPECTED},
        {"6 channels", WaveBytes(1, 6, 44100, 16, frames), {}, E_UNEXPECTED},
        {"4 channels", {}, "sox-s16-4ch-48000.wav", E_UNEXPECTED},
        {"64-bit float", {}, "sox-f64-mono-44100.wav", E_UNEXPECTED},
        {"A-law", {}, "sf-alaw-mono-8000.wav", E_UNEXPECTED},
        {"rate 0", {}, "hand-rate-0.wav", 0},
        {"rate 2^31", WaveBytes(1, 1, 0x80000000u, 16, frames), {}, 0},
        {"no data chunk", {}, "hand-no-data.wav", 0},
        {"empty file", {}, "hand-empty.wav", 0},
        {"AVI form", {}, "hand-form-avi.wav", 0},
        // No frames: the end address n − 1 wraps, and the image refuses the length.
        {"no frames", {}, "sox-s16-mono-0frame.wav", E_FAIL},
    };
    // With one sample already present, a refused insert that moved or altered a record would show
    // up, not just one that added something.
    model->InsertSample(Wide(CorpusFile("sox-s16-mono-8000.wav")), 0, 0, 0);
    const ImageState before = StateOf(*model);
    for (const Refusal& refusal : refusals)
    {
        const stdext::tstring path = refusal.corpusName.empty() ? Write("refused.wav", refusal.file)
                                                                : Wide(CorpusFile(refusal.corpusName));
        try
        {
            model->InsertSample(path, 0, 0, 0);
            // Reached only when the insert did not throw. An exception of another type is not
            // caught below and fails the test.
            ADD_FAILURE() << refusal.description << " was accepted";
        }
        catch (const Orbilex::Core::ComException& exception)
        {
            if (refusal.resultCode != 0)
            {
                EXPECT_EQ(exception.GetResultCode(), refusal.resultCode) << refusal.description;
            }
        }
        // Compared after each file, so the message names the first refusal that left a trace.
        EXPECT_EQ(StateOf(*model), before) << refusal.description;
    }
    // With one sample the valid insert positions are 0 and 1, where 1 appends; 2 is the first
    // beyond them.
    Testing::ExpectOutOfRange([&]
                              { model->InsertSample(Wide(CorpusFile("sox-s16-mono-8000.wav")), 0, 0, 2); },
                              L"2", L"0", L"1", L"SampleImage.h", 409);
    EXPECT_EQ(StateOf(*model), before);
}

TEST_F(MainDataModelWaveTest, DataThatDoesNotFitIsRefusedButAStereoLeftHalfStays)
{
    // Leave room for exactly 1,000 points.
    SampleImage filler;
    Testing::AppendSample(filler, std::vector<std::uint8_t>(SampleImage::DataAreaSize - 1000, 0x10));
    Testing::ImportAllSamples(*model, filler);
    const ImageState full = StateOf(*model);

    // 2,205 frames do not fit.
    Testing::ExpectFailure([&] { model->InsertSample(Wide(CorpusFile("sox-s16-mono-44100.wav")), 0, 0, 0); },
                           E_FAIL);
    EXPECT_EQ(StateOf(*model), full);

    // 1,000 stereo frames: the left half fits exactly, the right one no longer.
    Testing::ExpectFailure(
        [&] { model->InsertSample(CopyAs("sf-s16-stereo-info-44100.wav", "Pad.wav"), 0, 0, 1); }, E_FAIL,
        L"SampleImage.h", 407);
    // The two sides are added one after the other and the left one is not taken back when the
    // right one fails. The image then holds the filler and Pad-L and is exactly full, although the
    // call threw.
    ASSERT_EQ(model->GetSamples().size(), 2u);
    EXPECT_EQ(model->GetSamples()[1]->GetName(), L"Pad-L" + std::wstring(19, L' '));
    EXPECT_EQ(model->GetActualSampleDataSize(), SampleImage::DataAreaSize);
}

// Long files are read, encoded and measured in pieces; the stored bytes and the signal-to-noise ratio must
// be those of the whole file's points scaled and encoded in one go.
struct PieceCase
{
    // Becomes part of the test's name, so it has to be unique and consist of letters, digits or
    // underscores.
    const char* name;
    std::uint16_t channels;
    std::int16_t filterCoefficient1;
    std::int16_t filterCoefficient2;
    NormalizationMode normalization;
    // Fades longer than a piece, so that a fade continues across pieces.
    double fadeMilliseconds;
};

class MainDataModelPieces : public MainDataModelWaveTest, public testing::WithParamInterface<PieceCase>
{
};

TEST_P(MainDataModelPieces, StoreTheBytesOfTheWholeFileEncodedInOneGo)
{
    const PieceCase& c = GetParam();
    // Three pieces and a part of one; a decaying tone under noise, with clipped values beyond full scale
    // that the filter's state must carry across a piece boundary.
    constexpr std::size_t FrameCount = 3 * 16384 + 1001;
    constexpr double Pi = 3.14159265358979323846;
    std::vector<std::vector<float>> channels(c.channels);
    std::uint32_t noise = 12345;
    for (std::size_t k = 0; k < FrameCount; ++k)
    {
        for (std::size_t channel = 0; channel < c.channels; ++channel)
        {
            // A fixed start value and arithmetic modulo 2^32 give the same noise in each run. Both
            // channels draw from the one sequence, so their noise differs.
            noise = noise * 1664525u + 1013904223u;
            const double tone = std::sin(2.0 * Pi * (220.0 + 110.0 * static_cast<double>(channel)) *
                                         static_cast<double>(k) / 48000.0);
            // The second channel starts at an amplitude of 1.4, above full scale by itself. The
            // noise term takes the upper 24 bits and maps them to -1 up to just below 1 before the
            // factor 0.05.
            const double value = 0.7 * (1.0 + static_cast<double>(channel)) * tone *
                                     std::exp(-static_cast<double>(k) / 30000.0) +
                                 0.05 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
            // The value 1.5 falls on the last frame of each full piece, right before the boundary.
            channels[channel].push_back(static_cast<float>(k % 16384 == 16383 ? 1.5 : value));
        }
    }
    std::vector<float> frames;
    for (std::size_t k = 0; k < FrameCount; ++k)
    {
        for (const std::vector<float>& values : channels)
        {
            frames.push_back(values[k]);
        }
    }
    const stdext::tstring file = Write("long.wav", FloatWaveBytes(c.channels, frames));

    // The fades and the scaling applied to the whole channels; the longer fades overlap, the fade-in
    // applied first.
    const auto fadeLength = static_cast<std::size_t>(c.fadeMilliseconds * 48.0);
    for (std::vector<float>& values : channels)
    {
        for (std::size_t i = 0; i < fadeLength; ++i)
        {
            // The first point is multiplied by 0 and the last faded one by just under 1. With a
            // length of 0 the loop does not run, so there is no division by 0.
            values[i] *= static_cast<float>(i) / static_cast<float>(fadeLength);
        }
        for (std::size_t i = 0; i < fadeLength; ++i)
        {
            values[values.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeLength);
        }
    }
    // Peaks are taken after the fades. With 400 ms the 1.5 at frame 16,383 has already shrunk to
    // 16383 / 19200 of itself, about 1.28, and a peak taken earlier would give too small a gain.
    std::vector<float> peaks;
    for (const std::vector<float>& values : channels)
    {
        float peak = 0.0f;
        for (const float value : values)
        {
            peak = std::max(peak, std::abs(value));
        }
        peaks.push_back(peak);
    }
    if (c.normalization == NormalizationMode::Linked)
    {
        // Giving each channel the largest peak lets the scaling below divide by peaks[channel] in
        // both modes.
        peaks.assign(peaks.size(), *std::max_element(peaks.begin(), peaks.end()));
    }
    WaveImportSettings settings;
    settings.fadeInMilliseconds = c.fadeMilliseconds;
    settings.fadeOutMilliseconds = c.fadeMilliseconds;
    model->SetWaveImportSettings(settings);
    model->SetNormalizationMode(c.normalization);
    // Checks the mode in force rather than the setter's result, as a case may ask for Separate,
    // which the model starts with.
    ASSERT_EQ(model->GetNormalizationMode(), c.normalization);
    model->InsertSample(file, c.filterCoefficient1, c.filterCoefficient2, 0);

    const SampleImage& image = model->GetSampleImage();
    ASSERT_EQ(model->GetSamples().size(), c.channels);
    ASSERT_EQ(model->GetInsertedSignalToNoiseRatios().size(), c.channels);
    for (std::size_t channel = 0; channel < c.channels; ++channel)
    {
        std::vector<float>& values = channels[channel];
        if (c.normalization != NormalizationMode::Off)
        {
            // Divides in float precision. Multiplying by a reciprocal could round differently and
            // shift a byte, and the comparison below is exact.
            std::transform(values.begin(), values.end(), values.begin(),
                           [&](float value) { return value / peaks[channel]; });
        }
        std::vector<std::uint8_t> expected(values.size());
        image.EncodeSampleData(c.filterCoefficient1, c.filterCoefficient2, values.begin(), values.end(),
                               expected.begin());
        const SampleImage::Sample& sample = *model->GetSamples()[channel];
        ASSERT_EQ(sample.GetEndAddress() - sample.GetStartAddress() + 1, values.size());
        const auto stored = image.GetSampleData().begin() + sample.GetStartAddress();
        // The length was asserted above, so this range stays inside the sample. The first
        // differing point tells whether a fault lies at a piece boundary, a multiple of 16,384.
        const auto mismatch = std::mismatch(expected.begin(), expected.end(), stored);
        EXPECT_EQ(mismatch.first, expected.end())
            << "channel " << channel << " differs first at point " << (mismatch.first - expected.begin());

        std::vector<float> decoded(values.size());
        image.DecodeSampleData(c.filterCoefficient1, c.filterCoefficient2, expected.begin(), expected.end(),
                               decoded.begin());
        SignalToNoise whole;
        // Measure takes the reference values and returns an iterator that receives the decoded
        // ones, so the copy has to finish before GetDecibels is asked.
        std::copy(decoded.begin(), decoded.end(), whole.Measure(values));
        // An exact comparison of doubles: measuring in pieces has to give the very same result as
        // measuring the channel at once.
        EXPECT_EQ(model->GetInsertedSignalToNoiseRatios()[channel], whole.GetDecibels())
            << "channel " << channel;
    }
}

// The 400 ms fades run past one piece into the next. Those of 700 ms reach into a third piece and,
// at twice 33,600 frames, overlap in the middle of the file.
INSTANTIATE_TEST_SUITE_P(
    LongFiles, MainDataModelPieces,
    testing::Values(PieceCase{"MonauralUnfiltered", 1, 0, 0, NormalizationMode::Separate, 0.0},
                    PieceCase{"MonauralFilteredFaded", 1, 12288, -2048, NormalizationMode::Separate, 400.0},
                    PieceCase{"StereoSeparate", 2, 15000, -7000, NormalizationMode::Separate, 0.0},
                    PieceCase{"StereoLinkedFaded", 2, 12288, -2048, NormalizationMode::Linked, 700.0},
                    PieceCase{"StereoUnscaled", 2, 8192, 0, NormalizationMode::Off, 0.0}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// A pitch and the rate its exported file must carry. The pitch stands for 48000 * 2^(pitch / 1536)
// Hz, and between 48,000 and 96,000 the choice changes at 72,000. The last two cases are the
// limits of a 16-bit pitch.
struct ExportCase
{
    int pitch;
    std::uint32_t samplingRate;
};

class MainDataModelExport : public MainDataModelWaveTest, public testing::WithParamInterface<ExportCase>
{
};

TEST_P(MainDataModelExport, WritesTheDecodedValuesAtTheNearestTableRate)
{
    SampleImage source;
    // As signed bytes these are 0, 127, -128, 64, -64 and 1, so both ends of the range are
    // decoded.
    const std::vector<std::uint8_t> bytes{0x00, 0x7F, 0x80, 0x40, 0xC0, 0x01};
    Testing::AppendSample(source, bytes, 9000, -3000);
    source.GetSamples()[0]->SetPitch(GetParam().pitch);
    Testing::ImportAllSamples(*model, source);
    // Moving the start leaves points 1 to 5. The expected decode below begins at the second byte
    // too, as the filter must start without history from the skipped point.
    ASSERT_TRUE(model->GetSamples()[0]->SetStartAddress(1));

    // The points as they are, so that they compare with the decoded or imported ones one by one.
    model->SetExportRate(ExportRate::Unresampled());
    model->ExportSample(0, folder.WidePath("out.wav"));
    const std::vector<std::uint8_t> file = TestSupport::ReadBytes(folder.Path("out.wav"));
    // The header, five frames and the smpl chunk with its loop.
    ASSERT_EQ(file.size(), 58u + 4 * 5 + 68);
    const auto field = [&](std::size_t offset)
    {
        // Assembles a little-endian word. The top byte is widened to unsigned first, as shifting
        // it by 24 as an int could overflow.
        return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 |
               std::uint32_t{file[offset + 3]} << 24;
    };
    EXPECT_EQ(field(24), GetParam().samplingRate);
    // The format tag is the low half of the word at 20; the channel count shares it. The word at
    // 46 is the frame count in the fact chunk.
    EXPECT_EQ(field(20) & 0xFFFF, 3u);
    EXPECT_EQ(field(46), 5u);

    std::vector<float> expected(5);
    source.DecodeSampleData(9000, -3000, bytes.begin() + 1, bytes.end(), expected.begin());
    EXPECT_EQ(ReadMonauralFloats(folder.Path("out.wav")), expected);
}

INSTANTIATE_TEST_SUITE_P(RateTable, MainDataModelExport,
                         testing::Values(ExportCase{0, 48000}, ExportCase{-188, 44100},
                                         ExportCase{1536, 96000},
                                         // About 10,000 Hz and about 30,400 Hz.
                                         ExportCase{-3476, 32000}, ExportCase{-1000, 32000},
                                         // About 69,000 Hz is nearer 48,000; about 72,060 Hz nearer 96,000.
                                         ExportCase{800, 48000}, ExportCase{900, 96000},
                                         ExportCase{-32768, 32000}, ExportCase{32767, 96000}));

// Selecting a sample decodes it, and the export takes those values while they are the sample's as it is now:
// the same range with the same coefficients. After any other change it decodes afresh.
struct ExportAfterDecodeCase
{
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // sample as their argument.
    void (*change)(SampleImage::Sample& sample);
    // Number of leading points the change cuts off; the expected decode starts there.
    std::size_t firstPoint;
    std::int16_t filterCoefficient1;
};

const ExportAfterDecodeCase ExportAfterDecodeCases[] = {
    {"nothing-changed", [](SampleImage::Sample&) {}, 0, 9000},
    {"a-new-coefficient",
     [](SampleImage::Sample& sample) { ASSERT_TRUE(sample.SetFilterCoefficient1(-4000)); }, 0, -4000},
    {"a-later-start",
     [](SampleImage::Sample& sample) { ASSERT_TRUE(sample.SetStartAddress(sample.GetStartAddress() + 2)); },
     2, 9000},
};

TEST_F(MainDataModelWaveTest, ExportTakesTheDecodedValuesOnlyWhileTheyAreTheSamples)
{
    // The second of two samples, so that its data starts inside the data area.
    const std::vector<std::uint8_t> bytes{0x00, 0x7F, 0x80, 0x40, 0xC0, 0x01};
    SampleImage source;
    Testing::AppendSample(source, bytes, 9000, -3000);
    Testing::AppendSample(source, bytes, 9000, -3000);
    for (const ExportAfterDecodeCase& test : ExportAfterDecodeCases)
    {
        SCOPED_TRACE(test.what);
        // Each case changes its sample, so each starts from a new model with the unchanged source.
        const auto exporting = Testing::MakeMainDataModel();
        Testing::ImportAllSamples(*exporting, source);
        SampleImage::Sample& sample = *exporting->GetSamples()[1];
        // Decoding before the change is the point of the test: it leaves values behind that the
        // export may take over only in the first case.
        exporting->DecodeSampleData(1, sample.GetStartAddress(), sample.GetEndAddress());
        test.change(sample);
        const std::filesystem::path target = folder.Path(std::string(test.what) + ".wav");
        exporting->ExportSample(1, Wide(target));

        std::vector<float> expected(bytes.size() - test.firstPoint);
        // Decoding starts at firstPoint with an empty filter history. For the later start these
        // values are therefore not simply the tail of the earlier decode.
        source.DecodeSampleData(test.filterCoefficient1, -3000, bytes.begin() + test.firstPoint, bytes.end(),
                                expected.begin());
        EXPECT_EQ(ReadMonauralFloats(target), expected);
    }
}

// The sample export writes a reversed sample's data as stored, as the command line's does by default; the
// rendering for other writers turns it round, from the end down to the loop address.
TEST_F(MainDataModelWaveTest, ExportWritesAReversedSampleAsStoredAndRendersItAsPlayed)
{
    const std::vector<std::uint8_t> bytes{0x00, 0x7F, 0x80, 0x40, 0xC0, 0x01};
    SampleImage source;
    Testing::AppendSample(source, bytes);
    Testing::ImportAllSamples(*model, source);
    SampleImage::Sample& sample = *model->GetSamples()[0];
    ASSERT_TRUE(sample.SetReverse(true));
    ASSERT_TRUE(sample.SetLoopAddress(sample.GetStartAddress() + 2));
    model->SetExportRate(ExportRate::Unresampled());
    std::vector<float> stored(bytes.size());
    source.DecodeSampleData(0, 0, bytes.begin(), bytes.end(), stored.begin());

    model->ExportSample(0, folder.WidePath("stored.wav"));
    EXPECT_EQ(ReadMonauralFloats(folder.Path("stored.wav")), stored);
    // Of the points 0 to 5 the loop address is point 2, so playing gives 5, 4, 3 and 2; rend() - 2
    // leaves out points 1 and 0.
    const std::vector<float> played(stored.rbegin(), stored.rend() - 2);
    EXPECT_EQ(model->RenderSampleForExport(0, true).GetValues(), played);
}

TEST_F(MainDataModelWaveTest, ExportRefusesUnknownIdsAndDamagedRecordsBeforeCreatingTheFile)
{
    const stdext::tstring target = folder.WidePath("out.wav");
    // An empty model has no valid id, which shows as the range 0 to -1.
    Testing::ExpectOutOfRange([&] { model->ExportSample(0, target); }, L"0", L"0", L"-1",
                              L"MainDataModel.cpp", 362);

    // A loaded pair whose first record starts above its end and whose second ends beyond the data area.
    ImageBytes meta;
    meta.Header(0, 0, 2);
    for (const auto& [start, end] : {std::pair{100u, 50u}, std::pair{0u, 0xFFFFFFu}})
    {
        meta.U16(0).U8(0).U8(0x13).U16(0).U16(0).U32(0x83000000u | start);
        // Word 2 is the end address, as the check for 50 below confirms. The other words repeat
        // the start, so start and end are what clashes.
        for (int word = 0; word < 12; ++word)
        {
            meta.U32(0x03000000u | (word == 2 ? end : start));
        }
        meta.U32(0).U32(0).Text(std::string(24, ' '));
    }
    TestSupport::WriteBytes(folder.Path("META.IMG"), meta.Get());
    TestSupport::WriteBytes(folder.Path("SAMPLE.IMG"), ImageBytes::EmptySampleData());
    // Loading accepts both records as they are, so the export has to check the range itself.
    model->Load(folder.WidePath());
    ASSERT_EQ(model->GetSamples().size(), 2u);
    ASSERT_EQ(model->GetSamples()[0]->GetEndAddress(), 50u);

    // The end address must lie between the record's own start and the last address of the data
    // area: 50 is below 100, and 16777215 in the next line is above 16777211.
    Testing::ExpectOutOfRange([&] { model->ExportSample(0, target); }, L"50", L"100", L"16777211");
    Testing::ExpectOutOfRange([&] { model->ExportSample(1, target); }, L"16777215", L"0", L"16777211");
    Testing::ExpectOutOfRange([&] { model->ExportSample(2, target); }, L"2", L"0", L"1", L"MainDataModel.cpp",
                              362);
    // The refused exports share one target, so this single check covers them all.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.wav")));
}

// exportedRate is the rate in the written header, which need not be the file's own: the 11,025 Hz
// file comes back marked 32,000 Hz with its points unchanged.
struct RoundTripCase
{
    std::string corpusName;
    std::uint32_t exportedRate;
};

class MainDataModelRoundTrip : public MainDataModelWaveTest, public testing::WithParamInterface<RoundTripCase>
{
};

// Bound of the round trip: with both coefficients 0 the filter passes every value unchanged, and the
// encoder stores the byte b = round(127·c) of the companded value c = μ(x), which the decoder reads as
// μ⁻¹(b / 128). So the value read back lies between μ⁻¹((127·c − 0.5) / 128) and μ⁻¹((127·c + 0.5) / 128):
// half a step of the companding, after the gain of 127/128 in the companded domain, plus float rounding.
TEST_P(MainDataModelRoundTrip, ExportGivesTheImportedFileBackWithinTheCompandingError)
{
    const std::filesystem::path original = CorpusFile(GetParam().corpusName);
    // With normalisation on, the points would come back scaled and could not be compared with the
    // original.
    ASSERT_TRUE(model->SetAutoNormalizationEnabled(false));
    model->InsertSample(Wide(original), 0, 0, 0);
    // The points as they are, so that they compare with the decoded or imported ones one by one.
    model->SetExportRate(ExportRate::Unresampled());
    model->ExportSample(0, folder.WidePath("back.wav"));

    EXPECT_EQ(model->GetSamplingRate(folder.WidePath("back.wav")), static_cast<int>(GetParam().exportedRate));
    const std::vector<float> before = ReadMonauralFloats(original);
    const std::vector<float> after = ReadMonauralFloats(folder.Path("back.wav"));
    ASSERT_EQ(after.size(), before.size());
    const auto companded = [](double x) { return std::log1p(300.0 * x) / std::log1p(300.0); };
    const auto linear = [](double c) { return (std::pow(301.0, c) - 1.0) / 300.0; };
    for (std::size_t k = 0; k < before.size(); ++k)
    {
        // Full-scale or louder points are stored as full scale, so the bound is taken from at most
        // 1.0.
        const double x = std::min(std::abs(static_cast<double>(before[k])), 1.0);
        const double step = 127.0 * companded(x);
        // For x = 0.5 the step is 111.65, which gives bounds of about 0.470 and 0.492; the stored
        // byte 112 reads back as 0.488. Near zero the lower bound stops at 0 instead of going
        // negative.
        const double low = linear(std::max(step - 0.5, 0.0) / 128.0);
        const double high = linear((step + 0.5) / 128.0);
        const double magnitude = std::abs(after[k]);
        EXPECT_GE(magnitude, low - 1e-6) << "frame " << k << " of " << before[k];
        EXPECT_LE(magnitude, high + 1e-6) << "frame " << k << " of " << before[k];
        // A small value may be stored as the byte 0, whose sign says nothing. The next byte
        // already decodes to about 0.00015, well above this limit, so real values are still
        // checked.
        if (magnitude > 1e-6 && before[k] != 0.0f)
        {
            EXPECT_EQ(std::signbit(after[k]), std::signbit(before[k])) << "frame " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, MainDataModelRoundTrip,
                         testing::Values(RoundTripCase{"sox-s16-mono-44100.wav", 44100},
                                         RoundTripCase{"pywave-s16-mono-32000.wav", 32000},
                                         RoundTripCase{"sox-s16-mono-96000.wav", 96000},
                                         RoundTripCase{"sox-f32-mono-44100.wav", 44100},
                                         RoundTripCase{"sf-s24-mono-bext-48000.wav", 48000},
                                         RoundTripCase{"hand-s32-extremes.wav", 44100},
                                         RoundTripCase{"sox-u8-mono-11025.wav", 32000}));

} // namespace
} // namespace Velmora::Core::DataModels
