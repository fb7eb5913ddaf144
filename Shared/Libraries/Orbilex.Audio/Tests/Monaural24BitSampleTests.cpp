/*
 * Checks the 24-bit sample as a number and as bytes: three bytes, lowest first, widened with the
 * sign of bit 23. Stereo arrays of such samples must have no padding, so that their memory equals
 * interleaved file data.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Orbilex/Audio/Monaural24BitSample.h"
#include "Orbilex/Audio/StereoSample.h"

namespace Orbilex::Audio
{
namespace
{

TEST(Monaural24BitSample, StoresThreeLittleEndianBytesAndExtendsTheSign)
{
    struct Case
    {
        std::int32_t constructedFrom;
        std::array<std::uint8_t, 3> bytes;
        std::int32_t value;
    };
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00}, 0},
        {-1, {0xFF, 0xFF, 0xFF}, -1},
        {8388607, {0xFF, 0xFF, 0x7F}, 8388607},
        {-8388608, {0x00, 0x00, 0x80}, -8388608},
        {0x01800000, {0x00, 0x00, 0x80}, -8388608}, // bits above 23 are dropped
        {0x123456, {0x56, 0x34, 0x12}, 0x123456},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.constructedFrom);
        const Monaural24BitSample sample(c.constructedFrom);
        EXPECT_EQ(sample.GetBytes(), c.bytes);
        EXPECT_EQ(static_cast<std::int32_t>(sample), c.value);
    }
}

TEST(Monaural24BitSample, EveryValueSurvivesTheRoundTrip)
{
    for (std::int32_t value = -8388608; value <= 8388607; ++value)
    {
        // Compared without a macro for speed over 16777216 values; the first failure ends the
        // test.
        if (static_cast<std::int32_t>(Monaural24BitSample(value)) != value)
        {
            FAIL() << value;
        }
    }
}

TEST(StereoSample, ArraysAreTheInterleavedFileLayout)
{
    // Four frames of two 3-byte samples: 4 * 2 * 3 = 24, so any padding would break the build.
    static_assert(sizeof(StereoSample<Monaural24BitSample>[4]) == 24);
    static_assert(sizeof(StereoSample<std::int16_t>[4]) == 16);
    static_assert(std::is_trivially_copyable_v<StereoSample<Monaural24BitSample>>);

    const StereoSample<Monaural24BitSample> frames[2] = {
        {Monaural24BitSample(1), Monaural24BitSample(-2)},
        {Monaural24BitSample(3), Monaural24BitSample(0x7FFFFF)}};
    // -2 is 0xFFFFFE in 24 bits, stored as FE FF FF.
    const std::uint8_t expected[] = {1, 0, 0, 0xFE, 0xFF, 0xFF, 3, 0, 0, 0xFF, 0xFF, 0x7F};
    // Must stop the test on a mismatch, since the comparison below reads that many bytes from both
    // arrays.
    ASSERT_EQ(sizeof(frames), sizeof(expected));
    EXPECT_EQ(std::memcmp(frames, expected, sizeof(expected)), 0);

    // Declared without an initialiser on purpose: a default frame must be silence.
    const StereoSample<float> silent;
    EXPECT_EQ(silent.left, 0.0f);
    EXPECT_EQ(silent.right, 0.0f);
}

} // namespace
} // namespace Orbilex::Audio
