/*
 * Checks WaveWriter, which writes a WAVE file from front to back, against WaveStream, which goes
 * back to complete its sizes. Each Layout is written by both, and the bytes must be equal.
 * WaveWriter has to be told the frame count at construction, and Finish must come after exactly
 * that many frames have been written. Where WaveStream cannot serve as the model, the result is
 * read back instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "MemoryStream.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Orbilex/Multimedia/WaveWriter.h"
#include "WaveTestNames.h"

namespace Orbilex::Multimedia
{
namespace
{

using namespace Testing;
using SamplerChunk = WaveStream::SamplerChunk;

// One file to be written by both writers. The frames are stereo floats even for a mono type, so
// both writers also have to mix down and convert alike.
struct Layout
{
    AudioSampleType type;
    std::int32_t rate;
    std::vector<StereoSample<float>> frames;
    std::optional<WaveWriter::Sampler> sampler;
};

// The file as the stream that writes in place lays it out, going back to complete the sizes.
std::vector<std::uint8_t> ByWaveStream(const Layout& layout)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveStream wave(stream);
    wave.SetFormat(layout.rate, layout.type);
    wave.Write(layout.frames.size(), layout.frames.data());
    if (layout.sampler)
    {
        auto& chunk = wave.AppendSamplerChunk(layout.sampler->loop.has_value());
        auto header = layout.sampler->header;
        // SetHeader gets a whole header, so the loop count that the appended chunk already has is
        // carried over. Otherwise the count in the layout's header, which Looping leaves unset,
        // would replace it.
        header.loopCount = chunk.GetHeader().loopCount;
        chunk.SetHeader(header);
        if (layout.sampler->loop)
        {
            chunk.SetFirstLoop(*layout.sampler->loop);
        }
    }
    wave.Detach();
    return stream.GetBytes();
}

// The same front to back, in pieces, on a stream that is never sent back.
std::vector<std::uint8_t> ByWaveWriter(const Layout& layout)
{
    MemoryStream stream(Stream::Mode::Write);
    WaveWriter writer(stream, layout.rate, layout.type, layout.frames.size(), layout.sampler);
    // Five frames are written as 2 and 3, and an empty layout as two writes of 0 frames, which
    // must be accepted.
    const std::size_t half = layout.frames.size() / 2;
    writer.Write(half, layout.frames.data());
    writer.Write(layout.frames.size() - half, layout.frames.data() + half);
    writer.Finish();
    EXPECT_TRUE(stream.seekTargets.empty());
    return stream.GetBytes();
}

WaveWriter::Sampler Looping(std::uint32_t start, std::uint32_t end)
{
    WaveWriter::Sampler sampler;
    sampler.header.unityNote = 67;
    sampler.header.samplePeriod = 20833;
    // The loop is optional and starts out empty, so it has to be created before its fields are
    // set.
    sampler.loop.emplace();
    sampler.loop->start = start;
    sampler.loop->end = end;
    return sampler;
}

TEST(WaveWriter, WritesTheLayoutOfTheStreamThatGoesBack)
{
    const std::vector<StereoSample<float>> frames{{0.5f, -0.25f}, {1.0f, -1.0f}, {0.125f, 0.0f},
                                                  {-0.75f, 0.375f}, {2.0f, -3.0f}};
    // The cases are a sampler with a loop, no sampler, a sampler without a loop, and no frames at
    // all. Their data sizes of 20, 20, 30 and 0 bytes are even, so no padding is involved here.
    const Layout layouts[] = {
        {AudioSampleType::MonauralFloat, 48000, frames, Looping(1, 4)},
        {AudioSampleType::Stereo16Bit, 44100, frames, std::nullopt},
        {AudioSampleType::Stereo24Bit, 96000, frames, WaveWriter::Sampler{}},
        {AudioSampleType::MonauralFloat, 32000, {}, std::nullopt},
    };
    for (const Layout& layout : layouts)
    {
        EXPECT_EQ(ByWaveWriter(layout), ByWaveStream(layout)) << static_cast<int>(layout.type);
    }
}

// Five 24-bit mono frames are 15 bytes: RIFF pads them to even before the sampler chunk, which the stream
// that goes back cannot append at all.
TEST(WaveWriter, PadsDataOfOddSizeBeforeTheSamplerChunk)
{
    const Layout layout{AudioSampleType::Monaural24Bit, 48000, std::vector<StereoSample<float>>(5), Looping(2, 4)};
    MemoryStream written(Stream::Mode::Write);
    WaveWriter writer(written, layout.rate, layout.type, 5, layout.sampler);
    writer.Write(layout.frames.size(), layout.frames.data());
    writer.Finish();
    MemoryStream stream(Stream::Mode::Read, written.GetBytes());
    EXPECT_EQ(stream.GetSize() % 2, 0);
    WaveStream wave(stream);
    // The padding byte must not count as data: 15 bytes at 3 per frame are 5 frames.
    EXPECT_EQ(wave.GetSize(), 5);
    ASSERT_NE(wave.GetSamplerChunk(), nullptr);
    EXPECT_EQ(wave.GetSamplerChunk()->GetHeader().unityNote, 67u);
    ASSERT_TRUE(wave.GetSamplerChunk()->GetFirstLoop().has_value());
    EXPECT_EQ(wave.GetSamplerChunk()->GetFirstLoop()->start, 2u);
}

TEST(WaveWriter, RefusesMoreOrFewerFramesThanAnnounced)
{
    const std::vector<float> frames(4, 0.5f);
    MemoryStream stream(Stream::Mode::Write);
    WaveWriter writer(stream, 48000, AudioSampleType::MonauralFloat, 3);
    // The refused call must not use up any of the 3 announced frames, since the next write of 2
    // has to succeed. Finish then fails because one frame is missing.
    EXPECT_EQ(ResultCodeOf([&] { writer.Write(4, frames.data()); }), Core::E_FAIL);
    writer.Write(2, frames.data());
    EXPECT_EQ(ResultCodeOf([&] { writer.Finish(); }), Core::E_FAIL);
    // A count whose data would not fit the sizes' 32 bits is refused before anything is written.
    MemoryStream large(Stream::Mode::Write);
    // 1u << 29 frames of 8 bytes are 4294967296 bytes, one more than 32 bits can hold.
    EXPECT_EQ(ResultCodeOf([&] { WaveWriter(large, 48000, AudioSampleType::StereoFloat, 1u << 29); }),
              Core::E_FAIL);
    EXPECT_TRUE(large.GetBytes().empty());
}

} // namespace
} // namespace Orbilex::Multimedia
