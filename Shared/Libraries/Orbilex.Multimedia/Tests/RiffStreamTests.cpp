/*
 * Checks how a tree of RIFF chunks is written, read back and verified, on an in-memory stream
 * whose bytes, position and seeks can be inspected. Typically a test attaches a RiffStream,
 * creates sub-chunks under its root, and then looks at sizes and positions or detaches and
 * compares the bytes. The expected numbers rest on one layout: an 8-byte header of identifier and
 * size, then the data, with the root's form type counted as 4 bytes of data. Sub-chunks are
 * created at the stream's present position, so they have to be opened in file order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ByteBuilder.h"
#include "MemoryStream.h"
#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "TestSupport/ComFailure.h"

namespace Orbilex::Multimedia
{
namespace
{

using Core::Stream;
using Testing::ByteBuilder;
using Testing::MemoryStream;
using Velmora::TestSupport::ResultCodeOf;
using Chunk = RiffStream::Chunk;

constexpr std::uint32_t FormType = MakeFourCC("TEST");

// Reads the little-endian size that follows the 4-byte identifier of the header at position. A
// header that is not wholly there makes at() throw, which fails the test instead of reading past
// the vector.
std::uint32_t SizeFieldAt(const MemoryStream& stream, std::size_t position)
{
    const std::vector<std::uint8_t>& bytes = stream.GetBytes();
    // The top byte is widened before its shift, because as an int a value of 0x80 or more would be
    // shifted into the sign bit.
    return bytes.at(position + 4) | bytes.at(position + 5) << 8 | bytes.at(position + 6) << 16 |
           static_cast<std::uint32_t>(bytes.at(position + 7)) << 24;
}

TEST(RiffStream, AttachingToAnEmptyWriteStreamWritesTheRootHeader)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    ASSERT_TRUE(riff.IsValid());
    // The form type already counts in memory, while the header in the stream says 0 until Detach
    // patches it to 4.
    EXPECT_EQ(riff.GetRoot()->GetSize(), 4);
    EXPECT_EQ(stream.GetBytes(), ByteBuilder().Header("RIFF", 0).Text("TEST").Get());
    riff.Detach();
    EXPECT_FALSE(riff.IsValid());
    EXPECT_EQ(stream.GetBytes(), ByteBuilder().Header("RIFF", 4).Text("TEST").Get());
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(RiffStream, SizesGrowThroughNestedChunksAndReachTheHeadersOnDetach)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& outer = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("LIST"));
    EXPECT_EQ(riff.GetRoot()->GetSize(), 12) << "a new sub-chunk grows its parent by its header at once";
    outer.Write(4, "INFO");
    Chunk& inner = outer.CreateChild<Chunk>(MakeFourCC("ICMT"));
    const std::vector<std::uint8_t> data(10, 0xAB);
    inner.Write(data.size(), data.data());
    EXPECT_EQ(inner.GetSize(), 10);
    // Each level adds its own 4 bytes of type and the 8-byte header of its sub-chunk: 4 + 8 + 10 =
    // 22 here, and 4 + 8 + 22 = 34 for the root.
    EXPECT_EQ(outer.GetSize(), 22);
    EXPECT_EQ(riff.GetRoot()->GetSize(), 34);
    // The headers on disk still carry the sizes written at creation.
    EXPECT_EQ(SizeFieldAt(stream, 0), 0u);

    riff.Detach();
    const std::vector<std::uint8_t> expected = ByteBuilder()
                                                   .Header("RIFF", 34)
                                                   .Text("TEST")
                                                   .Header("LIST", 22)
                                                   .Text("INFO")
                                                   .Header("ICMT", 10)
                                                   .Fill(10, 0xAB)
                                                   .Get();
    EXPECT_EQ(stream.GetBytes(), expected);
}

TEST(RiffStream, DetachPatchesRootFirstThenChildrenLastFirstEachEndingAtItsHeader)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& first = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("aaaa"));
    first.Write(2, "xy");
    Chunk& second = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("bbbb"));
    ASSERT_EQ(first.GetPosition(), 12);
    ASSERT_EQ(second.GetPosition(), 22);
    // Drops the seeks made while the chunks were created, so that only those of Detach are
    // compared.
    stream.seekTargets.clear();
    riff.Detach();
    // The root seeks to its size field at 4 and returns to 0 only after its children are done.
    // Between the two, the second chunk patches 26 and returns to 22, then the first patches 16
    // and returns to 12.
    EXPECT_EQ(stream.seekTargets, (std::vector<std::int64_t>{4, 22 + 4, 22, 12 + 4, 12, 0}));
    // The form type, the first chunk with its header (8 + 2), and the second, which is a header
    // alone.
    EXPECT_EQ(SizeFieldAt(stream, 0), 4u + 10 + 8);
    EXPECT_EQ(SizeFieldAt(stream, 12), 2u);
    EXPECT_EQ(SizeFieldAt(stream, 22), 0u);
}

TEST(RiffStream, ADestroyedChunkLeavesTheStreamAtItsHeader)
{
    MemoryStream stream(Stream::Mode::Write, std::vector<std::uint8_t>(5, 0));
    // Starts the chunk away from 0, so that a position counted from the start of the stream by
    // mistake would show.
    stream.Seek(5, Stream::Origin::Begin);
    {
        // Without a parent, growth ends at this chunk, and leaving the block is what completes it.
        Chunk standAlone(nullptr, stream, MakeFourCC("abcd"));
        Chunk& child = standAlone.CreateChild<Chunk>(MakeFourCC("efgh"));
        child.Write(3, "123");
        child.Complete();
        EXPECT_EQ(stream.GetPosition(), 13) << "completing a chunk leaves the stream at its header";
    }
    EXPECT_EQ(stream.GetPosition(), 5);
    // The child's header and data, 8 + 3. The child starts at 13, right after the 8-byte header at
    // 5.
    EXPECT_EQ(SizeFieldAt(stream, 5), 11u);
    EXPECT_EQ(SizeFieldAt(stream, 13), 3u);
}

TEST(RiffStream, DestructionWithoutDetachStillCompletesTheFile)
{
    // Declared outside the block because the destructor of riff still writes the sizes to it.
    MemoryStream stream(Stream::Mode::Write);
    {
        RiffStream riff(FormType);
        riff.Attach(stream);
        riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("abcd")).Write(1, "z");
    }
    EXPECT_EQ(SizeFieldAt(stream, 0), 4u + 9);
    EXPECT_EQ(SizeFieldAt(stream, 12), 1u);
}

TEST(RiffStream, DetachReportsAFailedSizePatchAndStillReleasesTheTree)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    // Set only after attaching, so that the root header is written and the first write to fail is
    // a size patch.
    stream.FailWritesAfter(0);
    EXPECT_EQ(ResultCodeOf([&] { riff.Detach(); }), Core::HRESULT_FROM_WIN32(Core::Win32Error::DiskFull));
    // The exception must not leave the tree attached, so the release has to happen on the failing
    // path too.
    EXPECT_FALSE(riff.IsValid());
}

TEST(RiffStream, WritesAndSeeksGrowAChunkOnlyBeyondItsEnd)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& outer = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("outr"));
    Chunk& inner = outer.CreateChild<Chunk>(MakeFourCC("innr"));
    const std::vector<std::uint8_t> ten(10, 1);
    inner.Write(ten.size(), ten.data());
    ASSERT_EQ(inner.GetSize(), 10);

    // Goes back to the start of the data; the 6 bytes overwrite the first of the 10 already
    // counted.
    inner.Seek(inner.GetDataPosition(), Stream::Origin::Begin);
    inner.Write(6, "abcdef");
    EXPECT_EQ(inner.GetSize(), 10) << "a write inside the chunk";

    // Writing 6 bytes from offset 8 ends at 14, so only the 4 bytes beyond the old end are added,
    // to this chunk and to both chunks above it.
    inner.Seek(inner.GetDataPosition() + 8, Stream::Origin::Begin);
    inner.Write(6, "abcdef");
    EXPECT_EQ(inner.GetSize(), 14);
    EXPECT_EQ(outer.GetSize(), 22);
    EXPECT_EQ(riff.GetRoot()->GetSize(), 34);

    // The position is at the end, 14, so moving on by 2 grows the chunk to 16 without a write, and
    // the chunks above by the same 2.
    inner.Seek(2, Stream::Origin::Current);
    EXPECT_EQ(inner.GetSize(), 16) << "a seek beyond the end";
    EXPECT_EQ(riff.GetRoot()->GetSize(), 36);
}

TEST(RiffStream, GrowthPastThirtyTwoBitsIsRefusedAndChangesNothing)
{
    MemoryStream stream(Stream::Mode::Write);
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& child = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("abcd"));
    // The root holds 12 bytes, the form type and the child's header, so it has 0xFFFFFFFF - 12
    // left, while the empty child could still take the full 0xFFFFFFFF.
    const std::int64_t rootRoom = 0xFFFFFFFFll - riff.GetRoot()->GetSize();
    EXPECT_EQ(ResultCodeOf([&] { child.Grow(rootRoom + 1); }), Core::E_FAIL)
        << "the root has less room than the child";
    // Both sizes must be as before, so a chunk may not keep its growth when one above it refuses.
    EXPECT_EQ(child.GetSize(), 0);
    EXPECT_EQ(riff.GetRoot()->GetSize(), 12);
    // Exactly the remaining room is accepted. Calling Grow directly reaches the limit without
    // writing four gigabytes of data.
    child.Grow(rootRoom);
    EXPECT_EQ(riff.GetRoot()->GetSize(), 0xFFFFFFFFll);
}

TEST(RiffStream, ReadNeverPassesTheChunkEnd)
{
    // The empty chunk after "abcd" gives a read that ran over the end real bytes to return, so the
    // limit is tested against the chunk and not against the end of the stream.
    MemoryStream stream(Stream::Mode::Read, ByteBuilder()
                                                .Header("RIFF", 4 + 18 + 8)
                                                .Text("TEST")
                                                .Header("abcd", 10)
                                                .Fill(10, 7)
                                                .Header("next", 0)
                                                .Get());
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& chunk = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("abcd"));
    std::vector<std::uint8_t> buffer(100, 0);
    EXPECT_EQ(chunk.Read(buffer.size(), buffer.data()), 10u);
    // At the end of the chunk a read returns 0 and raises nothing.
    EXPECT_EQ(chunk.Read(buffer.size(), buffer.data()), 0u);
    EXPECT_EQ(buffer[9], 7);
}

TEST(RiffStream, ConsistencyAddsOwnSizeAndEachChildWithItsHeader)
{
    struct Case
    {
        std::uint32_t firstSize;
        std::uint32_t rootSize;
        bool consistent;
    };
    // With a first chunk of 18 bytes the sum is 4 + 26 + 12 + 108 = 150, and one less or one more
    // is refused. With 17 bytes it is 149, and the 150 that a pad byte would give is wrong.
    const Case cases[] = {
        {18, 4 + 26 + 12 + 108, true},
        {18, 149, false},
        {18, 151, false},
        {17, 4 + 25 + 12 + 108, true}, // pad bytes are not counted
        {17, 150, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rootSize);
        MemoryStream stream(Stream::Mode::Read, ByteBuilder()
                                                    .Header("RIFF", c.rootSize)
                                                    .Text("TEST")
                                                    .Header("aaaa", c.firstSize)
                                                    .Fill(c.firstSize, 0)
                                                    .Header("bbbb", 4)
                                                    .Fill(4, 0)
                                                    .Header("cccc", 100)
                                                    .Fill(100, 0)
                                                    .Get());
        RiffStream riff(FormType);
        riff.Attach(stream);
        RiffStream::RiffChunk& root = *riff.GetRoot();
        for (const std::uint32_t id : {MakeFourCC("aaaa"), MakeFourCC("bbbb"), MakeFourCC("cccc")})
        {
            const Chunk& child = root.CreateChild<Chunk>(id);
            // Creating a child leaves the stream at its data, so it has to be moved to where the
            // next header begins. The end position is not rounded up for the odd size of 17, and
            // the next chunk is found right there.
            stream.Seek(child.GetEndPosition(), Stream::Origin::Begin);
        }
        EXPECT_EQ(root.IsConsistent(), c.consistent);
    }
}

TEST(RiffStream, AnInconsistentSubtreeMakesTheRootInconsistent)
{
    // The root adds up by itself: 4 for the form type, 8 for the list's header and 20 for its data
    // give the 32 stated.
    MemoryStream stream(Stream::Mode::Read, ByteBuilder()
                                                .Header("RIFF", 4 + 8 + 20)
                                                .Text("TEST")
                                                .Header("LIST", 20)
                                                .Text("INFO")
                                                .Header("ICMT", 9)
                                                .Fill(8, 0)
                                                .Get());
    RiffStream riff(FormType);
    riff.Attach(stream);
    Chunk& list = riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("LIST"));
    // Steps over "INFO", so that the next header is read at 24 and not at 20.
    list.Seek(4, Stream::Origin::Current);
    // The header states 9 bytes where the list has room for 8; creating the chunk does not refuse
    // that.
    list.CreateChild<Chunk>(MakeFourCC("ICMT"));
    // A plain chunk counts all its data as its own, so with a sub-chunk it never adds up, and the root,
    // whose own sizes do add up, is inconsistent through it.
    EXPECT_FALSE(list.IsConsistent());
    EXPECT_FALSE(riff.GetRoot()->IsConsistent());
}

TEST(RiffStream, DamagedOrForeignRootsAreRefusedWithTheStreamBackAtTheStart)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The first three have no whole header and are tried in Read mode only, the other five in both
    // modes. In the last one the form type is present and correct, so the stated size of 3 alone
    // must cause the refusal.
    const Case cases[] = {
        {"empty", {}},
        {"only the identifier", ByteBuilder().Text("RIFF").Get()},
        {"header cut in the size", ByteBuilder().Text("RIFF").Fill(3, 0).Get()},
        {"no form type", ByteBuilder().Header("RIFF", 4).Get()},
        {"form type cut short", ByteBuilder().Header("RIFF", 4).Text("TES").Get()},
        {"big-endian container", ByteBuilder().Header("RIFX", 4).Text("TEST").Get()},
        {"another form type", ByteBuilder().Header("RIFF", 4).Text("AVI ").Get()},
        {"a size that cannot hold the form type", ByteBuilder().Header("RIFF", 3).Text("TEST").Get()},
    };
    for (const Case& c : cases)
    {
        for (const Stream::Mode mode : {Stream::Mode::Read, Stream::Mode::ReadWrite})
        {
            if (mode == Stream::Mode::ReadWrite && c.bytes.size() < 8)
            {
                continue; // no whole header: a read-write stream starts a new file there
            }
            SCOPED_TRACE(c.name);
            MemoryStream stream(mode, c.bytes);
            RiffStream riff(FormType);
            EXPECT_EQ(ResultCodeOf([&] { riff.Attach(stream); }), Core::E_FAIL);
            EXPECT_FALSE(riff.IsValid());
            EXPECT_EQ(stream.GetPosition(), 0);
            EXPECT_EQ(stream.GetBytes(), c.bytes) << "nothing is written into a refused file";
        }
    }
}

TEST(RiffStream, AChunkOfAnotherIdentifierIsRefusedWhereItStands)
{
    MemoryStream stream(Stream::Mode::Read,
                        ByteBuilder().Header("RIFF", 12).Text("TEST").Header("abcd", 0).Get());
    RiffStream riff(FormType);
    riff.Attach(stream);
    EXPECT_EQ(ResultCodeOf([&] { riff.GetRoot()->CreateChild<Chunk>(MakeFourCC("wxyz")); }), Core::E_FAIL);
    // The stream is back at the header of the refused chunk, so another identifier can be tried
    // there, and the tree has gained no child.
    EXPECT_EQ(stream.GetPosition(), 12);
    EXPECT_TRUE(riff.GetRoot()->GetChildren().empty());
}

TEST(RiffStream, AModeOutsideTheThreeIsUnexpected)
{
    // The test stream reports whatever mode it is given, so a value that is no real mode can be
    // passed in. The result has to differ from the E_FAIL of a damaged file.
    MemoryStream stream(static_cast<Stream::Mode>(0));
    RiffStream riff(FormType);
    EXPECT_EQ(ResultCodeOf([&] { riff.Attach(stream); }), Core::E_UNEXPECTED);
    EXPECT_FALSE(riff.IsValid());
}

TEST(RiffStream, ReadWriteReadsAnExistingFileAndAppendsNewChunksAtItsEnd)
{
    MemoryStream stream(Stream::Mode::ReadWrite,
                        ByteBuilder().Header("RIFF", 4 + 10).Text("TEST").Header("abcd", 2).Text("hi").Get());
    RiffStream riff(FormType);
    riff.Attach(stream);
    RiffStream::RiffChunk& root = *riff.GetRoot();
    EXPECT_EQ(root.GetSize(), 14);
    const Chunk& existing = root.CreateChild<Chunk>(MakeFourCC("abcd"));
    EXPECT_EQ(existing.GetSize(), 2);
    // The existing chunk ends at 12 + 8 + 2 = 22, which is also the end of the stream, so the next
    // child is written as a new chunk where the one before was read.
    stream.Seek(existing.GetEndPosition(), Stream::Origin::Begin);
    Chunk& added = root.CreateChild<Chunk>(MakeFourCC("efgh"));
    added.Write(3, "new");
    // The 14 bytes read from the file grow by a header and its data, 8 + 3.
    EXPECT_EQ(root.GetSize(), 25);
    riff.Detach();
    EXPECT_EQ(stream.GetBytes(), ByteBuilder()
                                     .Header("RIFF", 25)
                                     .Text("TEST")
                                     .Header("abcd", 2)
                                     .Text("hi")
                                     .Header("efgh", 3)
                                     .Text("new")
                                     .Get());
}

TEST(RiffStream, ReadWriteOnAnEmptyStreamStartsANewFile)
{
    // With no header to read, ReadWrite has to give the same bytes as Write does on an empty
    // stream.
    MemoryStream stream(Stream::Mode::ReadWrite);
    RiffStream riff(FormType);
    riff.Attach(stream);
    riff.Detach();
    EXPECT_EQ(stream.GetBytes(), ByteBuilder().Header("RIFF", 4).Text("TEST").Get());
}

} // namespace
} // namespace Orbilex::Multimedia
