/*
 * Checks the fast path, Encode on an instance, against the static EncodeReference, which serves as
 * the yardstick. The reference is itself pinned down by known values and by the floats on either
 * side of each threshold. Agreement of the two paths is then sampled over float bit patterns in
 * both signs, from zero up to infinity and some NaNs, through BothPathsAgree. The last test builds
 * encoders on several threads at once.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "DataModels/MuLawEncoder.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::uint32_t OneBits = 0x3F800000u;
constexpr std::uint32_t InfinityBits = 0x7F800000u;
constexpr std::uint32_t SignBit = 0x80000000u;

// Checks both signs of one magnitude pattern and reports the first mismatch only, so a wrong table
// does not flood the output.
bool BothPathsAgree(const MuLawEncoder& encoder, std::uint32_t magnitudeBits)
{
    // The argument must have its sign bit clear, or both rounds would test the same negative
    // value. Magnitude 0 gives 0.0 and -0.0.
    for (const std::uint32_t bits : {magnitudeBits, magnitudeBits | SignBit})
    {
        const float value = std::bit_cast<float>(bits);
        const int fast = encoder.Encode(value);
        const int reference = MuLawEncoder::EncodeReference(value);
        if (fast != reference)
        {
            // ADD_FAILURE does not end the test, so the false returned below lets the caller's
            // ASSERT_TRUE stop its sweep. The stream stays in hex until std::dec, which keeps the
            // two results decimal.
            ADD_FAILURE() << "value " << value << " (bits 0x" << std::hex << bits << std::dec << "): fast "
                          << fast << ", reference " << reference;
            return false;
        }
    }
    return true;
}

TEST(MuLawEncoder, KnownValuesAndNonFiniteInput)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value;
        int byte;
    };
    const MuLawEncoder encoder;
    for (const Case& c : {Case{0.5f, 112}, Case{0.1f, 76}, Case{-1.0f, -127}, Case{1.0f, 127}, Case{0.0f, 0},
                          Case{-0.0f, 0}, Case{-0.5f, -112}, Case{1.0000001f, 127}, Case{3.0f, 127},
                          Case{-7.5e30f, -127}, Case{Infinity, 127}, Case{-Infinity, -127}, Case{NaN, 0},
                          Case{-NaN, 0}, Case{std::numeric_limits<float>::denorm_min(), 0}})
    {
        EXPECT_EQ(MuLawEncoder::EncodeReference(c.value), c.byte) << c.value;
        EXPECT_EQ(encoder.Encode(c.value), c.byte) << c.value;
    }
}

TEST(MuLawEncoder, ThresholdsAreTheExactBoundariesOfEveryByte)
{
    const MuLawEncoder encoder;
    const auto thresholds = MuLawEncoder::GetThresholds();
    for (int byte = 1; byte <= MuLawEncoder::ThresholdCount; ++byte)
    {
        // Entry 0 belongs to byte 1, since byte 0 has no threshold of its own.
        const float threshold = thresholds[byte - 1];
        // The adjacent float towards zero must already fall to the byte before. For byte 1 that is
        // 0, and 1 - byte gives 0 for the negative side too.
        const float below = std::nextafter(threshold, 0.0f);
        ASSERT_EQ(MuLawEncoder::EncodeReference(threshold), byte) << threshold;
        ASSERT_EQ(MuLawEncoder::EncodeReference(below), byte - 1) << below;
        ASSERT_EQ(MuLawEncoder::EncodeReference(-threshold), -byte) << -threshold;
        ASSERT_EQ(MuLawEncoder::EncodeReference(-below), 1 - byte) << -below;
        const float above = std::nextafter(threshold, 2.0f);
        for (const float value : {below, threshold, above})
        {
            ASSERT_TRUE(BothPathsAgree(encoder, std::bit_cast<std::uint32_t>(value)));
        }
    }
}

TEST(MuLawEncoder, FastPathEqualsReferenceOverTheWholeRange)
{
    const MuLawEncoder encoder;
    // An odd stride visits every low-bit pattern of the cells across the range.
    constexpr std::uint32_t Stride = 101u;
    for (std::uint32_t bits = 0u; bits <= OneBits; bits += Stride)
    {
        ASSERT_TRUE(BothPathsAgree(encoder, bits));
    }
    // Beyond 1: the neighbours of 1, a sweep up to infinity, and NaNs with several payloads.
    for (const std::uint32_t bits : {OneBits - 1u, OneBits, OneBits + 1u, InfinityBits - 1u, InfinityBits,
                                     InfinityBits + 1u, 0x7FC00000u, 0x7FFFFFFFu})
    {
        ASSERT_TRUE(BothPathsAgree(encoder, bits));
    }
    // The step raises the upper and lower 16 bits by one each, so exponent and low bits vary
    // together: 0x3F800000, then 0x3F810001. About 16,000 values reach infinity.
    for (std::uint32_t bits = OneBits; bits < InfinityBits; bits += 0x10001u)
    {
        ASSERT_TRUE(BothPathsAgree(encoder, bits));
    }
}

TEST(MuLawEncoder, EncodersMadeAtOnceOnSeveralThreadsAgree)
{
    constexpr int ThreadCount = 8;
    // Sized before any thread starts, so no element moves while the threads write; each writes
    // only its own element, which needs no lock.
    std::vector<int> bytes(ThreadCount);
    std::vector<std::thread> threads;
    for (int index = 0; index < ThreadCount; ++index)
    {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&bytes, index] { bytes[index] = MuLawEncoder().Encode(0.5f); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(bytes, std::vector<int>(ThreadCount, 112));
}

} // namespace
} // namespace Velmora::Core::DataModels
