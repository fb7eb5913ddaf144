/*
 * Tests how WaveStream reads WAVE files that are put together byte by byte in memory. A table of
 * formats is read as stereo and as mono float, and further tests cover the walk over the chunks,
 * sizes that disagree with the bytes present, damaged or unsupported formats, and the state after
 * detaching. Helpers build the data and collect what Read delivers. Attaching parses the chunks
 * and leaves the stream at the first data byte, so a second pass over the frames starts with
 * another Attach.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "MemoryStream.h"
#include "Orbilex/Multimedia/RiffStream.InfoChunk.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/WaveStream.DataChunk.h"
#include "Orbilex/Multimedia/WaveStream.FactChunk.h"
#include "Orbilex/Multimedia/WaveStream.FormatChunk.h"
#include "StereoSamplePrinter.h"
#include "WaveFixtures.h"
#include "WaveTestNames.h"

namespace Orbilex::Multimedia
{
namespace
{

using namespace Testing;
using Frames = std::vector<StereoSample<float>>;

// Negative values keep their two's complement bits in the cast, so -32768 goes in as 0x8000.
std::vector<std::uint8_t> Pcm16Data(const std::vector<std::int16_t>& values)
{
    ByteBuilder data;
    for (const std::int16_t value : values)
    {
        data.U16(static_cast<std::uint16_t>(value));
    }
    return data.Get();
}

// A mono 16-bit file at 8000 Hz holding the values.
std::vector<std::uint8_t> Mono16File(const std::vector<std::int16_t>& values)
{
    return WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("data", Pcm16Data(values))});
}

// Read returns the number of frames it delivered, and the vector is cut to that. Callers pass more
// room than there are frames to show that reading stops by itself.
Frames ReadAllStereo(WaveStream& wave, std::uint64_t room)
{
    Frames frames(room);
    frames.resize(wave.Read(room, frames.data()));
    return frames;
}

std::vector<float> ReadAllMono(WaveStream& wave, std::uint64_t room)
{
    std::vector<float> samples(room);
    samples.resize(wave.Read(room, samples.data()));
    return samples;
}

// One format with its raw data and the frames expected from it, once as stereo and once mixed to
// mono. The number of stereo frames is also the size the stream must report.
struct ReadCase
{
    std::string name;
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> data;
    AudioSampleType type;
    Frames stereo;
    std::vector<float> mono;
};

std::vector<ReadCase> ReadCases()
{
    // The largest 8-bit sample: (255 - 128) / 128.
    constexpr float Max8 = 0.9921875f;
    // Full scale is a power of two at every integer depth, so the expected floats are exact and
    // can be compared for equality. Mono files give the same value on both sides. Stereo files mix
    // as the average: 8-bit 0 and 255 are -1 and 127/128, whose average is -1/256. At 24 bits the
    // lowest byte comes first, so FF FF 7F is 0x7FFFFF = 8388607, one step below full scale.
    return {
        {"Mono8",
         PcmFormat(1, 8000, 8),
         {0, 128, 255},
         AudioSampleType::Monaural8Bit,
         {{-1, -1}, {0, 0}, {Max8, Max8}},
         {-1, 0, Max8}},
        {"Stereo8MixesAsTheAverage",
         PcmFormat(2, 8000, 8),
         {0, 255, 128, 128, 255, 255},
         AudioSampleType::Stereo8Bit,
         {{-1, Max8}, {0, 0}, {Max8, Max8}},
         {-1.0f / 256, 0, 254.0f / 256}},
        {"Mono16",
         PcmFormat(1, 8000, 16),
         Pcm16Data({0, 16384, -32768, 32767}),
         AudioSampleType::Monaural16Bit,
         {{0, 0}, {0.5f, 0.5f}, {-1, -1}, {32767.0f / 32768, 32767.0f / 32768}},
         {0, 0.5f, -1, 32767.0f / 32768}},
        {"Stereo16",
         PcmFormat(2, 8000, 16),
         Pcm16Data({16384, -32768, 32767, -32768}),
         AudioSampleType::Stereo16Bit,
         {{0.5f, -1}, {32767.0f / 32768, -1}},
         {-0.25f, -1.0f / 65536}},
        {"Mono24",
         PcmFormat(1, 48000, 24),
         {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF},
         AudioSampleType::Monaural24Bit,
         {{8388607.0f / 8388608, 8388607.0f / 8388608}, {-1, -1}, {-1.0f / 8388608, -1.0f / 8388608}},
         {8388607.0f / 8388608, -1, -1.0f / 8388608}},
        {"Mono32",
         PcmFormat(1, 48000, 32),
         ByteBuilder().U32(0x80000000u).U32(0x40000000u).Get(),
         AudioSampleType::Monaural32Bit,
         {{-1, -1}, {0.5f, 0.5f}},
         {-1, 0.5f}},
        {"MonoFloatIsNotClamped",
         Format(TagIeeeFloat, 1, 44100, 4, 32),
         ByteBuilder().Float(0.25f).Float(-1.5f).Get(),
         AudioSampleType::MonauralFloat,
         {{0.25f, 0.25f}, {-1.5f, -1.5f}},
         {0.25f, -1.5f}},
        {"StereoFloat",
         Format(TagIeeeFloat, 2, 44100, 8, 32),
         ByteBuilder().Float(0.25f).Float(-0.75f).Get(),
         AudioSampleType::StereoFloat,
         {{0.25f, -0.75f}},
         {-0.25f}},
        {"ExtensiblePcmStereo24",
         ExtensibleFormat(2, 96000, 24, TagPcm),
         {0, 0, 0x40, 0, 0, 0xC0},
         AudioSampleType::Stereo24Bit,
         {{0.5f, -0.5f}},
         {0}},
        {"ExtensibleFloatStereo",
         ExtensibleFormat(2, 48000, 32, TagIeeeFloat),
         ByteBuilder().Float(1).Float(0.5f).Get(),
         AudioSampleType::StereoFloat,
         {{1, 0.5f}},
         {0.75f}},
        {"EighteenByteFormat",
         ByteBuilder().Bytes(PcmFormat(1, 8000, 16)).U16(0).Get(),
         Pcm16Data({-16384}),
         AudioSampleType::Monaural16Bit,
         {{-0.5f, -0.5f}},
         {-0.5f}},
    };
}

class WaveStreamReads : public testing::TestWithParam<ReadCase>
{
};

TEST_P(WaveStreamReads, EveryFormatAsStereoAndMonoFloat)
{
    const ReadCase& c = GetParam();
    MemoryStream stream(Stream::Mode::Read, WaveFile({ChunkOf("fmt ", c.format), ChunkOf("data", c.data)}));
    WaveStream wave(stream);
    EXPECT_EQ(wave.GetSampleType(), c.type);
    EXPECT_EQ(wave.GetSize(), static_cast<std::int64_t>(c.stereo.size()));
    // Asks for five frames more than the file holds, so the delivered count must come from the
    // data and not from the request.
    EXPECT_EQ(ReadAllStereo(wave, c.stereo.size() + 5), c.stereo);
    EXPECT_EQ(ReadAllStereo(wave, 5), Frames{}) << "reading stops at the end of the data";

    // The stereo pass used up the data; attaching again returns to its start for the mono pass.
    wave.Attach(stream);
    EXPECT_EQ(ReadAllMono(wave, c.mono.size() + 5), c.mono);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formats, WaveStreamReads, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(WaveStream, AttachingForReadingStandsOnTheFirstDataByte)
{
    MemoryStream stream(Stream::Mode::Read, Mono16File({1, 2, 3}));
    WaveStream wave(stream);
    EXPECT_EQ(wave.GetSamplingRate(), 8000);
    ASSERT_NE(wave.GetDataChunk(), nullptr);
    // Read takes bytes from where the stream stands, so attaching must leave it at the payload,
    // behind the data chunk's id and size.
    EXPECT_EQ(stream.GetPosition(), wave.GetDataChunk()->GetDataPosition());
    EXPECT_EQ(wave.GetFactChunk(), nullptr) << "a file without a fact chunk reads normally";
    EXPECT_TRUE(wave.IsValid());
}

TEST(WaveStream, ReadsContinueWhereTheyStoppedAndNeverDeliverAPartialFrame)
{
    // 7 bytes of 24-bit mono: two whole frames and one byte.
    MemoryStream stream(Stream::Mode::Read,
                        WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 24)),
                                  ChunkOf("data", {0, 0, 0x40, 0, 0, 0xC0, 0x7F}), ChunkOf("LIST", {})}));
    WaveStream wave(stream);
    // 7 bytes / 3 per frame = 2 whole frames; the last byte, 0x7F, must never show up in a sample.
    EXPECT_EQ(wave.GetSize(), 2);
    // The bytes 00 00 40 are 0x400000 = 4194304, and 4194304 / 8388608 = 0.5. The next call must
    // go on with the second frame, 00 00 C0, which is -0.5.
    EXPECT_EQ(ReadAllMono(wave, 1), std::vector<float>{0.5f});
    EXPECT_EQ(ReadAllMono(wave, 10), std::vector<float>{-0.5f});
    EXPECT_EQ(ReadAllMono(wave, 10), std::vector<float>{});
}

TEST(WaveStream, UnknownChunksAreSkippedAndInfoBecomesAnInfoChunk)
{
    MemoryStream stream(
        Stream::Mode::Read,
        WaveFile({ChunkOf("JUNK", std::vector<std::uint8_t>(28, 0)), ChunkOf("fmt ", PcmFormat(1, 8000, 16)),
                  ChunkOf("INFO", ByteBuilder().Text("ICMT").Get()),
                  ChunkOf("LIST", ByteBuilder().Text("INFOISFT").U32(0).Get()),
                  ChunkOf("data", Pcm16Data({16384}))}));
    WaveStream wave(stream);
    const auto& children = wave.GetRoot()->GetChildren();
    // Skipped chunks stay in the list of children in file order: JUNK, fmt, INFO, LIST, data.
    // Indexes 2 and 3 below rely on that.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_NE(dynamic_cast<const RiffStream::InfoChunk*>(children[2].get()), nullptr);
    // A LIST chunk keeps its own id even when its payload begins with INFO.
    EXPECT_EQ(children[3]->GetId(), MakeFourCC("LIST"));
    EXPECT_EQ(ReadAllMono(wave, 10), std::vector<float>{0.5f});
    EXPECT_TRUE(wave.IsValid());
}

TEST(WaveStream, ChunksMayComeInAnyOrderAndALaterFormatReplacesAnEarlierOne)
{
    MemoryStream stream(Stream::Mode::Read, WaveFile({ChunkOf("data", Pcm16Data({16384, 0})),
                                                      ChunkOf("fmt ", PcmFormat(1, 8000, 16)),
                                                      ChunkOf("fmt ", PcmFormat(1, 22050, 8))}));
    WaveStream wave(stream);
    EXPECT_EQ(wave.GetSamplingRate(), 22050);
    EXPECT_EQ(wave.GetSampleType(), AudioSampleType::Monaural8Bit);
    EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 3u);
    // The data holds 4 bytes. The last format says one byte per frame, which makes 4 frames; the
    // first would have made 2.
    EXPECT_EQ(wave.GetSize(), 4);
}

TEST(WaveStream, OddChunksAreFollowedWithOrWithoutTheirPadByte)
{
    // An odd length, so a pad byte may follow the chunk. Without one, the next header begins at an
    // odd offset and must be found there.
    const std::vector<std::uint8_t> odd(17, 'x');
    const std::vector<std::uint8_t> format = ChunkOf("fmt ", PcmFormat(1, 8000, 16));
    const std::vector<std::uint8_t> data = ChunkOf("data", Pcm16Data({16384, -16384}));
    // The pad byte is added after ChunkOf has written the size, so the declared size stays 17.
    const std::vector<std::uint8_t> padded =
        WaveFile({format, ByteBuilder().Bytes(ChunkOf("id3 ", odd)).Fill(1, 0).Get(), data});
    const std::vector<std::uint8_t> unpadded = WaveFile({format, ChunkOf("id3 ", odd), data});
    // An odd data chunk, its pad byte, then a chunk after it; and sox's pad at the very end.
    const std::vector<std::uint8_t> oddData = WaveFile(
        {ChunkOf("fmt ", PcmFormat(1, 8000, 8)), ChunkOf("data", {0, 64, 255}), {0}, ChunkOf("LIST", {})});
    // The lone zero byte is too short for a chunk header, so it must neither count as a chunk nor
    // make the file fail.
    const std::vector<std::uint8_t> padAtTheEnd =
        WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 8)), ChunkOf("data", {0, 64, 255}), {0}});

    for (const auto& bytes : {padded, unpadded})
    {
        MemoryStream stream(Stream::Mode::Read, bytes);
        WaveStream wave(stream);
        EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 3u);
        EXPECT_EQ(ReadAllMono(wave, 10), (std::vector<float>{0.5f, -0.5f}));
    }
    for (const auto& bytes : {oddData, padAtTheEnd})
    {
        MemoryStream stream(Stream::Mode::Read, bytes);
        WaveStream wave(stream);
        // Only oddData has a LIST chunk behind its data. The pad byte itself never adds a child.
        EXPECT_EQ(wave.GetRoot()->GetChildren().size(), bytes == oddData ? 3u : 2u);
        // The pad byte must not be read as a fourth sample: 0, 64 and 255 give -1, (64 - 128) /
        // 128 = -0.5 and 127 / 128.
        EXPECT_EQ(ReadAllMono(wave, 10), (std::vector<float>{-1, -0.5f, 0.9921875f}));
    }
}

TEST(WaveStream, TheWalkEndsAtBytesThatAreNoChunkHeader)
{
    const std::vector<std::uint8_t> format = ChunkOf("fmt ", PcmFormat(1, 8000, 16));
    const std::vector<std::uint8_t> data = ChunkOf("data", Pcm16Data({16384}));
    // Eight zero bytes would read as a chunk with a zero id and a zero size. The walk must stop
    // there and not list them as empty chunks.
    const std::vector<std::uint8_t> zeros(64, 0);
    MemoryStream zerosAfterData(Stream::Mode::Read, WaveFile({format, data, zeros}));
    WaveStream wave(zerosAfterData);
    EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 2u);
    EXPECT_EQ(ReadAllMono(wave, 10), std::vector<float>{0.5f});

    MemoryStream zerosBeforeData(Stream::Mode::Read, WaveFile({format, zeros, data}));
    // The same zeros in front of the data hide it, and a file in which no data chunk is found
    // cannot be attached.
    EXPECT_EQ(ResultCodeOf([&] { WaveStream refused(zerosBeforeData); }), Core::E_FAIL)
        << "no data chunk is reached";
}

TEST(WaveStream, SizeCountsTheWholeFramesThatAreThere)
{
    struct Case
    {
        const char* name;
        std::uint32_t declaredBytes;
        std::size_t presentBytes;
        std::int64_t frames;
    };
    // The frames expected are the smaller of the declared and the present bytes, divided by 4 and
    // rounded down. Declared 4000 with 11 present gives 11 / 4 = 2; declared 4 with 12 present
    // gives 1.
    const Case cases[] = {
        {"complete", 8, 8, 2},
        {"declared larger, cut in a frame", 4000, 11, 2},
        {"a pipe's placeholder size", 0x7FFFF000, 12, 3},
        {"the largest declared size", 0xFFFFFFFF, 6, 1},
        {"declared smaller than present", 4, 12, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stereo 16-bit: 4 bytes per frame.
        const std::vector<std::uint8_t> data(c.presentBytes, 0x10);
        MemoryStream stream(Stream::Mode::Read, WaveFile({ChunkOf("fmt ", PcmFormat(2, 44100, 16)),
                                                          ChunkOf("data", c.declaredBytes, data)}));
        WaveStream wave(stream);
        EXPECT_EQ(wave.GetSize(), c.frames);
        // A caller's huge count is bounded by the frames present, never allocated as asked.
        Frames frames(static_cast<std::size_t>(c.frames));
        // The buffer has room for exactly the frames present, so Read must limit the count before
        // it writes. The largest 64-bit count would also overflow if it were multiplied by the
        // frame size first.
        EXPECT_EQ(wave.Read(std::numeric_limits<std::uint64_t>::max(), frames.data()),
                  static_cast<std::uint64_t>(c.frames));
    }
}

TEST(WaveStream, RiffSizesThatDisagreeWithTheFileAreRead)
{
    // The file has a RIFF size of 40: 4 for "WAVE", 24 for the format chunk and 12 for the data
    // chunk. Changing the low byte alone gives 48 here and 38 below, with no carry.
    std::vector<std::uint8_t> longer = Mono16File({16384, -16384});
    longer[4] += 8; // the RIFF size counts 8 bytes that are not there
    std::vector<std::uint8_t> shorter = Mono16File({16384, -16384});
    shorter[4] -= 2; // the RIFF chunk ends inside the complete data chunk
    std::vector<std::uint8_t> trailing = Mono16File({16384, -16384});
    // These 11 bytes lie behind the end that the RIFF size gives, so they must not become a chunk.
    trailing.insert(trailing.end(), {'g', 'a', 'r', 'b', 'a', 'g', 'e', '!', 1, 2, 3});
    for (const auto& bytes : {longer, shorter, trailing})
    {
        MemoryStream stream(Stream::Mode::Read, bytes);
        WaveStream wave(stream);
        // In all three files both chunks are found and both samples are read, including the one
        // that lies past the shortened RIFF end.
        EXPECT_EQ(wave.GetRoot()->GetChildren().size(), 2u);
        EXPECT_EQ(ReadAllMono(wave, 10), (std::vector<float>{0.5f, -0.5f}));
    }
}

TEST(WaveStream, DamagedFilesAreRefusedWhenAttaching)
{
    const std::vector<std::uint8_t> data = ChunkOf("data", Pcm16Data({1, 2}));
    // Wraps a format in an otherwise good file, so a refusal can only come from the format.
    auto withFormat = [&](const std::vector<std::uint8_t>& format) {
        return WaveFile({ChunkOf("fmt ", format), data});
    };
    // Used on a format before it is wrapped, the chunk's size matches the shortened payload. Used
    // on a whole file, the sizes still claim the bytes that were cut off.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size)
    {
        bytes.resize(size);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The two 4 GiB cases guard the step to the next chunk. In 32 bits, 0xFFFFFFFF plus a pad byte
    // wraps to 0 and 0xFFFFFFFE plus an 8-byte header wraps to 6, which could send the walk back
    // into the file instead of past its end. For uncompressed formats the block alignment must be
    // channels * bits / 8: 1 * 16 / 8 = 2 for mono 16-bit and 2 * 32 / 8 = 8 for stereo float, so
    // 0 and 4 are refused.
    const Case cases[] = {
        {"empty file", {}},
        {"only 'RIFF'", ByteBuilder().Text("RIFF").Get()},
        {"big-endian RIFX", ByteBuilder().Header("RIFX", 4).Text("WAVE").Get()},
        {"another form type", ByteBuilder().Header("RIFF", 4).Text("AVI ").Get()},
        {"no data chunk", WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16))})},
        {"data beyond a chunk claiming 4 GiB",
         WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("LIST", 0xFFFFFFFF, {}), data})},
        {"data beyond a chunk claiming 4 GiB - 2",
         WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)), ChunkOf("LIST", 0xFFFFFFFE, {}), data})},
        {"format of 8 bytes", withFormat(cut(PcmFormat(1, 8000, 16), 8))},
        {"format of 14 bytes", withFormat(cut(PcmFormat(1, 8000, 16), 14))},
        {"extensible format cut in its sub-format",
         withFormat(cut(ExtensibleFormat(1, 8000, 16, TagPcm), 39))},
        {"extensible format of 18 bytes", withFormat(cut(ExtensibleFormat(1, 8000, 16, TagPcm), 18))},
        {"file ending inside the format", cut(withFormat(PcmFormat(1, 8000, 16)), 12 + 8 + 10)},
        {"block alignment 0", withFormat(Format(TagPcm, 1, 8000, 0, 16))},
        {"block alignment 4 for mono 16-bit", withFormat(Format(TagPcm, 1, 8000, 4, 16))},
        {"float block alignment 4 for stereo", withFormat(Format(TagIeeeFloat, 2, 8000, 4, 32))},
        {"12 bits in 2-byte frames", withFormat(Format(TagPcm, 1, 8000, 2, 12))},
        {"no channels", withFormat(Format(TagPcm, 0, 8000, 2, 16))},
        {"no bits", withFormat(Format(TagPcm, 1, 8000, 2, 0))},
        {"sampling rate 0", withFormat(Format(TagPcm, 1, 0, 2, 16))},
        {"sampling rate 2^31", withFormat(Format(TagPcm, 1, 0x80000000u, 2, 16))},
        {"sampling rate 2^32 - 1", withFormat(Format(TagPcm, 1, 0xFFFFFFFFu, 2, 16))},
        {"compressed format with block alignment 0", withFormat(Format(0x11, 1, 8000, 0, 4))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryStream stream(Stream::Mode::Read, c.bytes);
        EXPECT_EQ(ResultCodeOf([&] { WaveStream wave(stream); }), Core::E_FAIL);
        // A refused attach leaves the stream at its start, however far the walk had come.
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST(WaveStream, FormatsWithoutStorageAttachButAreUnexpectedWhenUsed)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> format;
    };
    // These formats have a usable block alignment, so attaching accepts them and only the sample
    // type is missing. For the compressed one the alignment need not follow from channels and
    // bits: 512 bytes at 4 bits passes.
    const Case cases[] = {
        {"64-bit float", Format(TagIeeeFloat, 1, 44100, 8, 64)},
        {"64-bit extensible float", ExtensibleFormat(1, 44100, 64, TagIeeeFloat)},
        {"A-law", Format(6, 1, 8000, 1, 8)},
        {"extensible u-law", ExtensibleFormat(1, 8000, 8, 7)},
        {"IMA ADPCM", Format(0x11, 1, 22050, 512, 4)},
        {"three channels of extensible float", ExtensibleFormat(3, 48000, 32, TagIeeeFloat)},
        {"four channels of PCM", PcmFormat(4, 48000, 16)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryStream stream(
            Stream::Mode::Read,
            WaveFile({ChunkOf("fmt ", c.format), ChunkOf("data", std::vector<std::uint8_t>(64, 0))}));
        WaveStream wave(stream);
        float sample = 0;
        EXPECT_EQ(ResultCodeOf([&] { wave.GetSampleType(); }), Core::E_UNEXPECTED);
        // Read needs the sample type to convert, so it fails with the same code as GetSampleType.
        EXPECT_EQ(ResultCodeOf([&] { wave.Read(1, &sample); }), Core::E_UNEXPECTED);
    }
}

TEST(WaveStream, AFileWithoutFormatAttachesButHasNoFormatToTell)
{
    MemoryStream stream(Stream::Mode::Read, WaveFile({ChunkOf("data", Pcm16Data({1, 2}))}));
    WaveStream wave(stream);
    // Without a format the size of a frame is unknown, so the 4 data bytes count as no frames.
    EXPECT_EQ(wave.GetSize(), 0);
    // A missing format gives E_POINTER, while a format that is there but cannot be used gives
    // E_UNEXPECTED.
    EXPECT_EQ(ResultCodeOf([&] { wave.GetSamplingRate(); }), Core::E_POINTER);
    EXPECT_EQ(ResultCodeOf([&] { wave.GetSampleType(); }), Core::E_POINTER);
}

TEST(WaveStream, DetachForgetsTheChunks)
{
    MemoryStream stream(Stream::Mode::Read, Mono16File({1, 2}));
    WaveStream wave(stream);
    wave.Detach();
    EXPECT_EQ(wave.GetFormatChunk(), nullptr);
    EXPECT_EQ(wave.GetDataChunk(), nullptr);
    EXPECT_FALSE(wave.IsValid());
    EXPECT_EQ(wave.GetSize(), 0);
    EXPECT_EQ(ResultCodeOf([&] { wave.GetSamplingRate(); }), Core::E_POINTER);
    // Attaching had moved the stream to the data; after detaching it stands at its start again.
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(WaveStream, AFailedAttachLeavesNothingAttached)
{
    MemoryStream good(Stream::Mode::Read, Mono16File({1, 2}));
    MemoryStream bad(Stream::Mode::Read, WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16))}));
    WaveStream wave(good);
    // The file lacks a data chunk. The failed attach does not bring back the good stream that was
    // attached before, so nothing is valid afterwards.
    EXPECT_EQ(ResultCodeOf([&] { wave.Attach(bad); }), Core::E_FAIL);
    EXPECT_FALSE(wave.IsValid());
    EXPECT_EQ(wave.GetFormatChunk(), nullptr);
}

TEST(WaveStream, TheFactCountDecidesValidity)
{
    struct Case
    {
        std::uint32_t factCount;
        bool valid;
    };
    // The data holds 6 bytes, which is 3 mono 16-bit frames, so only a count of 3 agrees. A count
    // of 0 is a mismatch too and is not treated like a file without a fact chunk, which is valid.
    for (const Case c : {Case{3, true}, Case{2, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.factCount);
        MemoryStream stream(Stream::Mode::Read,
                            WaveFile({ChunkOf("fmt ", PcmFormat(1, 8000, 16)),
                                      ChunkOf("fact", ByteBuilder().U32(c.factCount).Get()),
                                      ChunkOf("data", Pcm16Data({1, 2, 3}))}));
        // A wrong count does not stop the file from attaching; it shows only in IsValid.
        WaveStream wave(stream);
        ASSERT_NE(wave.GetFactChunk(), nullptr);
        EXPECT_EQ(wave.GetFactChunk()->GetSampleCount(), c.factCount);
        EXPECT_EQ(wave.IsValid(), c.valid);
    }
}

} // namespace
} // namespace Orbilex::Multimedia
