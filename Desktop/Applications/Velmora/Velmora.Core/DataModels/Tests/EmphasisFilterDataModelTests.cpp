/*
 * Compares the decibel curve of EmphasisFilterDataModel with one worked out separately from the
 * filter formula, and pins down what its setters return. ExpectedSpectra takes the magnitude at
 * bins of a 256-step circle and reads 256 logarithmically spaced points from it, which
 * ExpectSpectra compares with the model one by one. Fixed end values in the cases would reveal an
 * error that both computations share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "DataModels/EmphasisFilterDataModel.h"

namespace Velmora::Core::DataModels
{
namespace
{

// The response computed straight from the filter's formula, |1 − a1·e^(−jω) − a2·e^(−2jω)| at the bins,
// interpolated linearly between bins as the display does, without a Fourier transform.
std::vector<double> ExpectedSpectra(int coefficient1, int coefficient2, double samplingRate)
{
    // Coefficients are fixed-point numbers with 14 fraction bits: 16384 is 1.0 and -8192 is -0.5.
    const double a1 = coefficient1 / 16384.0;
    const double a2 = coefficient2 / 16384.0;
    const auto magnitude = [&](int bin)
    {
        const double omega = 2.0 * std::numbers::pi * bin / 256.0;
        const std::complex<double> response =
            1.0 - a1 * std::polar(1.0, -omega) - a2 * std::polar(1.0, -2.0 * omega);
        // With a1 = 1 and a2 = 0 the response at bin 0 is exactly 0, whose logarithm is minus
        // infinity; the floor holds it at -200 dB.
        return std::max(std::abs(response), 1e-10);
    };
    std::vector<double> spectra;
    // A bin is samplingRate / 256 wide, so this is 10 Hz expressed in bins: 0.0533 at 48 kHz.
    const double first = 2560.0 / samplingRate;
    for (int i = 0; i < 256; ++i)
    {
        // Equal ratios lead from the first point to bin 128; the cap absorbs a rounding of pow
        // just above 128.
        const double index = std::min(first * std::pow(128.0 / first, i / 255.0), 128.0);
        // The last point has index 128, which becomes bin 127 with fraction 1, so bin + 1 never
        // passes 128.
        const int bin = std::min(static_cast<int>(index), 127);
        const double fraction = index - bin;
        spectra.push_back(20.0 *
                          std::log10(magnitude(bin) * (1.0 - fraction) + magnitude(bin + 1) * fraction));
    }
    return spectra;
}

void ExpectSpectra(const EmphasisFilterDataModel& model, const std::vector<double>& expected)
{
    const std::vector<double>& spectra = model.GetSpectra();
    ASSERT_EQ(spectra.size(), expected.size());
    for (std::size_t i = 0; i < spectra.size(); ++i)
    {
        EXPECT_NEAR(spectra[i], expected[i], 1e-9) << "point " << i;
    }
}

TEST(EmphasisFilterDataModel, NewModelIsFlatAtFortyEightKilohertz)
{
    const EmphasisFilterDataModel model;
    EXPECT_EQ(model.GetCoefficient1(), 0);
    EXPECT_EQ(model.GetCoefficient2(), 0);
    EXPECT_EQ(model.GetSamplingRate(), 48000.0);
    ExpectSpectra(model, std::vector<double>(256, 0.0));
}

struct ResponseCase
{
    std::int16_t coefficient1;
    std::int16_t coefficient2;
    double samplingRate;
    double firstDecibels;
    double lastDecibels;
};

class EmphasisFilterResponse : public testing::TestWithParam<ResponseCase>
{
};

TEST_P(EmphasisFilterResponse, MatchesTheFilterFormulaAtEveryPoint)
{
    const ResponseCase& c = GetParam();
    EmphasisFilterDataModel model;
    // A new model holds 0, 0 and 48000, so a setter reports a change just when the case differs
    // from these.
    EXPECT_TRUE(model.SetCoefficient1(c.coefficient1));
    EXPECT_EQ(model.SetCoefficient2(c.coefficient2), c.coefficient2 != 0);
    EXPECT_EQ(model.SetSamplingRate(c.samplingRate), c.samplingRate != 48000.0);

    ExpectSpectra(model, ExpectedSpectra(c.coefficient1, c.coefficient2, c.samplingRate));
    EXPECT_NEAR(model.GetSpectra().front(), c.firstDecibels, 0.01);
    EXPECT_NEAR(model.GetSpectra().back(), c.lastDecibels, 0.001);
}

// In the first case bin 0 adds next to nothing, so the first point is 0.0533 of the magnitude at
// bin 1, 0.02454, which gives 0.00131 or -57.66 dB; the last is 1 + 1 = 2, or 6.0206 dB.
INSTANTIATE_TEST_SUITE_P(
    Coefficients, EmphasisFilterResponse,
    testing::Values(ResponseCase{16384, 0, 48000.0, -57.66, 6.0206},
                    ResponseCase{-8192, 0, 48000.0, 3.52, -6.0206},
                    ResponseCase{16384, 0, 96000.0, -63.68, 6.0206},
                    // a1 = 1.5, a2 = −0.5625: a double zero at 0.75, so 0 Hz gives (1 − 0.75)² = 0.0625.
                    ResponseCase{24576, -9216, 44100.0, -24.08, 9.7215}));

TEST(EmphasisFilterDataModel, SettersReportOnlyChanges)
{
    EmphasisFilterDataModel model;
    EXPECT_FALSE(model.SetCoefficient1(0));
    EXPECT_FALSE(model.SetCoefficient2(0));
    EXPECT_FALSE(model.SetSamplingRate(48000.0));
    EXPECT_TRUE(model.SetCoefficient1(-32768));
    EXPECT_FALSE(model.SetCoefficient1(-32768));
    EXPECT_TRUE(model.SetCoefficient2(32767));
    EXPECT_FALSE(model.SetCoefficient2(32767));
    EXPECT_EQ(model.GetCoefficient1(), -32768);
    EXPECT_EQ(model.GetCoefficient2(), 32767);
}

TEST(EmphasisFilterDataModel, RateChangesMoveOnlyTheDisplayPoints)
{
    EmphasisFilterDataModel model;
    model.SetCoefficient1(16384);
    const std::vector<double> at48000 = model.GetSpectra();

    ASSERT_TRUE(model.SetSamplingRate(32000.0));
    // The response at each bin is the same for both rates, but the first point moves from 0.0533
    // to 2560 / 32000 = 0.08 bins.
    EXPECT_NE(model.GetSpectra().front(), at48000.front());
    // Half the rate is bin 128 at every rate, so the last point keeps its value.
    EXPECT_DOUBLE_EQ(model.GetSpectra().back(), at48000.back());

    ASSERT_TRUE(model.SetSamplingRate(48000.0));
    EXPECT_EQ(model.GetSpectra(), at48000);
}

TEST(EmphasisFilterDataModel, UnusableRatesKeepThePreviousRate)
{
    EmphasisFilterDataModel model;
    model.SetCoefficient1(16384);
    // A rate other than the default, so that a fall back to 48000 would be noticed as well.
    ASSERT_TRUE(model.SetSamplingRate(44100.0));
    const std::vector<double> before = model.GetSpectra();

    // The smallest denormal is positive and finite, yet 2560 divided by it overflows to infinity,
    // so a check of sign and finiteness alone would not refuse it.
    const double rates[] = {0.0,
                            -0.0,
                            -48000.0,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min()};
    for (const double rate : rates)
    {
        EXPECT_FALSE(model.SetSamplingRate(rate)) << rate;
        EXPECT_EQ(model.GetSamplingRate(), 44100.0) << rate;
        EXPECT_EQ(model.GetSpectra(), before) << rate;
    }
}

} // namespace
} // namespace Velmora::Core::DataModels
