/*
 * Checks the conversions between 8-, 16-, 24- and 32-bit integer, float and stereo samples.
 * Integers map to floats by dividing by half their range, with 8-bit samples centred on 128; the
 * way back rounds halves away from zero and clamps. A stereo frame becomes mono as the mean of its
 * sides, and a mono sample fills both sides. A table covers the edges, loops then compare whole
 * value ranges with formulas worked out in double, and the last test converts whole buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Orbilex/Audio/AudioSampleInfo.h"

namespace Orbilex::Audio
{
namespace
{

using Info8 = AudioSampleInfo<std::uint8_t>;
using Info16 = AudioSampleInfo<std::int16_t>;
using Info24 = AudioSampleInfo<Monaural24BitSample>;
using Info32 = AudioSampleInfo<std::int32_t>;
using InfoFloat = AudioSampleInfo<float>;
using InfoStereoFloat = AudioSampleInfo<StereoSample<float>>;

constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Written apart from the library: half away from zero, in double precision.
double RoundHalfAway(double value)
{
    // Negative values are mirrored before rounding: -1.5 gives -floor(2.0) = -2, whereas
    // floor(-1.5 + 0.5) would give -1.
    return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

// Converts to 24 bits and widens the result to a signed integer, so that tests can compare it as a
// number.
double Int24(float source)
{
    return static_cast<std::int32_t>(Info24::Convert<float>(source));
}

// One conversion result beside its expected value; integers and floats compare as doubles.
struct Case
{
    // Takes any result type that casts to double. A double holds every 32-bit integer and every
    // float exactly, so the comparison needs no tolerance.
    template <class Actual>
    Case(const char* name, Actual actual, double expected)
        : name(name), actual(static_cast<double>(actual)), expected(expected)
    {
    }
    const char* name;
    double actual;
    double expected;
};

TEST(AudioSampleInfo, EdgeValues)
{
    // A stereo source keeps its sides apart: 0 becomes -1.0 on the left and 255 becomes 127 / 128
    // = 0.9921875 on the right.
    const StereoSample<float> fromStereo8 = InfoStereoFloat::Convert<StereoSample<std::uint8_t>>({0, 255});
    const StereoSample<std::int16_t> stereo16FromFloat =
        AudioSampleInfo<StereoSample<std::int16_t>>::Convert(0.5f);
    const StereoSample<float> stereoFloatFrom16 = InfoStereoFloat::Convert<std::int16_t>(-32768);
    // Full scale upwards has no integer of its own: 1.0 in 8 bits is 128 + 128 = 256, clamped to
    // 255. Infinities clamp to the ends and NaN gives the lowest value. From 32 bits a float keeps
    // 24 significant bits, so 16777217 is rounded to 2^24 and 2^24 / 2^31 is 0.0078125, while the
    // maximum rounds up to 1.0. The mean of 32767 and -32768 is half a step below zero, -1 /
    // 65536. Mixing two maxima must not overflow on the way to the mean.
    const Case cases[] = {
        {"8-bit from 1.0 (256 clamped)", Info8::Convert(1.0f), 255},
        {"8-bit from -1.0", Info8::Convert(-1.0f), 0},
        {"8-bit from 0.0", Info8::Convert(0.0f), 128},
        {"8-bit from half a step up", Info8::Convert(0.5f / 128), 129},
        {"8-bit from half a step down", Info8::Convert(-0.5f / 128), 127},
        {"8-bit from -2.0", Info8::Convert(-2.0f), 0},
        {"8-bit from +infinity", Info8::Convert(Infinity), 255},
        {"8-bit from NaN", Info8::Convert(NotANumber), 0},
        {"16-bit from 1.0", Info16::Convert(1.0f), 32767},
        {"16-bit from -1.0", Info16::Convert(-1.0f), -32768},
        {"16-bit from 2.0", Info16::Convert(2.0f), 32767},
        {"16-bit from half a step up", Info16::Convert(0.5f / 32768), 1},
        {"16-bit from minus one and a half steps", Info16::Convert(-1.5f / 32768), -2},
        {"16-bit from -infinity", Info16::Convert(-Infinity), -32768},
        {"16-bit from NaN", Info16::Convert(NotANumber), -32768},
        {"24-bit from 1.0", Int24(1.0f), 8388607},
        {"24-bit from -1.0", Int24(-1.0f), -8388608},
        {"24-bit from half a step down", Int24(-0.5f / 8388608), -1},
        {"24-bit from 3.0", Int24(3.0f), 8388607},
        {"32-bit from 1.0", Info32::Convert(1.0f), 2147483647},
        {"32-bit from -1.0", Info32::Convert(-1.0f), -2147483648.0},
        {"32-bit from 0.5", Info32::Convert(0.5f), 1073741824},
        {"32-bit from half a step up", Info32::Convert(std::ldexp(1.0f, -32)), 1},
        {"32-bit from +infinity", Info32::Convert(Infinity), 2147483647},
        {"32-bit from NaN", Info32::Convert(NotANumber), -2147483648.0},
        {"float from 8-bit 0", InfoFloat::Convert<std::uint8_t>(0), -1.0},
        {"float from 8-bit 128", InfoFloat::Convert<std::uint8_t>(128), 0.0},
        {"float from 8-bit 255", InfoFloat::Convert<std::uint8_t>(255), 0.9921875},
        {"float from 16-bit -32768", InfoFloat::Convert<std::int16_t>(-32768), -1.0},
        {"float from 16-bit 32767", InfoFloat::Convert<std::int16_t>(32767), 32767.0 / 32768},
        {"float from 24-bit minimum", InfoFloat::Convert(Monaural24BitSample(-8388608)), -1.0},
        {"float from 32-bit minimum", InfoFloat::Convert<std::int32_t>(-2147483647 - 1), -1.0},
        {"float from 32-bit maximum (rounds to 2^31)", InfoFloat::Convert<std::int32_t>(2147483647), 1.0},
        {"float from 32-bit 129 (24 significant bits)", InfoFloat::Convert<std::int32_t>(16777217),
         0.0078125},
        {"float from float", InfoFloat::Convert(0.1f), 0.1f},
        {"mix of 8-bit 255 and 255", InfoFloat::Convert<StereoSample<std::uint8_t>>({255, 255}), 0.9921875},
        {"mix of 8-bit 0 and 0", InfoFloat::Convert<StereoSample<std::uint8_t>>({0, 0}), -1.0},
        {"mix of 16-bit 32767 and -32768", InfoFloat::Convert<StereoSample<std::int16_t>>({32767, -32768}),
         -1.0 / 65536},
        {"mix of 24-bit maxima",
         InfoFloat::Convert(
             StereoSample<Monaural24BitSample>{Monaural24BitSample(8388607), Monaural24BitSample(8388607)}),
         16777214.0 / 16777216},
        {"mix of 32-bit maxima (no overflow)",
         InfoFloat::Convert<StereoSample<std::int32_t>>({2147483647, 2147483647}), 1.0},
        {"mix of 32-bit minima",
         InfoFloat::Convert<StereoSample<std::int32_t>>({-2147483647 - 1, -2147483647 - 1}), -1.0},
        {"mix of float 1.0 and -0.5", InfoFloat::Convert<StereoSample<float>>({1.0f, -0.5f}), 0.25},
        {"mix of float maxima (no overflow)",
         InfoFloat::Convert<StereoSample<float>>(
             {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}),
         std::numeric_limits<float>::max()},
        {"stereo float from 8-bit stereo, left", fromStereo8.left, -1.0},
        {"stereo float from 8-bit stereo, right", fromStereo8.right, 0.9921875},
        {"stereo 16-bit from 0.5, left", stereo16FromFloat.left, 16384},
        {"stereo 16-bit from 0.5, right", stereo16FromFloat.right, 16384},
        {"stereo float from 16-bit -32768, left", stereoFloatFrom16.left, -1.0},
        {"stereo float from 16-bit -32768, right", stereoFloatFrom16.right, -1.0},
    };
    for (const Case& c : cases)
    {
        // A failed expectation does not stop the loop, so one run names every wrong row.
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(AudioSampleInfo, Every8BitValueAgainstTheFormula)
{
    for (int x = 0; x <= 255; ++x)
    {
        const auto sample = static_cast<std::uint8_t>(x);
        const float value = InfoFloat::Convert(sample);
        // Exact equality holds because a division by 128 only changes the exponent of the float.
        ASSERT_EQ(value, (x - 128) / 128.0) << x;
        ASSERT_EQ(Info8::Convert(value), sample) << x;
        // A mono value must reach both sides unchanged.
        const StereoSample<std::uint8_t> stereo = AudioSampleInfo<StereoSample<std::uint8_t>>::Convert(value);
        ASSERT_TRUE(stereo.left == sample && stereo.right == sample) << x;
        for (int y = 0; y <= 255; ++y)
        {
            const StereoSample<std::uint8_t> frame{sample, static_cast<std::uint8_t>(y)};
            // The mean of (x - 128) / 128 and (y - 128) / 128, written as one fraction. For x =
            // 255 and y = 0 it is -1 / 256.
            ASSERT_EQ(InfoFloat::Convert(frame), (x + y - 256) / 256.0) << x << ' ' << y;
        }
    }
}

TEST(AudioSampleInfo, Every16BitValueAgainstTheFormula)
{
    for (int x = -32768; x <= 32767; ++x)
    {
        const auto sample = static_cast<std::int16_t>(x);
        const float value = InfoFloat::Convert(sample);
        ASSERT_EQ(value, x / 32768.0) << x;
        ASSERT_EQ(Info16::Convert(value), sample) << x;
        // The right side is 0, so a conversion that mixed the sides would show as a halved left
        // value.
        ASSERT_EQ(InfoStereoFloat::Convert(StereoSample<std::int16_t>{sample, 0}).left, value) << x;
    }
}

// A float has 24 significant bits, enough for every 24-bit sample, so the way there and back must
// lose nothing.
TEST(AudioSampleInfo, Every24BitValueSurvivesFloat)
{
    for (std::int32_t x = -8388608; x <= 8388607; ++x)
    {
        const float value = InfoFloat::Convert(Monaural24BitSample(x));
        // A plain comparison keeps the loop over 16777216 values free of assertion work; the first
        // mismatch ends the test and prints its value.
        if (value != x / 8388608.0 || Int24(value) != x)
        {
            FAIL() << x;
        }
    }
}

TEST(AudioSampleInfo, HalfStepsRoundAwayFromZeroThenClamp)
{
    // k half steps of the 16-bit scale, through and beyond both ends.
    for (int k = -70000; k <= 70000; ++k)
    {
        // Exact, because k stays far below 2^24 and the divisor is a power of two. The ties are
        // therefore real ties.
        const float source = static_cast<float>(k) / 65536.0f;
        // For k = 3 the value is 1.5 steps and gives 2, for k = -3 it gives -2, and k = 70000
        // would be 35000 and is clamped to 32767.
        const double expected = std::clamp(RoundHalfAway(k / 2.0), -32768.0, 32767.0);
        ASSERT_EQ(Info16::Convert(source), expected) << k;
        // On the 24-bit scale k / 65536 is the whole number k * 128, so here only the clamping is
        // at work.
        ASSERT_EQ(Int24(source), std::clamp(RoundHalfAway(k * 128.0), -8388608.0, 8388607.0)) << k;
        // The offset of 128 comes after the rounding. For k = -256 the value -0.5 rounds to -1 and
        // gives 127; adding 128 first would round 127.5 up to 128.
        ASSERT_EQ(Info8::Convert(source), std::clamp(RoundHalfAway(k / 512.0) + 128, 0.0, 255.0)) << k;
    }
    for (int k = -5; k <= 5; ++k)
    {
        // k * 2^-32 is k half steps of the 32-bit scale, whose full range is 2^31 on each side of
        // zero.
        ASSERT_EQ(Info32::Convert(std::ldexp(static_cast<float>(k), -32)), RoundHalfAway(k / 2.0)) << k;
    }
}

TEST(AudioSampleInfo, ConvertsWholeBuffersWithStandardTransform)
{
    const std::vector<std::int16_t> mono = {0, 16384, -32768, 32767};
    std::vector<StereoSample<float>> stereo(mono.size());
    // The template argument is spelled out so that the address names one function, which the
    // algorithm can call without a wrapper.
    std::transform(mono.begin(), mono.end(), stereo.begin(), &InfoStereoFloat::Convert<std::int16_t>);
    EXPECT_EQ(stereo[1].left, 0.5f);
    EXPECT_EQ(stereo[2].right, -1.0f);

    std::vector<std::int32_t> back(mono.size());
    std::vector<float> mixed(mono.size());
    // Both sides are equal here, so the mean gives back the original value.
    std::transform(stereo.begin(), stereo.end(), mixed.begin(), &InfoFloat::Convert<StereoSample<float>>);
    std::transform(mixed.begin(), mixed.end(), back.begin(), &Info32::Convert<float>);
    // Going from 16 to 32 bits through float multiplies by 65536: 32767 becomes 2147418112, not
    // the 32-bit maximum. The minimum is written as a difference because 2147483648 does not fit
    // an int.
    EXPECT_EQ(back, (std::vector<std::int32_t>{0, 1073741824, -2147483647 - 1, 2147418112}));
}

} // namespace
} // namespace Orbilex::Audio
