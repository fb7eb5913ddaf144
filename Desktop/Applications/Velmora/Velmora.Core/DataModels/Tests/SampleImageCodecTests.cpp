/*
 * Checks the arithmetic that turns floats into companded 8-bit samples and back, with an optional
 * two-coefficient predictor. Encode and Decode each run a whole vector through a new SampleImage,
 * so the tests share no state. The scalar mu-law functions are tested on their own first and then
 * supply the expected values for the lookup table and the decoder. The predictor tests pin down
 * what each direction remembers: the encoder works from its input before clamping, the decoder
 * from its output after clamping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "DataModels/SampleImage.h"
#include "EncodingReference.h"
#include "ExpectedFailure.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr float Infinity = std::numeric_limits<float>::infinity();

std::vector<std::int8_t> Encode(std::int16_t coefficient1, std::int16_t coefficient2,
                                const std::vector<float>& input)
{
    const SampleImage image;
    // The codec writes through an output iterator and does not grow the vector, so the output must
    // already have one element per input point.
    std::vector<std::int8_t> output(input.size());
    image.EncodeSampleData(coefficient1, coefficient2, input.begin(), input.end(), output.begin());
    return output;
}

std::vector<float> Decode(std::int16_t coefficient1, std::int16_t coefficient2,
                          const std::vector<std::int8_t>& input)
{
    const SampleImage image;
    std::vector<float> output(input.size());
    image.DecodeSampleData(coefficient1, coefficient2, input.begin(), input.end(), output.begin());
    return output;
}

TEST(SampleImageCodec, MuLawMapsTheEndsOntoThemselves)
{
    for (const double value : {-1.0, 0.0, 1.0})
    {
        EXPECT_NEAR(SampleImage::EncodeMuLaw(300.0, value), value, 1e-15);
        EXPECT_NEAR(SampleImage::DecodeMuLaw(300.0, value), value, 1e-15);
    }
    for (const double value : {-0.7, -0.01, 0.3, 0.999})
    {
        EXPECT_NEAR(SampleImage::DecodeMuLaw(300.0, SampleImage::EncodeMuLaw(300.0, value)), value, 1e-12);
    }
    // Mu-law is log(1 + mu * x) / log(1 + mu): with mu = 255 and x = 0.5 this gives log(128.5) /
    // log(256).
    EXPECT_NEAR(SampleImage::EncodeMuLaw(255.0, 0.5), std::log(128.5) / std::log(256.0), 1e-15);
}

TEST(SampleImageCodec, PitchAndSamplingRate)
{
    // Pitch counts 1536 units per octave from 48000 Hz, so 96000 Hz gives 1536 and 44100 Hz gives
    // 1536 * log2(44100 / 48000) = -187.78.
    EXPECT_NEAR(SampleImage::ConvertSamplingRateToPitch(44100.0), -187.78, 0.005);
    EXPECT_EQ(std::lround(SampleImage::ConvertSamplingRateToPitch(44100.0)), -188);
    EXPECT_DOUBLE_EQ(SampleImage::ConvertSamplingRateToPitch(96000.0), 1536.0);
    EXPECT_NEAR(SampleImage::ConvertSamplingRateToPitch(32000.0), -898.50, 0.005);
    EXPECT_DOUBLE_EQ(SampleImage::ConvertPitchToSamplingRate(0.0), 48000.0);
    EXPECT_DOUBLE_EQ(SampleImage::ConvertPitchToSamplingRate(-1536.0), 24000.0);
    EXPECT_NEAR(SampleImage::ConvertPitchToSamplingRate(SampleImage::ConvertSamplingRateToPitch(22050.0)),
                22050.0, 1e-9);
}

TEST(SampleImageCodec, LinearTableEntries)
{
    SampleImage image;
    auto& data = image.GetSampleData();
    const std::pair<std::uint8_t, float> entries[] = {
        {0x00, 0.0f}, {0x80, -1.0f}, {0x7F, 0.9562472f}, {0x01, 0.00015199f}, {0xFF, -0.00015199f}};
    for (const auto& [pattern, value] : entries)
    {
        data[1000] = pattern;
        EXPECT_NEAR(image.GetLinearSampleData(1000), value, 5e-8f) << int(pattern);
    }
    data[0] = 0x80;
    EXPECT_EQ(image.GetLinearSampleData(0), -1.0f);
    for (int pattern = 0; pattern < 256; ++pattern)
    {
        // The byte is read as signed and divided by 128: 0x80 becomes -1, 0xFF becomes -1/128. The
        // table must equal the formula rounded to float exactly, hence EXPECT_EQ.
        data[2000] = static_cast<std::uint8_t>(pattern);
        const double companded = static_cast<std::int8_t>(pattern) / 128.0;
        EXPECT_EQ(image.GetLinearSampleData(2000),
                  static_cast<float>(SampleImage::DecodeMuLaw(300.0, companded)));
    }
    // The trailer's last byte is 0x01.
    EXPECT_NEAR(image.GetLinearSampleData(SampleImage::SampleDataSize - 1), 0.00015199f, 5e-8f);
    // SampleDataSize is 16777216, one past the last valid address.
    Testing::ExpectOutOfRange([&] { image.GetLinearSampleData(SampleImage::SampleDataSize); }, L"16777216",
                              L"0", L"16777215");
}

TEST(SampleImageCodec, WithoutCoefficientsDecodingIsTheTableLookup)
{
    const SampleImage image;
    std::vector<std::int8_t> bytes;
    // The counter is an int because an int8_t can never reach 128, so the loop would not end.
    for (int b = -128; b < 128; ++b)
    {
        bytes.push_back(static_cast<std::int8_t>(b));
    }
    const std::vector<float> decoded = Decode(0, 0, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        EXPECT_EQ(decoded[i], static_cast<float>(SampleImage::DecodeMuLaw(300.0, bytes[i] / 128.0)));
    }
}

TEST(SampleImageCodec, DecodingRunsTheRecursionInDoubleAndFeedsBackTheClampedValue)
{
    // a1 = 1.5, a2 = -0.25: with full-scale input the recursion would leave [-1, 1] at once.
    const std::vector<std::int8_t> bytes{127, 127, 127, 0, -100};
    // Coefficients are in units of 1/16384: 24576 is 1.5 and -4096 is -0.25.
    const std::vector<float> decoded = Decode(24576, -4096, bytes);
    const double t127 = static_cast<float>(SampleImage::DecodeMuLaw(300.0, 127 / 128.0));
    const double tm100 = static_cast<float>(SampleImage::DecodeMuLaw(300.0, -100 / 128.0));
    float y1 = 0.0f;
    float y2 = 0.0f;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const double table = bytes[i] == 127 ? t127 : bytes[i] == 0 ? 0.0 : tm100;
        // The sum is formed in double, rounded to float and then clamped; the clamped float is
        // what the next two points see. The second point would be about 0.956 + 1.434 = 2.39 and
        // becomes 1. Feeding back 2.39 instead would change the later points.
        const float y = std::max(-1.0f, std::min(1.0f, static_cast<float>(table + y1 * 1.5 + y2 * -0.25)));
        EXPECT_EQ(decoded[i], y) << i;
        y2 = y1;
        y1 = y;
    }
    EXPECT_EQ(decoded[1], 1.0f);
    EXPECT_EQ(decoded[3], 1.0f);
    // Both remembered values are 1 here, so the filter adds 1.5 - 0.25 = 1.25 to a table value of
    // about -0.285, and the result stays below the clamp.
    EXPECT_FLOAT_EQ(decoded[4], static_cast<float>(tm100 + 1.5 - 0.25));
}

TEST(SampleImageCodec, EncodingValuesAndClamping)
{
    // The companded value is scaled by 127 and rounded: 0.5 compands to about 0.879, times 127 is
    // 111.65, giving 112. Full scale therefore gives -127 and 127, and -128 is not produced.
    EXPECT_EQ(Encode(0, 0, {0.5f, 0.1f, -1.0f, 1.0f, 0.0f, -0.0f}),
              (std::vector<std::int8_t>{112, 76, -127, 127, 0, 0}));
    EXPECT_EQ(Encode(0, 0, {1.5f, -7.0f, 3e38f, -3e38f}), (std::vector<std::int8_t>{127, -127, 127, -127}));
    // a1 = 0.5: the second point's difference is 0.9 - 0.5 * 2 = -0.1, although the first was clamped.
    EXPECT_EQ(Encode(8192, 0, {2.0f, 0.9f}), (std::vector<std::int8_t>{127, -76}));
}

TEST(SampleImageCodec, NonFiniteInputIsReplacedInValueAndHistory)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Encode(0, 0, {nan, Infinity, -Infinity, 0.5f}), (std::vector<std::int8_t>{0, 127, -127, 112}));
    // a1 = 0.5: an infinite point counts as 1 in the history, NaN as 0.
    EXPECT_EQ(Encode(8192, 0, {Infinity, 0.0f, nan, 0.5f}), (std::vector<std::int8_t>{127, -112, 0, 112}));
}

TEST(SampleImageCodec, EncodingEqualsThePlainReference)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<float> wide(-1.5f, 1.5f);
    std::vector<float> input;
    for (int i = 0; i < 200000; ++i)
    {
        input.push_back(wide(random));
    }
    for (const float special :
         {0.0f, -0.0f, 1.0f, -1.0f, Infinity, -Infinity, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
          -std::numeric_limits<float>::max()})
    {
        // Special values go to random places among ordinary ones, so that their effect on the
        // following points, through the history, is compared too.
        input.insert(input.begin() + static_cast<long>(random() % input.size()), special);
    }
    const std::pair<std::int16_t, std::int16_t> coefficients[] = {
        {0, 0}, {8192, 0}, {-16384, 0}, {24576, -4096}, {32767, -32768}, {-32768, 32767}};
    for (const auto& [c1, c2] : coefficients)
    {
        EXPECT_EQ(Encode(c1, c2, input), EncodeReference(c1, c2, input)) << c1 << ", " << c2;
    }
}

TEST(SampleImageCodec, ASmoothSignalRoundTripsWithinTheCompandingError)
{
    std::vector<float> signal;
    for (int i = 0; i < 4800; ++i)
    {
        signal.push_back(static_cast<float>(0.4 * std::sin(i * 2.0 * std::numbers::pi / 480.0)));
    }
    const std::pair<std::int16_t, std::int16_t> coefficients[] = {
        {0, 0}, {8192, 0}, {12288, -4096}, {-8192, 0}};
    for (const auto& [c1, c2] : coefficients)
    {
        // The encoder does not see the decoder's rounding errors, so they pass through the
        // recursion: with a1 = 0.5 an error e returns as e/2 in the next point. The bound has to
        // leave room for this.
        const std::vector<float> decoded = Decode(c1, c2, Encode(c1, c2, signal));
        double worst = 0.0;
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            worst = std::max(worst, std::abs(static_cast<double>(decoded[i]) - signal[i]));
        }
        // One companding step near 0.4 is about 0.01; the gain of 127/128 and the filter add as much again.
        EXPECT_LT(worst, 0.04) << c1 << ", " << c2;
    }
}

} // namespace
} // namespace Velmora::Core::DataModels
