/*
 * Checks that MemoryStream treats a byte vector as a read-only file: reads move the position and
 * come up short at the end, seeks may pass the end but not the start, and writes are refused. The
 * calls in a test build on each other, since each starts from the position that the one before it
 * left.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/MemoryStream.h"

namespace Orbilex::Core
{
namespace
{

// Takes a plain function pointer, so a lambda passed here cannot capture and gets the stream as
// its argument. S_OK means that nothing was raised.
HRESULT ResultCodeOf(void (*action)(MemoryStream&), MemoryStream& stream)
{
    try
    {
        action(stream);
    }
    catch (const ComException& e)
    {
        return e.GetResultCode();
    }
    return S_OK;
}

TEST(MemoryStream, ReadsLikeAFileThatEndsWithTheBytes)
{
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    MemoryStream stream(bytes);
    std::array<std::uint8_t, 3> buffer{};

    EXPECT_EQ(stream.Read(buffer.size(), buffer.data()), 3u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(stream.Read(buffer.size(), buffer.data()), 2u) << "the end gives fewer bytes, no error";
    EXPECT_EQ(stream.GetPosition(), 5);

    // Position 5 less 4 is 1, so the next read gives the second byte, which is 2.
    stream.Seek(-4, Stream::Origin::Current);
    EXPECT_EQ(stream.Read(1, buffer.data()), 1u);
    EXPECT_EQ(buffer[0], 2);
    // A seek past the end is allowed and does not grow the stream, whose size stays 5.
    stream.Seek(100, Stream::Origin::Begin);
    EXPECT_EQ(stream.Read(buffer.size(), buffer.data()), 0u) << "past the end reads nothing";
    EXPECT_EQ(stream.GetSize(), 5);
}

TEST(MemoryStream, EmptyBytesReadNothing)
{
    MemoryStream stream({});
    std::uint8_t byte = 0;
    EXPECT_EQ(stream.Read(1, &byte), 0u);
}

TEST(MemoryStream, RefusesWritesAndSeeksBeforeTheStart)
{
    const std::vector<std::uint8_t> bytes{1, 2};
    MemoryStream stream(bytes);
    EXPECT_EQ(ResultCodeOf([](MemoryStream& s) { s.Write(1, "x"); }, stream),
              HRESULT_FROM_WIN32(Win32Error::AccessDenied));
    EXPECT_EQ(ResultCodeOf([](MemoryStream& s) { s.Seek(-1, Stream::Origin::Begin); }, stream),
              HRESULT_FROM_WIN32(Win32Error::InvalidParameter));
    EXPECT_EQ(stream.GetPosition(), 0) << "a refused seek leaves the position";
}

} // namespace
} // namespace Orbilex::Core
