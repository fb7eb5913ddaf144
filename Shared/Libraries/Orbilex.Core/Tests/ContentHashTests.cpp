/*
 * Checks two properties of the content hash: feeding the bytes in pieces gives the same value as
 * hashing them at once, and different contents give different values. The inputs are generated
 * from a fixed formula, so a failure can be repeated, and the messages name the size or position
 * concerned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "Orbilex/Core/ContentHash.h"

namespace Orbilex::Core
{
namespace
{

std::vector<std::uint8_t> Bytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The cast keeps the low eight bits: index 0 gives 11, index 1 gives 48 and index 7 gives
        // 270 - 256 = 14. As 37 is odd, no value repeats within 256 bytes.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

TEST(ContentHash, TheSameBytesGiveTheSameValueHoweverTheyAreCutIntoPieces)
{
    const std::vector<std::uint8_t> bytes = Bytes(131);
    const std::uint64_t whole = ContentHash::Of(bytes);
    for (std::size_t first = 0; first <= bytes.size(); ++first)
    {
        for (const std::size_t second : {std::size_t{0}, std::size_t{1}, std::size_t{32}, std::size_t{33}})
        {
            // Keeps the middle piece inside the data: with first at 120 and second at 32 only 11
            // bytes remain, so the last piece is empty.
            const std::size_t middle = std::min(bytes.size() - first, second);
            ContentHash hash;
            hash.Add(std::span(bytes).first(first));
            hash.Add(std::span(bytes).subspan(first, middle));
            hash.Add(std::span(bytes).subspan(first + middle));
            EXPECT_EQ(hash.GetValue(), whole) << first << " then " << middle;
        }
    }
}

// A file written part way, cut, or with one byte changed anywhere must not pass for the file recorded.
TEST(ContentHash, ALengthOrAByteChangedGivesAnotherValue)
{
    std::set<std::uint64_t> values;
    for (std::size_t size = 0; size <= 70; ++size)
    {
        // The insertion reports false when the value is already in the set, which means that two
        // inputs collided. The zero-filled inputs below go into the same set.
        EXPECT_TRUE(values.insert(ContentHash::Of(Bytes(size))).second) << size;
    }
    // Zeros of different lengths, as an empty sample memory holds them.
    for (const std::size_t size : {1, 8, 31, 32, 33, 64, 4096})
    {
        EXPECT_TRUE(values.insert(ContentHash::Of(std::vector<std::uint8_t>(size))).second) << size;
    }
    const std::vector<std::uint8_t> original = Bytes(100);
    for (std::size_t position = 0; position < original.size(); ++position)
    {
        // Flips the lowest and the highest bit of the byte in turn.
        for (const std::uint8_t flip : {0x01, 0x80})
        {
            std::vector<std::uint8_t> changed = original;
            changed[position] ^= flip;
            EXPECT_NE(ContentHash::Of(changed), ContentHash::Of(original)) << position;
        }
    }
}

} // namespace
} // namespace Orbilex::Core
