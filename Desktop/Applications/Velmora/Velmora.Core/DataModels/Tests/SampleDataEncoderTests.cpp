/*
 * Compares each encoding path of SampleDataEncoder with a plain reference, byte for byte. The
 * suite runs once per path. Two tests use zero coefficients, so they check the companding of
 * single values alone: one walks the floats from zero to one, the other takes the thresholds and
 * the values outside that range. The last test adds the filter, whose result depends on earlier
 * points, and feeds one encoder piece by piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DataModels/MuLawEncoder.h"
#include "DataModels/SampleDataEncoder.h"
#include "EncodingReference.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Path = SampleDataEncoder::Path;

// Positive floats sort in the same order as their bit patterns, so counting up from 0 to OneBits
// walks the values from 0.0 to 1.0, and setting SignBit negates each.
constexpr std::uint32_t OneBits = 0x3F800000u;
constexpr std::uint32_t InfinityBits = 0x7F800000u;
constexpr std::uint32_t SignBit = 0x80000000u;
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The stored integer has 14 fraction bits: 8192 is 0.5 and -32768 is -2. Sixteen bits fit a
// float's mantissa, so the cast loses nothing.
double Coefficient(std::int16_t stored)
{
    return static_cast<float>(stored / 16384.0);
}

// Each path on its own, whichever the processor would choose; a path that this processor lacks is skipped.
class SampleDataEncoderPath : public testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        if (!SampleDataEncoder::IsSupported(GetParam()))
        {
            // A skip in SetUp keeps the test body from running, so no encoder is made for a path
            // the processor cannot execute.
            GTEST_SKIP() << "this processor has no " << SampleDataEncoder::GetName(GetParam()) << " path";
        }
    }

    // Without coefficients the filter passes each value through, so each byte is that value's companding.
    // Reports the first mismatch only, so that a wrong table does not flood the output.
    void ExpectReferenceBytes(const std::vector<float>& values) const
    {
        std::vector<std::uint8_t> bytes(values.size());
        SampleDataEncoder(0.0, 0.0, GetParam()).Encode(values, bytes.data());
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            const int expected = MuLawEncoder::EncodeReference(values[index]);
            // The reference is a signed number, so the byte is compared as one: 0xFF counts as -1.
            if (static_cast<std::int8_t>(bytes[index]) != expected)
            {
                ADD_FAILURE() << "value " << values[index] << " (bits 0x" << std::hex
                              << std::bit_cast<std::uint32_t>(values[index]) << std::dec << "): encoded "
                              << int{static_cast<std::int8_t>(bytes[index])} << ", reference " << expected;
                return;
            }
        }
    }
};

TEST_P(SampleDataEncoderPath, EveryHundredAndFirstFloatOfTheRangeEncodesAsTheReference)
{
    // An odd stride visits every low-bit pattern of the cells; both signs of each, in batches.
    constexpr std::uint32_t Stride = 101u;
    // The walk makes about 21 million values; batches keep them from being held all at once.
    constexpr std::size_t BatchSize = 1u << 20;
    std::vector<float> values;
    for (std::uint32_t bits = 0u; bits <= OneBits; bits += Stride)
    {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(std::bit_cast<float>(bits | SignBit));
        if (values.size() >= BatchSize)
        {
            ExpectReferenceBytes(values);
            values.clear();
        }
    }
    // The last batch is rarely full and would otherwise go unchecked. The stride ends 65 patterns
    // short of 1.0, which the next test covers.
    ExpectReferenceBytes(values);
}

TEST_P(SampleDataEncoderPath, ThresholdsTheirNeighboursAndValuesBeyondOneEncodeAsTheReference)
{
    std::vector<float> values;
    for (const float threshold : MuLawEncoder::GetThresholds())
    {
        // One float to either side of a threshold is where a table that is off by a single step
        // gives another byte.
        for (const float value : {std::nextafter(threshold, 0.0f), threshold, std::nextafter(threshold, 2.0f)})
        {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    // These are the floats around one, the largest finite value, infinity, several NaN patterns
    // and the smallest denormal.
    for (const std::uint32_t bits : {OneBits - 1u, OneBits, OneBits + 1u, InfinityBits - 1u, InfinityBits,
                                     InfinityBits + 1u, 0x7FC00000u, 0x7FFFFFFFu, 1u})
    {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(std::bit_cast<float>(bits | SignBit));
    }
    // The step changes the upper and the lower half of the pattern together, giving 16384 values
    // from one up to just below infinity.
    for (std::uint32_t bits = OneBits; bits < InfinityBits; bits += 0x10001u)
    {
        values.push_back(std::bit_cast<float>(bits));
    }
    ExpectReferenceBytes(values);
}

// A wide random signal with every kind of special value, some at the edges of the vector path's blocks
// of 32 points, encoded in pieces of awkward lengths: the history carries over from piece to piece.
TEST_P(SampleDataEncoderPath, FilteredSignalsInPiecesEqualThePlainReference)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-1.5f, 1.5f);
    std::vector<float> input(100000);
    std::generate(input.begin(), input.end(), [&] { return wide(random); });
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, Infinity, -Infinity, NaN,
                              std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max()};
    for (const std::size_t position : {0u, 1u, 2u, 31u, 33u, 34u, 65u, 50000u, 99999u})
    {
        // The position picks the value: 34 takes the fifth, infinity, and 99999 the last. NaN
        // falls on none of these positions and comes in through the random ones below.
        input[position] = specials[position % std::size(specials)];
    }
    for (const float special : specials)
    {
        input[random() % input.size()] = special;
    }
    const std::size_t pieces[] = {1, 2, 3, 31, 32, 33, 1000, 4095};
    const std::pair<std::int16_t, std::int16_t> coefficients[] = {
        {0, 0}, {8192, 0}, {-16384, 0}, {24576, -4096}, {32767, -32768}, {-32768, 32767}};
    for (const auto& [c1, c2] : coefficients)
    {
        // One encoder serves the whole signal, since it holds the history between calls; each
        // coefficient pair starts with a new one.
        SampleDataEncoder encoder(Coefficient(c1), Coefficient(c2), GetParam());
        std::vector<std::uint8_t> bytes(input.size());
        for (std::size_t start = 0, piece = 0; start < input.size(); ++piece)
        {
            // The lengths repeat in a cycle, and the last piece is cut to what is left of the
            // input.
            const std::size_t length = std::min(pieces[piece % std::size(pieces)], input.size() - start);
            encoder.Encode(std::span(input).subspan(start, length), bytes.data() + start);
            start += length;
        }
        const std::vector<std::int8_t> encoded(bytes.begin(), bytes.end());
        EXPECT_EQ(encoded, EncodeReference(c1, c2, input)) << c1 << ", " << c2;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SampleDataEncoderPath, testing::Values(Path::Portable, Path::Avx2),
                         [](const testing::TestParamInfo<Path>& info)
                         { return std::string(SampleDataEncoder::GetName(info.param)); });

} // namespace
} // namespace Velmora::Core::DataModels
