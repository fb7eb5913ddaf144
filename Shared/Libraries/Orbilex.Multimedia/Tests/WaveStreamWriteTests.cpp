/*
 * Checks the files that WaveStream produces, first byte for byte against layouts built by hand,
 * then by reading them back in ten sample types, and finally through the soxi tool. A typical
 * writing test opens a stream, attaches a WaveStream to it, picks a format with SetFormat, writes
 * samples, and compares the bytes after Detach or after the WaveStream is destroyed. Expected
 * bytes come from ByteBuilder and expected samples from Quantized, so they do not depend on the
 * writer's own conversion. Other tests cover refused formats, damaged files and a write failure
 * while the file is being completed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "MemoryStream.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/WaveStream.DataChunk.h"
#include "Orbilex/Multimedia/WaveStream.FactChunk.h"
#include "Orbilex/Multimedia/WaveStream.FormatChunk.h"
#include "StereoSamplePrinter.h"
#include "TestSupport/CommandOutput.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "WaveFixtures.h"
#include "WaveTestNames.h"

namespace Orbilex::Multimedia
{
namespace
{

using namespace Testing;
using Core::FileStream;
using Velmora::TestSupport::CommandOutput;
using Velmora::TestSupport::ReadBytes;
using Velmora::TestSupport::TemporaryFolder;

// The export's file: mono float at the rate, with the samples.
std::vector<std::uint8_t> ExportedBytes(std::int32_t rate, const std::vector<float>& samples)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    wave.SetFormat(rate, AudioSampleType::MonauralFloat);
    wave.Write(samples.size(), samples.data());
    // Detach has to come before GetBytes, since it makes the writes that complete the file. It is
    // also expected to bring the stream back to its start.
    wave.Detach();
    EXPECT_EQ(stream.GetPosition(), 0);
    return stream.GetBytes();
}

// Builds the file field by field, apart from the writer. The RIFF size counts what follows its own
// 8-byte header: 4 bytes for WAVE, 26 for the format chunk, 12 for the fact chunk and 8 for the
// data header make 50, plus the samples. Four samples are 16 bytes, so the RIFF size is 66 and the
// file is 74 bytes long.
std::vector<std::uint8_t> ExpectedExport(std::uint32_t rate, const std::vector<float>& samples)
{
    const auto dataSize = static_cast<std::uint32_t>(4 * samples.size());
    ByteBuilder bytes;
    // Tag 3 is IEEE float. The 18 bytes of the format are 16 of common fields and a 2-byte
    // extension size of 0. A frame is one 4-byte float, so the byte rate is 4 * rate.
    bytes.Header("RIFF", 50 + dataSize)
        .Text("WAVE")
        .Header("fmt ", 18)
        .U16(3)
        .U16(1)
        .U32(rate)
        .U32(4 * rate)
        .U16(4)
        .U16(32)
        .U16(0)
        .Header("fact", 4)
        .U32(static_cast<std::uint32_t>(samples.size()))
        .Header("data", dataSize);
    for (const float sample : samples)
    {
        bytes.Float(sample);
    }
    return bytes.Get();
}

TEST(WaveStreamWriting, TheExportLayoutByteForByte)
{
    // An export without samples is still a complete file, made of the 58 bytes of headers alone.
    const std::vector<std::uint8_t> empty = ExportedBytes(44100, {});
    EXPECT_EQ(empty.size(), 58u);
    EXPECT_EQ(empty, ExpectedExport(44100, {}));
    const std::vector<float> samples = {0.0f, 0.5f, -1.0f, 1.25f};
    for (const std::int32_t rate : {32000, 44100, 48000, 96000})
    {
        EXPECT_EQ(ExportedBytes(rate, samples), ExpectedExport(static_cast<std::uint32_t>(rate), samples))
            << rate;
    }
}

TEST(WaveStreamWriting, TheExportThroughARealFile)
{
    const TemporaryFolder folder;
    const std::vector<float> samples = {0.25f, -0.125f, 1.0f};
    {
        // The block ends before the file is read back, so the FileStream is already destroyed by
        // then.
        FileStream stream(folder.WidePath("test.wav"), Stream::Mode::Write);
        WaveStream wave(stream);
        wave.SetFormat(48000, AudioSampleType::MonauralFloat);
        wave.Write(samples.size(), samples.data());
        wave.Detach();
    }
    EXPECT_EQ(ReadBytes(folder.Path("test.wav")), ExpectedExport(48000, samples));
}

TEST(WaveStreamWriting, AttachingLaysOutTheDefaultFormatFactAndDataChunks)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    // The chunk sizes are still 0, because they are filled in later. The position is 12 bytes of
    // RIFF header, 26 of format, 12 of fact and 8 of data header, 58 in all, which is where the
    // first sample goes.
    const std::vector<std::uint8_t> expected = ByteBuilder()
                                                   .Header("RIFF", 0)
                                                   .Text("WAVE")
                                                   .Header("fmt ", 0)
                                                   .Bytes(Format(TagPcm, 2, 44100, 4, 16))
                                                   .U16(0)
                                                   .Header("fact", 0)
                                                   .U32(0)
                                                   .Header("data", 0)
                                                   .Get();
    EXPECT_EQ(stream.GetBytes(), expected);
    EXPECT_EQ(stream.GetPosition(), 58);
    EXPECT_EQ(wave.GetSampleType(), AudioSampleType::Stereo16Bit);
    EXPECT_EQ(wave.GetSamplingRate(), 44100);
    EXPECT_TRUE(wave.IsValid());
}

TEST(WaveStreamWriting, SetFormatFillsEveryDerivedField)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    wave.SetFormat(22050, AudioSampleType::Stereo16Bit);
    // The reference is kept across the later SetFormat calls, so the checks below also need the
    // chunk to update its format in place.
    const WaveFormatExtensible& format = wave.GetFormatChunk()->GetFormat();
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.averageBytesPerSecond, 88200u);
    EXPECT_EQ(format.channelMask, 3u);
    // Three bytes per frame at 96000 make 288000 bytes per second. The channel mask goes from 3,
    // front left and front right, to 4, front centre.
    wave.SetFormat(96000, AudioSampleType::Monaural24Bit);
    EXPECT_EQ(format.formatTag, TagPcm);
    EXPECT_EQ(format.channelCount, 1);
    EXPECT_EQ(format.bitsPerSample, 24);
    EXPECT_EQ(format.validBitsPerSample, 24);
    EXPECT_EQ(format.blockAlign, 3);
    EXPECT_EQ(format.averageBytesPerSecond, 288000u);
    EXPECT_EQ(format.channelMask, 4u);
    EXPECT_EQ(format.subFormat, WaveFormatExtensible::SubtypePcm);
    wave.SetFormat(8000, AudioSampleType::StereoFloat);
    EXPECT_EQ(format.formatTag, TagIeeeFloat);
    EXPECT_EQ(format.subFormat, WaveFormatExtensible::SubtypeIeeeFloat);
    EXPECT_EQ(wave.GetSampleType(), AudioSampleType::StereoFloat);
}

TEST(WaveStreamWriting, SetFormatRefusals)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    struct Case
    {
        std::int32_t rate;
        // A plain number instead of the enumeration, so that the table can also hold types that
        // SetFormat must refuse.
        std::uint32_t type;
        Core::HRESULT result;
    };
    // The byte rate must fit 32 bits: 536870912 frames of 8 bytes make 4294967296, one more than
    // fits, while 536870911 make 4294967288. A rate of zero or below is refused too, with a
    // different code from an unusable type.
    const Case cases[] = {
        {44100, 0, Core::E_UNEXPECTED},      {44100, 6, Core::E_UNEXPECTED}, {44100, 12, Core::E_UNEXPECTED},
        {44100, 13, Core::E_UNEXPECTED},     {0, 5, Core::E_INVALIDARG},     {-44100, 5, Core::E_INVALIDARG},
        {536870912, 11, Core::E_INVALIDARG}, {536870911, 11, Core::S_OK}, // 8 bytes per frame
        {2147483647, 1, Core::S_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.type));
        // This has to be a copy. A reference would compare the format with itself after a refusal
        // and could not show a change.
        const WaveFormatExtensible before = wave.GetFormatChunk()->GetFormat();
        EXPECT_EQ(ResultCodeOf([&] { wave.SetFormat(c.rate, static_cast<AudioSampleType>(c.type)); }),
                  c.result);
        if (c.result != Core::S_OK)
        {
            EXPECT_EQ(wave.GetFormatChunk()->GetFormat(), before) << "a refused format changes nothing";
        }
    }

    // A stream opened for reading refuses SetFormat even when the format asked for is the one that
    // the file already has.
    MemoryStream file(Stream::Mode::Read,
                      WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("data", {0, 0})}));
    WaveStream reader(file);
    EXPECT_EQ(ResultCodeOf([&] { reader.SetFormat(8000, AudioSampleType::Monaural16Bit); }), Core::E_FAIL);
}

// The value a float sample keeps through a format, by a formula of its own.
double Quantized(float value, AudioSampleType type)
{
    const std::uint32_t bits = Audio::GetAudioSampleBitCount(type);
    if (type == AudioSampleType::MonauralFloat || type == AudioSampleType::StereoFloat)
    {
        // Float formats store the value as it is, so 1.5 stays 1.5 and nothing is clamped.
        return value;
    }
    // At 16 bits the scale is 32768: 0.5 becomes 16384 and comes back unchanged, while 1.5 becomes
    // 49152, is clamped to 32767 and comes back as about 0.99997.
    const double scale = std::ldexp(1.0, static_cast<int>(bits) - 1);
    const double scaled = static_cast<double>(value) * scale;
    // Halves round away from zero on both sides, so a value and its negative keep the same size:
    // 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5);
    // The integer range has one more step below zero than above, so -1.0 is kept exactly but 1.0
    // is not.
    return std::clamp(rounded, -scale, scale - 1) / scale;
}

// A sample type takes part in the round trips only if it is listed here.
constexpr AudioSampleType EveryType[] = {
    AudioSampleType::Monaural8Bit,  AudioSampleType::Monaural16Bit, AudioSampleType::Monaural24Bit,
    AudioSampleType::Monaural32Bit, AudioSampleType::MonauralFloat, AudioSampleType::Stereo8Bit,
    AudioSampleType::Stereo16Bit,   AudioSampleType::Stereo24Bit,   AudioSampleType::Stereo32Bit,
    AudioSampleType::StereoFloat,
};

// The values include negative full scale, two beyond the range that integer formats must clamp,
// and fractions such as 1/3 that need rounding.
const std::vector<float> Signal = {0.0f, 0.5f, -0.25f, -1.0f, 0.999f, 1.5f, -1.5f, 1.0f / 3, -0.7f};

// Runs its tests once per sample type. GetParam() is the type stored in the file, while the tests
// write and read floats, so the stream has to convert in both directions.
class WaveStreamRoundTrip : public testing::TestWithParam<AudioSampleType>
{
protected:
    // 32-bit integers come back through float's 24 significant bits.
    static double Tolerance()
    {
        // The largest 32-bit value, 2147483647 / 2147483648, rounds to 1.0 as a float, about
        // 4.7e-10 away. The other types get a tolerance of 0, so their values must match exactly.
        return GetParam() == AudioSampleType::Monaural32Bit || GetParam() == AudioSampleType::Stereo32Bit
                   ? 1e-7
                   : 0;
    }

    static bool IsStereo() { return Audio::GetAudioSampleChannelCount(GetParam()) == 2; }

    // Asks for all frames in a single call, so it needs a stream that stands at its first frame. T
    // selects mono or stereo frames, whatever the file stores.
    template <class T> static std::vector<T> ReadAll(WaveStream& wave)
    {
        std::vector<T> frames(static_cast<std::size_t>(wave.GetSize()));
        EXPECT_EQ(wave.Read(frames.size(), frames.data()), frames.size());
        return frames;
    }
};

TEST_P(WaveStreamRoundTrip, MonoSamplesThroughAWrittenFile)
{
    const TemporaryFolder folder;
    {
        FileStream stream(folder.WidePath("test.wav"), Stream::Mode::Write);
        WaveStream wave(stream);
        wave.SetFormat(32000, GetParam());
        wave.Write(Signal.size(), Signal.data());
        // The fact chunk's count must follow the samples as they are written, before Detach
        // completes the file.
        EXPECT_EQ(wave.GetFactChunk()->GetSampleCount(), Signal.size());
        wave.Detach();
    }
    FileStream stream(folder.WidePath("test.wav"), Stream::Mode::Read);
    WaveStream wave(stream);
    EXPECT_TRUE(wave.IsValid());
    EXPECT_EQ(wave.GetSampleType(), GetParam());
    EXPECT_EQ(wave.GetSamplingRate(), 32000);
    const auto stereo = ReadAll<StereoSample<float>>(wave);
    // The loop below indexes by the size of Signal, so a shorter result has to end the test here.
    ASSERT_EQ(stereo.size(), Signal.size());
    // The first read used up the frames. Attaching to the same stream again must start over at the
    // first one, because ReadAll asks for the whole file once more.
    wave.Attach(stream);
    const auto mono = ReadAll<float>(wave);
    for (std::size_t i = 0; i < Signal.size(); ++i)
    {
        SCOPED_TRACE(Signal[i]);
        // One expected value serves all three checks: mono input gives equal channels, and mixing
        // equal channels gives the same value again.
        const double expected = Quantized(Signal[i], GetParam());
        EXPECT_NEAR(stereo[i].left, expected, Tolerance());
        EXPECT_NEAR(stereo[i].right, expected, Tolerance());
        EXPECT_NEAR(mono[i], expected, Tolerance());
    }
}

TEST_P(WaveStreamRoundTrip, StereoFramesThroughAReadWriteStream)
{
    const TemporaryFolder folder;
    std::vector<StereoSample<float>> frames;
    for (const float value : Signal)
    {
        // The right channel has the opposite sign and half the size, so swapped or merged channels
        // show up. For 0.5 and -0.25 the mix is 0.125.
        frames.push_back({value, -value / 2});
    }
    {
        FileStream stream(folder.WidePath("test.wav"), Stream::Mode::ReadWrite);
        WaveStream wave(stream);
        wave.SetFormat(44100, GetParam());
        // The frames go out in two calls, so the second must carry on right behind the first.
        wave.Write(2, frames.data());
        wave.Write(frames.size() - 2, frames.data() + 2);
        wave.Detach();
    }
    FileStream stream(folder.WidePath("test.wav"), Stream::Mode::ReadWrite);
    WaveStream wave(stream);
    EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 3u) << "an existing file gets no second set of chunks";
    EXPECT_EQ(wave.GetSampleType(), GetParam());
    const auto read = ReadAll<StereoSample<float>>(wave);
    ASSERT_EQ(read.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE(frames[i].left);
        // A mono file holds the mix-down in single precision.
        const float mix = static_cast<float>((static_cast<double>(frames[i].left) + frames[i].right) * 0.5);
        // Mixing comes before clamping: 1.5 and -0.75 mix to 0.375, whereas clamping 1.5 first
        // would give about 0.125 in an integer format.
        const double left = Quantized(IsStereo() ? frames[i].left : mix, GetParam());
        const double right = Quantized(IsStereo() ? frames[i].right : mix, GetParam());
        EXPECT_NEAR(read[i].left, left, Tolerance());
        EXPECT_NEAR(read[i].right, right, Tolerance());
    }
}

// The number keeps the test names distinct and limited to letters and digits, since GoogleTest
// accepts no spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(EveryType, WaveStreamRoundTrip, testing::ValuesIn(EveryType),
                         [](const testing::TestParamInfo<AudioSampleType>& info)
                         { return "Type" + std::to_string(static_cast<int>(info.param)); });

TEST(WaveStreamWriting, AFormatLongerThanItsStructureKeepsTheBytesItDoesNotKnow)
{
    // A 50-byte extensible format: 40 known bytes and 10 that this reader does not know.
    const std::vector<std::uint8_t> format =
        ByteBuilder().Bytes(ExtensibleFormat(1, 8000, 16, TagPcm)).Text("0123456789").Get();
    const std::vector<std::uint8_t> original =
        WaveFile({ChunkOf("fmt ", format), ChunkOf("data", {1, 0, 2, 0}), ChunkOf("LIST", {})});
    MemoryStream stream(Stream::Mode::ReadWrite, original);
    {
        // There is no Detach in this block, so the new rate must have reached the stream by the
        // time wave is destroyed.
        WaveStream wave(stream);
        EXPECT_EQ(wave.GetSampleType(), AudioSampleType::Monaural16Bit);
        EXPECT_EQ(wave.GetFactChunk(), nullptr) << "no fact chunk is added beside an existing data chunk";
        wave.SetFormat(16000, AudioSampleType::Monaural16Bit);
    }
    std::vector<std::uint8_t> expected = original;
    ByteBuilder rate;
    // Two bytes per frame at 16000 make a byte rate of 32000. Only these two fields may differ
    // from the original.
    rate.U32(16000).U32(32000);
    // The rate is at offset 24: 12 bytes of RIFF header, 8 of chunk header, then 4 for the format
    // tag and channel count.
    std::copy_n(rate.Get().begin(), 8, expected.begin() + 12 + 8 + 4);
    EXPECT_EQ(stream.GetBytes(), expected);
}

TEST(WaveStreamWriting, ReadWriteAddsWhatAFileLacksAtItsEnd)
{
    const std::vector<std::uint8_t> original = WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16))});
    MemoryStream stream(Stream::Mode::ReadWrite, original);
    {
        WaveStream wave(stream);
        EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 3u);
        // The format chunk takes 24 bytes after the 12 of the RIFF header, and the added fact
        // chunk 12 more, so the data chunk starts at 48.
        EXPECT_EQ(wave.GetDataChunk()->GetPosition(), 12 + 24 + 12);
        const std::vector<float> samples = {0.5f};
        // At 16 bits 0.5 is 16384, or 0x4000, which is stored low byte first as 00 40.
        wave.Write(samples.size(), samples.data());
    }
    const std::vector<std::uint8_t> expected =
        WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("fact", ByteBuilder().U32(1).Get()),
                  ChunkOf("data", {0x00, 0x40})});
    EXPECT_EQ(stream.GetBytes(), expected);
}

TEST(WaveStreamWriting, ReadWriteRefusesDamagedFilesAndLeavesThemAsTheyWere)
{
    std::vector<std::uint8_t> riffBeyondTheFile =
        WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("data", {1, 0})});
    // Bytes 4 to 7 hold the RIFF size, low byte first, so 0x05 in the last one adds 83886080.
    riffBeyondTheFile[7] = 0x05; // the RIFF chunk claims some 80 MB more than the file holds
    // An empty RIFF chunk followed by a format chunk that is read, not written, when appending.
    const std::vector<std::uint8_t> damagedFormatAtTheEnd =
        ByteBuilder()
            .Header("RIFF", 4)
            .Text("WAVE")
            .Bytes(ChunkOf("fmt ", Format(TagPcm, 1, 8000, 0, 16)))
            .Get();
    // In the second file the RIFF size of 4 covers just the WAVE tag, so the format chunk, with a
    // block align of 0, lies behind the RIFF chunk.
    for (const auto& original : {riffBeyondTheFile, damagedFormatAtTheEnd})
    {
        MemoryStream stream(Stream::Mode::ReadWrite, original);
        // The constructor itself must fail, and before it has written anything, or the comparison
        // below would find changed bytes.
        EXPECT_EQ(ResultCodeOf([&] { WaveStream wave(stream); }), Core::E_FAIL);
        EXPECT_EQ(stream.GetBytes(), original);
    }
}

TEST(WaveStreamWriting, AFailedCompletionIsReportedByDetach)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    const std::vector<float> samples(10, 0.5f);
    wave.SetFormat(44100, AudioSampleType::MonauralFloat);
    wave.Write(samples.size(), samples.data());
    // The limit is set only now, so that the format and the samples go through and the failure
    // falls into the writes that Detach makes.
    stream.FailWritesAfter(2);
    EXPECT_EQ(ResultCodeOf([&] { wave.Detach(); }), Core::HRESULT_FROM_WIN32(Core::Win32Error::DiskFull));
    EXPECT_FALSE(wave.IsValid());
}

TEST(WaveStreamWriting, AnIndependentReaderAcceptsTheWrittenFiles)
{
    // The shell returns a nonzero status when it cannot find the tool, and the test is then
    // skipped instead of failing.
    if (std::system("command -v soxi > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "soxi (from the sox package) is not installed";
    }
    struct Case
    {
        AudioSampleType type;
        const char* encoding;
        const char* channels;
        const char* bits;
    };
    const Case cases[] = {
        {AudioSampleType::MonauralFloat, "Floating Point PCM", "1", "32"},
        {AudioSampleType::Stereo24Bit, "Signed Integer PCM", "2", "24"},
        {AudioSampleType::Monaural8Bit, "Unsigned Integer PCM", "1", "8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        const TemporaryFolder folder;
        const std::vector<float> samples(1234, 0.25f);
        {
            FileStream stream(folder.WidePath("test.wav"), Stream::Mode::Write);
            WaveStream wave(stream);
            wave.SetFormat(48000, c.type);
            wave.Write(samples.size(), samples.data());
            wave.Detach();
        }
        // The quotes keep a path with spaces in one piece. Error output is merged in, so a warning
        // from soxi also makes the comparisons fail.
        const std::string path = " '" + folder.Path("test.wav").string() + "' 2>&1";
        EXPECT_EQ(CommandOutput("soxi -r" + path), "48000\n");
        EXPECT_EQ(CommandOutput("soxi -c" + path), std::string(c.channels) + "\n");
        // The stereo file must report 1234 as well, so this is a count per channel, not of both
        // channels together.
        EXPECT_EQ(CommandOutput("soxi -s" + path), "1234\n");
        EXPECT_EQ(CommandOutput("soxi -b" + path), std::string(c.bits) + "\n");
        EXPECT_EQ(CommandOutput("soxi -e" + path), std::string(c.encoding) + "\n");
    }
}

} // namespace
} // namespace Orbilex::Multimedia
