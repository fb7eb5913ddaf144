#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "DataModels/RateConversion.h"
#include "DataModels/Resampler.h"

namespace Velmora::Core::DataModels
{
namespace
{

// A signal known at any time t, in points of its own rate.
using Signal = std::function<double(double)>;

std::vector<float> Sampled(const Signal& signal, std::size_t count)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        values[i] = static_cast<float>(signal(static_cast<double>(i)));
    }
    return values;
}

// The error of values[first, last) against the signal at their times, in dB of the signal's power there.
double ErrorDecibels(const std::vector<float>& values, const Signal& signal, double ratio, std::size_t first,
                     std::size_t last)
{
    double error = 0.0;
    double power = 0.0;
    for (std::size_t k = first; k < last; ++k)
    {
        const double expected = signal(static_cast<double>(k) / ratio);
        error += (values[k] - expected) * (values[k] - expected);
        power += expected * expected;
    }
    return 10.0 * std::log10(error / power);
}

// A linear sweep from f0 to f1 (as fractions of the input rate) over count points, at half scale.
Signal Sweep(double f0, double f1, double count)
{
    return [=](double t)
    { return 0.5 * std::sin(2.0 * std::numbers::pi * (f0 * t + (f1 - f0) * t * t / (2.0 * count))); };
}

TEST(Resampler, SweepsMatchTheSignalComputedAtTheNewRateBelowMinus90Decibels)
{
    const struct
    {
        double from;
        double to;
        // The sweep's top, below both rates' Nyquist frequencies by the filter's transition band.
        double topHertz;
    } cases[] = {
        {48000, 32000, 13000}, {44100, 48000, 19000}, {96000, 44100, 19000},
        {32000, 96000, 14000}, {22050, 8000, 3000},   {8000, 44100, 3000},
    };
    for (const auto& c : cases)
    {
        const auto count = static_cast<std::size_t>(c.from);
        const Signal sweep = Sweep(20.0 / c.from, c.topHertz / c.from, static_cast<double>(count));
        const double ratio = c.to / c.from;
        const std::vector<float> resampled = Resampler::Resample(Sampled(sweep, count), ratio);
        ASSERT_EQ(resampled.size(), static_cast<std::size_t>(std::llround(c.from * ratio))) << c.from;
        // The first and last 50 ms ring with the sweep's abrupt start and end.
        const auto edge = static_cast<std::size_t>(c.to / 20.0);
        EXPECT_LT(ErrorDecibels(resampled, sweep, ratio, edge, resampled.size() - edge), -90.0)
            << c.from << " Hz to " << c.to << " Hz";
    }
}

TEST(Resampler, AToneAboveTheNewNyquistFrequencyIsRemoved)
{
    const Signal tone = [](double t)
    { return 0.5 * std::sin(2.0 * std::numbers::pi * 20000.0 / 48000.0 * t); };
    const std::vector<float> resampled = Resampler::Resample(Sampled(tone, 48000), 32000.0 / 48000.0);
    double peak = 0.0;
    for (std::size_t k = 1600; k < resampled.size() - 1600; ++k)
    {
        peak = std::max(peak, std::abs(static_cast<double>(resampled[k])));
    }
    EXPECT_LT(20.0 * std::log10(peak / 0.5), -120.0);
}

// A loop of loopLength points holding whole periods of three harmonics, so that it repeats seamlessly; the
// sample before the loop is the same signal, so that the whole sample is known at any time.
Signal Periodic(double loopLength)
{
    return [=](double t)
    {
        const double phase = 2.0 * std::numbers::pi * t / loopLength;
        return 0.4 * std::sin(3.0 * phase) + 0.2 * std::sin(17.0 * phase + 1.0) +
               0.1 * std::cos(41.0 * phase);
    };
}

TEST(Resampler, AResampledLoopRepeatsAsSmoothlyAsTheOriginal)
{
    const struct
    {
        double from;
        double to;
        std::size_t loopPoint;
        std::size_t loopLength;
    } cases[] = {
        {44100, 32000, 20000, 4410}, {48000, 44100, 9000, 1000}, {96000, 22050, 50000, 30011},
        {32000, 48000, 300, 257},    {22050, 96000, 1000, 999},
    };
    for (const auto& c : cases)
    {
        const Signal signal = Periodic(static_cast<double>(c.loopLength));
        const RateConversion conversion(c.loopPoint + c.loopLength, c.loopLength, c.from, c.to);
        const std::vector<float> resampled = conversion.Apply(Sampled(signal, c.loopPoint + c.loopLength));
        const std::size_t newLength = conversion.GetPointCount() - conversion.GetLoopPoint();
        ASSERT_EQ(resampled.size(), conversion.GetPointCount());
        EXPECT_EQ(newLength, std::llround(static_cast<double>(c.loopLength) * c.to / c.from)) << c.from;

        // The loop played twice over, seam in the middle, against the signal at the new points' times.
        std::vector<float> played(resampled.begin() + static_cast<std::ptrdiff_t>(conversion.GetLoopPoint()),
                                  resampled.end());
        played.insert(played.end(), played.begin(), played.end());
        const double loopStart = static_cast<double>(conversion.GetLoopPoint()) / conversion.GetRatio();
        const Signal fromLoop = [&](double t) { return signal(t + loopStart); };
        EXPECT_LT(ErrorDecibels(played, fromLoop, conversion.GetRatio(), 0, played.size()), -90.0)
            << c.from << " Hz to " << c.to << " Hz, loop of " << c.loopLength;
        EXPECT_NEAR(conversion.GetSamplingRate(), c.from * static_cast<double>(newLength) / c.loopLength,
                    1e-6);
    }
}

TEST(RateConversion, CountsPointsLoopsAndTheRateTheyGive)
{
    const struct
    {
        std::uint64_t pointCount;
        std::uint64_t loopLength;
        double rate;
        std::optional<double> requested;
        std::uint64_t expectedCount;
        std::uint64_t expectedLoopPoint;
        double expectedRate;
    } cases[] = {
        {48000, 0, 48000, 32000, 32000, 32000, 32000},
        {1, 0, 96000, 8000, 1, 1, 8000},
        {48000, 0, 48000, std::nullopt, 48000, 48000, 48000},
        {48000, 0, 48000, 48000, 48000, 48000, 48000},
        // A loop of 918.75 points is made 919, and the rate follows: 48000 * 919 / 1000.
        {10000, 1000, 48000, 44100, 8271 + 919, 8271, 44112},
        {10000, 10000, 44100, 22050, 5000, 0, 22050},
    };
    for (const auto& c : cases)
    {
        const RateConversion conversion(c.pointCount, c.loopLength, c.rate, c.requested);
        EXPECT_EQ(conversion.GetPointCount(), c.expectedCount) << c.pointCount << " " << c.loopLength;
        EXPECT_EQ(conversion.GetLoopPoint(), c.expectedLoopPoint) << c.pointCount << " " << c.loopLength;
        EXPECT_DOUBLE_EQ(conversion.GetSamplingRate(), c.expectedRate) << c.pointCount << " " << c.loopLength;
    }
}

} // namespace
} // namespace Velmora::Core::DataModels
