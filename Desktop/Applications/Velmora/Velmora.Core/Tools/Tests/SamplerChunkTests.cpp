/*
 * Builds RIFF files byte by byte in memory and checks which unity note SamplerChunk::ReadUnityNote
 * finds in them. AppendWord and AppendChunk write the raw parts, SamplerData and FormatAndData
 * supply chunks, RiffFile puts the header before them, and ReadFrom hands the bytes to the reader
 * through a MemoryStream. Sizes are passed apart from the data, so a case can claim more or less
 * than it holds. ReadFrom also checks that the reader puts the stream's position back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Tools/SamplerChunk.h"

namespace Velmora::Core::Tools
{
namespace
{

using Orbilex::Core::Stream;

// Bytes in memory behind the stream interface, so that each case states its file inline.
class MemoryStream : public Stream
{
public:
    explicit MemoryStream(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

    bool IsOpen() const override { return true; }
    Mode GetMode() const override { return Mode::Read; }
    std::int64_t GetSize() const override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t GetPosition() const override { return position; }
    void Seek(std::int64_t offset, Origin origin) override
    {
        position = (origin == Origin::Begin ? 0 : position) + offset;
    }
    std::uint64_t Read(std::uint64_t size, void* buffer) override
    {
        // Seek clamps nothing, so the position can lie beyond the bytes: ReadFrom seeks to 7 even
        // in the empty file, which gives -7 here. Without the floor of 0 the cast below would make
        // that a huge count.
        const std::int64_t available = std::max<std::int64_t>(0, GetSize() - position);
        const auto count = std::min<std::uint64_t>(size, static_cast<std::uint64_t>(available));
        // An empty file has no storage, which memcpy must not be given even for no bytes.
        if (count > 0)
        {
            std::memcpy(buffer, bytes.data() + position, count);
        }
        position += static_cast<std::int64_t>(count);
        return count;
    }
    void Write(std::uint64_t, const void*) override { FAIL() << "the reader writes nothing"; }

private:
    std::vector<unsigned char> bytes;
    std::int64_t position = 0;
};

void AppendWord(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    // Lowest byte first, as RIFF stores numbers: 20833 (0x5161) becomes 61 51 00 00.
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Writes the size as given, whatever the data holds, and adds no pad byte: a caller with an odd
// size puts that byte into the data. The id needs at least four characters.
void AppendChunk(std::vector<unsigned char>& bytes, const char* id, std::uint32_t size,
                 const std::vector<unsigned char>& data)
{
    bytes.insert(bytes.end(), id, id + 4);
    AppendWord(bytes, size);
    bytes.insert(bytes.end(), data.begin(), data.end());
}

std::vector<unsigned char> SamplerData(std::uint32_t unityNote)
{
    std::vector<unsigned char> data;
    // The unity note is the fourth word, so it takes bytes 12 to 15 of the 36.
    for (const std::uint32_t word : {0u, 0u, 20833u, unityNote, 0u, 0u, 0u, 0u, 0u})
    {
        AppendWord(data, word);
    }
    return data;
}

// "RIFF", its size (the bytes that follow unless given), "WAVE" and the chunks.
std::vector<unsigned char> RiffFile(const std::vector<unsigned char>& chunks, const char* form = "WAVE",
                                    std::int64_t riffSize = -1)
{
    std::vector<unsigned char> bytes{'R', 'I', 'F', 'F'};
    // With FormatAndData (36 bytes) and a full sampler chunk (8 + 36 = 44) this gives 4 + 80 = 84,
    // in a file of 92 bytes.
    AppendWord(bytes, static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : 4 + std::int64_t(chunks.size())));
    bytes.insert(bytes.end(), form, form + 4);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

std::vector<unsigned char> FormatAndData()
{
    std::vector<unsigned char> chunks;
    AppendChunk(chunks, "fmt ", 16, {1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0});
    AppendChunk(chunks, "data", 4, {1, 2, 3, 4});
    return chunks;
}

std::optional<int> ReadFrom(const std::vector<unsigned char>& bytes)
{
    MemoryStream stream(bytes);
    // A start other than 0 tells a reader that restores the position from one that merely rewinds.
    stream.Seek(7, Stream::Origin::Begin);
    const auto note = SamplerChunk::ReadUnityNote(stream);
    EXPECT_EQ(stream.GetPosition(), 7) << "the stream goes back where it stood";
    return note;
}

TEST(SamplerChunk, FindsTheUnityNoteAfterOtherChunks)
{
    auto chunks = FormatAndData();
    AppendChunk(chunks, "smpl", 36, SamplerData(60));
    EXPECT_EQ(ReadFrom(RiffFile(chunks)), 60);
}

TEST(SamplerChunk, SkipsThePadByteOfAnOddChunk)
{
    std::vector<unsigned char> chunks;
    // Claims 17 bytes and writes 18, the last being the pad byte. A reader that did not skip it
    // would take "xsmp" for the next id.
    AppendChunk(chunks, "id3 ", 17, std::vector<unsigned char>(18, 'x'));
    AppendChunk(chunks, "smpl", 36, SamplerData(127));
    EXPECT_EQ(ReadFrom(RiffFile(chunks)), 127);
}

TEST(SamplerChunk, TakesTheFirstOfTwoChunks)
{
    std::vector<unsigned char> chunks;
    AppendChunk(chunks, "smpl", 36, SamplerData(0));
    AppendChunk(chunks, "smpl", 36, SamplerData(72));
    // 0 is a valid note and must not be taken for a missing one.
    EXPECT_EQ(ReadFrom(RiffFile(chunks)), 0);
}

TEST(SamplerChunk, GivesNoneWithoutAUsableNote)
{
    const auto withSampler = [](std::uint32_t size, const std::vector<unsigned char>& data)
    {
        auto chunks = FormatAndData();
        AppendChunk(chunks, "smpl", size, data);
        return chunks;
    };
    std::vector<unsigned char> hugeChunkFirst;
    // This odd size and its pad byte add up to 0x100000000, which is 0 in 32 bits.
    AppendChunk(hugeChunkFirst, "LIST", 0xFFFFFFFF, {0, 0, 0, 0});
    AppendChunk(hugeChunkFirst, "smpl", 36, SamplerData(60));
    auto noteCutShort = RiffFile(withSampler(36, SamplerData(60)));
    // Keeps 14 of the 36 data bytes, and so two of the note's four.
    noteCutShort.resize(noteCutShort.size() - 36 + 14);
    // A 12-byte chunk followed by bytes that would read as note 60 if the reader ran past it.
    auto shortChunk = withSampler(12, SamplerData(0));
    std::copy_n(SamplerData(60).begin() + 12, 4, shortChunk.end() - 36 + 12);
    // In the case with a RIFF size of 4 + 36, the form type and FormatAndData's chunks fill the
    // size exactly, so the sampler chunk starts where the RIFF chunk ends.
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"no sampler chunk", RiffFile(FormatAndData())},
        {"note above 127", RiffFile(withSampler(36, SamplerData(128)))},
        {"chunk too short for the note", RiffFile(shortChunk)},
        {"file ends inside the note", noteCutShort},
        {"sampler chunk after the RIFF chunk's end",
         RiffFile(withSampler(36, SamplerData(60)), "WAVE", 4 + 36)},
        {"a chunk claiming 4 GiB hides the rest", RiffFile(hugeChunkFirst)},
        {"form type other than WAVE", RiffFile(withSampler(36, SamplerData(60)), "AVI ")},
        {"big-endian RIFX",
         [&]
         {
             auto bytes = RiffFile(withSampler(36, SamplerData(60)));
             bytes[3] = 'X';
             return bytes;
         }()},
        {"header cut short", {'R', 'I', 'F', 'F', 0x10}},
        {"empty", {}},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(ReadFrom(testCase.bytes), std::nullopt) << testCase.what;
    }
}

} // namespace
} // namespace Velmora::Core::Tools
