/*
 * Tests the sampler chunk that WaveStream writes after the frames and finds again on reading.
 * WrittenWithSampler produces a small file in memory, and the tests compare its bytes with a
 * hand-built chunk, read it back with an instrument chunk added, and check when appending is
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ByteBuilder.h"
#include "MemoryStream.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/WaveStream.InstrumentChunk.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "WaveTestNames.h"

namespace Orbilex::Multimedia
{
namespace
{

using namespace Testing;

using Loop = WaveStream::SamplerChunk::Loop;

// Two 16-bit mono frames, then a smpl chunk with the unity note and, when given, one loop.
std::vector<std::uint8_t> WrittenWithSampler(std::uint32_t unityNote, const Loop* loop)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    wave.SetFormat(8000, AudioSampleType::Monaural16Bit);
    const float frames[] = {0.5f, -0.5f};
    wave.Write<float>(2, frames);
    // The flag decides whether the chunk has room for a loop, so SetFirstLoop is called below only
    // when it was true.
    auto& sampler = wave.AppendSamplerChunk(loop != nullptr);
    // The header is fetched, changed and set back, so the fields not named here keep the values
    // the new chunk came with.
    auto header = sampler.GetHeader();
    // The length of one sample in nanoseconds: 1,000,000,000 / 8000 = 125000.
    header.samplePeriod = 125000;
    header.unityNote = unityNote;
    sampler.SetHeader(header);
    if (loop != nullptr)
    {
        sampler.SetFirstLoop(*loop);
    }
    wave.Detach();
    return stream.GetBytes();
}

TEST(WaveSamplerChunk, IsWrittenAfterTheFramesByteForByte)
{
    Loop loop;
    loop.start = 1;
    loop.end = 1;
    const std::vector<std::uint8_t> bytes = WrittenWithSampler(67, &loop);
    ByteBuilder expected;
    // 60 bytes are nine header fields of 4 bytes (36) and one loop of six fields (24).
    expected.Header("smpl", 60).U32(0).U32(0).U32(125000).U32(67).U32(0).U32(0).U32(0).U32(1).U32(0);
    expected.U32(0).U32(0).U32(1).U32(1).U32(0).U32(0);
    // The 60 bytes of payload and the 8 of the chunk's id and size.
    const std::vector<std::uint8_t> tail(bytes.end() - 68, bytes.end());
    EXPECT_EQ(tail, expected.Get());
    // The RIFF size counts the chunk.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, static_cast<int>(bytes.size() - 8));

    const std::vector<std::uint8_t> unlooped = WrittenWithSampler(60, nullptr);
    // Without a loop the chunk is shorter by exactly one loop record of 24 bytes.
    EXPECT_EQ(unlooped.size(), bytes.size() - 24);
}

TEST(WaveSamplerChunk, ReadsBackWhatWasWrittenWithTheInstrumentChunk)
{
    Loop loop;
    loop.type = WaveStream::SamplerChunk::LoopType::Backward;
    loop.start = 0;
    loop.end = 1;
    std::vector<std::uint8_t> bytes = WrittenWithSampler(72, &loop);
    // An inst chunk after it, as another writer leaves one.
    // Note 72, fine tune -10, gain 3, keys 60 to 80, velocities 1 to 100, and the pad byte.
    ByteBuilder instrument;
    // The declared size of 7 leaves out the pad byte. 0xF6 is 246, which as a signed byte is 246 -
    // 256 = -10.
    instrument.Header("inst", 7).Bytes({72, 0xF6, 3, 60, 80, 1, 100, 0});
    const std::vector<std::uint8_t> instrumentBytes = instrument.Get();
    bytes.insert(bytes.end(), instrumentBytes.begin(), instrumentBytes.end());
    // The RIFF size leaves out its own id and size field, 8 bytes. It must be renewed to take in
    // the chunk just added.
    const auto riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    for (int byte = 0; byte < 4; ++byte)
    {
        // The size is stored at offset 4 with its lowest byte first.
        bytes[4 + static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(riffSize >> (8 * byte));
    }

    MemoryStream stream(Stream::Mode::Read, bytes);
    const WaveStream wave(stream);
    ASSERT_NE(wave.GetSamplerChunk(), nullptr);
    EXPECT_EQ(wave.GetSamplerChunk()->GetHeader().unityNote, 72u);
    const auto read = wave.GetSamplerChunk()->GetFirstLoop();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, WaveStream::SamplerChunk::LoopType::Backward);
    EXPECT_EQ(read->end, 1u);
    ASSERT_NE(wave.GetInstrumentChunk(), nullptr);
    ASSERT_TRUE(wave.GetInstrumentChunk()->IsComplete());
    EXPECT_EQ(wave.GetInstrumentChunk()->GetFields().fineTune, -10);
    EXPECT_EQ(wave.GetInstrumentChunk()->GetFields().highVelocity, 100);
    // The chunks behind the data must not be counted as frames.
    EXPECT_EQ(wave.GetSize(), 2);
}

TEST(WaveSamplerChunk, AppendingIsRefusedOnAReadStreamAndAfterOddData)
{
    MemoryStream odd(Stream::Mode::Write);
    WaveStream oddWave(odd);
    oddWave.SetFormat(8000, AudioSampleType::Monaural8Bit);
    const float frames[] = {0.0f, 0.5f, -0.5f};
    // Three 8-bit mono frames make 3 bytes, an odd data size.
    oddWave.Write<float>(3, frames);
    EXPECT_EQ(ResultCodeOf([&] { oddWave.AppendSamplerChunk(false); }), Core::E_FAIL);

    // This file has even data, so the refusal here comes from the stream's read mode alone.
    MemoryStream read(Stream::Mode::Read, WrittenWithSampler(60, nullptr));
    WaveStream readWave(read);
    EXPECT_EQ(ResultCodeOf([&] { readWave.AppendSamplerChunk(false); }), Core::E_FAIL);
}

} // namespace
} // namespace Orbilex::Multimedia
