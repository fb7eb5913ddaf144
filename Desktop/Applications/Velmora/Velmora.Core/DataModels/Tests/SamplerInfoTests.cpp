/*
 * Builds small WAVE files in memory and checks which note, loop and tuning SamplerInfo takes from
 * their "smpl" and "inst" chunks. SamplerData and InstrumentData make the contents of a chunk,
 * AppendChunk puts an id and size before them, RiffFile wraps the chunks and ReadFrom parses the
 * result. The chunks under test follow those of FormatAndData, whose 100 frames set the limit for
 * loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DataModels/SamplerInfo.h"
#include "Orbilex/Core/MemoryStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Low byte first, as RIFF stores numbers: 20833 (0x5161) becomes 0x61, 0x51, 0, 0.
void AppendWord(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// The size is written as given and not taken from the data, so a test can declare fewer bytes than
// it appends. No pad byte is added: after an odd chunk the caller has to append one before the
// next.
void AppendChunk(std::vector<unsigned char>& bytes, const char* id, std::uint32_t size,
                 const std::vector<unsigned char>& data)
{
    bytes.insert(bytes.end(), id, id + 4);
    AppendWord(bytes, size);
    bytes.insert(bytes.end(), data.begin(), data.end());
}

// A header and, with loops, one loop record per loop counted.
std::vector<unsigned char> SamplerData(std::uint32_t unityNote, std::uint32_t fraction = 0,
                                       std::vector<std::uint32_t> loop = {}, std::uint32_t loopCount = 1)
{
    std::vector<unsigned char> data;
    // Without a loop the count is 0 whatever was passed. With one, a loopCount of 0 gives a record
    // that the header does not announce.
    const std::uint32_t loops = loop.empty() ? 0u : loopCount;
    // Nine words make 36 bytes. The unity note is the fourth, at offset 12, which the tests with
    // shortened chunks depend on.
    for (const std::uint32_t word : {0u, 0u, 20833u, unityNote, fraction, 0u, 0u, loops, 0u})
    {
        AppendWord(data, word);
    }
    // A loop has to hold three values: type, start and end. Its record adds 24 bytes.
    if (!loop.empty())
    {
        // Cue point, type, start, end, fraction, play count.
        for (const std::uint32_t word : {0u, loop[0], loop[1], loop[2], 0u, 0u})
        {
            AppendWord(data, word);
        }
    }
    return data;
}

// The seven bytes of an "inst" chunk: note, fine tune, gain, low and high key, low and high
// velocity. Negative values are stored in two's complement, so a gain of -6 becomes 0xFA.
std::vector<unsigned char> InstrumentData(std::uint8_t note, std::int8_t fineTune, std::int8_t gain)
{
    return {note, static_cast<unsigned char>(fineTune), static_cast<unsigned char>(gain), 48, 72, 1, 127};
}

// "RIFF", its size (the bytes that follow unless given), "WAVE" and the chunks.
std::vector<unsigned char> RiffFile(const std::vector<unsigned char>& chunks, const char* form = "WAVE",
                                    std::int64_t riffSize = -1)
{
    std::vector<unsigned char> bytes{'R', 'I', 'F', 'F'};
    // The size leaves out "RIFF" and itself but counts the four bytes of the form: 232 bytes of
    // chunks give 236.
    AppendWord(bytes, static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : 4 + std::int64_t(chunks.size())));
    bytes.insert(bytes.end(), form, form + 4);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

// 16-bit mono at 48 kHz with 100 frames.
std::vector<unsigned char> FormatAndData()
{
    std::vector<unsigned char> chunks;
    // The bytes 0x80, 0xBB are 48000 and 0, 0x77, 1 are 96000 bytes per second. At 2 bytes per
    // frame, the 200 bytes of data below make 100 frames.
    AppendChunk(chunks, "fmt ", 16, {1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0});
    AppendChunk(chunks, "data", 200, std::vector<unsigned char>(200, 0));
    return chunks;
}

// Both streams are gone when the caller uses the result, so SamplerInfo has to take what it needs
// in its constructor.
SamplerInfo ReadFrom(const std::vector<unsigned char>& bytes)
{
    Orbilex::Core::MemoryStream stream(bytes);
    const Orbilex::Multimedia::WaveStream wave(stream);
    return SamplerInfo(wave);
}

std::vector<unsigned char> WithChunk(const char* id, const std::vector<unsigned char>& data)
{
    auto chunks = FormatAndData();
    AppendChunk(chunks, id, static_cast<std::uint32_t>(data.size()), data);
    return RiffFile(chunks);
}

TEST(SamplerInfo, FindsTheUnityNoteAfterOtherChunks)
{
    EXPECT_EQ(ReadFrom(WithChunk("smpl", SamplerData(60))).GetUnityNote(), 60);
}

TEST(SamplerInfo, SkipsThePadByteOfAnOddChunk)
{
    auto chunks = FormatAndData();
    // The chunk declares 17 bytes but occupies 18. A reader that moved on by 17 would look for the
    // next id one byte too early.
    std::vector<unsigned char> tag(17, 'x');
    tag.push_back(0);
    AppendChunk(chunks, "id3 ", 17, tag);
    AppendChunk(chunks, "smpl", 36, SamplerData(127));
    EXPECT_EQ(ReadFrom(RiffFile(chunks)).GetUnityNote(), 127);
}

TEST(SamplerInfo, TakesTheFirstOfTwoChunks)
{
    auto chunks = FormatAndData();
    // Note 0 is valid. It must win over the later 72 and not be mistaken for a missing note.
    AppendChunk(chunks, "smpl", 36, SamplerData(0));
    AppendChunk(chunks, "smpl", 36, SamplerData(72));
    EXPECT_EQ(ReadFrom(RiffFile(chunks)).GetUnityNote(), 0);
}

TEST(SamplerInfo, GivesNoneWithoutAUsableNote)
{
    auto noteCutShort = WithChunk("smpl", SamplerData(60));
    // Keeps 14 of the chunk's 36 bytes. The note occupies bytes 12 to 15, so the file ends halfway
    // through it while the declared sizes stay the same.
    noteCutShort.resize(noteCutShort.size() - 36 + 14);
    // A 12-byte chunk followed by bytes that would read as note 60 if the reader ran past it.
    auto shortChunk = FormatAndData();
    AppendChunk(shortChunk, "smpl", 12, SamplerData(0));
    // Overwrites the four bytes right behind the declared 12 with the note word of 60.
    std::copy_n(SamplerData(60).begin() + 12, 4, shortChunk.end() - 36 + 12);
    auto afterTheEnd = FormatAndData();
    // Computed before the sampler chunk is added, so that chunk lies in the file but outside the
    // declared RIFF size.
    const auto riffSize = static_cast<std::int64_t>(4 + afterTheEnd.size());
    AppendChunk(afterTheEnd, "smpl", 36, SamplerData(60));
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"no sampler chunk", RiffFile(FormatAndData())},
        {"note above 127", WithChunk("smpl", SamplerData(128))},
        {"chunk too short for the note", RiffFile(shortChunk)},
        {"file ends inside the note", noteCutShort},
        {"sampler chunk after the RIFF chunk's end", RiffFile(afterTheEnd, "WAVE", riffSize)},
        {"instrument chunk of 6 bytes", WithChunk("inst", {60, 0, 0, 0, 127, 1})},
        {"instrument note above 127", WithChunk("inst", InstrumentData(128, 0, 0))},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadFrom(c.bytes).GetUnityNote(), std::nullopt) << c.what;
    }
}

TEST(SamplerInfo, KeepsTheFirstLoopOnlyWhenItLiesWithinTheFrames)
{
    const struct
    {
        const char* what;
        std::vector<unsigned char> data;
        bool isUsable;
        // Not simply the opposite of isUsable: when the header counts no loop, neither getter
        // returns one.
        bool isUnusable;
    } cases[] = {
        {"loop 10 to 99 of 100 frames", SamplerData(60, 0, {0, 10, 99}), true, false},
        {"a one-frame loop", SamplerData(60, 0, {0, 50, 50}), true, false},
        {"end beyond the frames", SamplerData(60, 0, {0, 10, 100}), false, true},
        {"end before start", SamplerData(60, 0, {0, 20, 10}), false, true},
        {"loop record but no loop counted", SamplerData(60, 0, {0, 10, 99}, 0), false, false},
    };
    // The end is the last frame played, not the one after it: 99 fits in 100 frames, 100 does not,
    // and 50 to 50 is one frame.
    for (const auto& c : cases)
    {
        const SamplerInfo info = ReadFrom(WithChunk("smpl", c.data));
        EXPECT_EQ(info.GetLoop().has_value(), c.isUsable) << c.what;
        EXPECT_EQ(info.GetUnusableLoop().has_value(), c.isUnusable) << c.what;
    }
    // Type 1 this time, to tell it from the zeros used above.
    const auto loop = ReadFrom(WithChunk("smpl", SamplerData(60, 0, {1, 10, 99}))).GetLoop();
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->start, 10u);
    EXPECT_EQ(loop->end, 99u);
    EXPECT_EQ(loop->type, SamplerInfo::LoopType::Alternating);
}

TEST(SamplerInfo, TheInstrumentChunkTunesAndKeysBeforeThePitchFraction)
{
    // Half a semitone above its note: to be shifted down by 50 cents.
    const SamplerInfo sampler = ReadFrom(WithChunk("smpl", SamplerData(62, 0x80000000u)));
    // The fraction counts in units of 1/2^32 semitone: 0x80000000 is one half, or 50 cents, and
    // the correction has the opposite sign.
    EXPECT_DOUBLE_EQ(sampler.GetTuneCents(), -50.0);
    EXPECT_EQ(sampler.GetInstrument(), std::nullopt);

    auto chunks = FormatAndData();
    AppendChunk(chunks, "smpl", 36, SamplerData(62, 0x80000000u));
    AppendChunk(chunks, "inst", 7, InstrumentData(64, 30, -6));
    // The pad byte for the seven-byte chunk, added before RiffFile so that the RIFF size includes
    // it.
    chunks.push_back(0);
    const SamplerInfo both = ReadFrom(RiffFile(chunks));
    // The instrument's 30 cents replace the -50 of the sampler chunk; the two are not added up.
    EXPECT_DOUBLE_EQ(both.GetTuneCents(), 30.0);
    EXPECT_EQ(both.GetUnityNote(), 64);
    // The sampler chunk's own note stays available although the instrument's 64 takes precedence.
    EXPECT_EQ(both.GetSamplerUnityNote(), 62);
    ASSERT_TRUE(both.GetInstrument());
    EXPECT_EQ(both.GetInstrument()->gainDecibels, -6);
    EXPECT_EQ(both.GetInstrument()->lowKey, 48);
    EXPECT_EQ(both.GetInstrument()->highKey, 72);
}

} // namespace
} // namespace Velmora::Core::DataModels
