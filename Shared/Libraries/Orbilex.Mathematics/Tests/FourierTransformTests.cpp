/*
 * Checks FourierTransform against a slow sum taken straight from the definition. MakeSignal
 * supplies the input, TransformDirectly the expected bins and ExpectNear the comparison, for
 * forward and inverse runs alike. Further tests cover what a transform object keeps between calls:
 * its tables follow the frame length, a repeated length allocates nothing, and a refused frame
 * changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "AllocationCount.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Mathematics/FourierTransform.h"

namespace Orbilex::Mathematics
{
namespace
{

using Complex = std::complex<double>;
using Frame = std::vector<Complex>;
using Transform = FourierTransform<double>;

constexpr double Pi = 3.141592653589793;

// The discrete Fourier transform straight from its definition, scaled like the fast one.
Frame TransformDirectly(const Frame& input, int sign)
{
    const std::size_t size = input.size();
    Frame output(size);
    for (std::size_t k = 0; k < size; ++k)
    {
        for (std::size_t n = 0; n < size; ++n)
        {
            // The factor repeats every size steps, so n * k is reduced first to keep the angle
            // within one turn and its rounding error small: for size 256 and n = k = 255, 65025
            // becomes 1.
            const double angle =
                sign * 2.0 * Pi * static_cast<double>(n * k % size) / static_cast<double>(size);
            output[k] += input[n] * std::polar(1.0, angle);
        }
        // Both directions divide by the root of the size, so a forward and an inverse run together
        // give back the signal with no further scaling.
        output[k] /= std::sqrt(static_cast<double>(size));
    }
    return output;
}

// Two tones and an offset, complex so that the real and imaginary paths both count.
Frame MakeSignal(std::size_t size)
{
    Frame signal(size);
    for (std::size_t n = 0; n < size; ++n)
    {
        const double t = static_cast<double>(n) / static_cast<double>(size);
        // Whole numbers of cycles per frame put each tone in exact bins once the frame is long
        // enough; the 0.3 phase keeps the imaginary part from being zero at n = 0.
        signal[n] = Complex(0.25 + std::cos(2.0 * Pi * 3.0 * t), 0.5 * std::sin(2.0 * Pi * 5.0 * t + 0.3));
    }
    return signal;
}

void ExpectNear(const Frame& actual, const Frame& expected, double tolerance)
{
    // A fatal failure leaves this helper before the loop could index past the shorter frame.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < actual.size(); ++index)
    {
        EXPECT_NEAR(actual[index].real(), expected[index].real(), tolerance) << "bin " << index;
        EXPECT_NEAR(actual[index].imag(), expected[index].imag(), tolerance) << "bin " << index;
    }
}

TEST(FourierTransform, UnitImpulseGivesAFlatSpectrum)
{
    Transform transform(256, Transform::Direction::Forward);
    Frame impulse(256);
    impulse[0] = 1.0;
    Frame spectrum;
    transform.Process(impulse, spectrum);
    ASSERT_EQ(spectrum.size(), 256u);
    for (const Complex& bin : spectrum)
    {
        // Only the first term of each sum is not zero, so every bin is 1 / sqrt(256) = 1/16.
        EXPECT_DOUBLE_EQ(bin.real(), 1.0 / 16.0);
        EXPECT_EQ(bin.imag(), 0.0);
    }
}

class FourierTransformSizes : public testing::TestWithParam<std::size_t>
{
};

TEST_P(FourierTransformSizes, MatchesTheDefinitionInBothDirections)
{
    const Frame signal = MakeSignal(GetParam());
    Frame spectrum;
    Transform(GetParam(), Transform::Direction::Forward).Process(signal, spectrum);
    ExpectNear(spectrum, TransformDirectly(signal, -1), 1e-12);

    Frame restored;
    Transform inverse(GetParam(), Transform::Direction::Inverse);
    inverse.Process(spectrum, restored);
    ExpectNear(restored, TransformDirectly(spectrum, 1), 1e-12);
    ExpectNear(restored, signal, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, FourierTransformSizes, testing::Values(1u, 2u, 8u, 256u));

TEST(FourierTransform, OnePointCopiesItsInput)
{
    Frame output;
    Transform(1, Transform::Direction::Forward).Process({Complex(0.75, -2.5)}, output);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], Complex(0.75, -2.5));
}

TEST(FourierTransform, NewLengthRebuildsTablesAndSameLengthAllocatesNothing)
{
    // Built for 8 points and then given 256, so the tables must be rebuilt within Process.
    Transform transform(8, Transform::Direction::Forward);
    const Frame longSignal = MakeSignal(256);
    Frame output;
    transform.Process(longSignal, output);
    ExpectNear(output, TransformDirectly(longSignal, -1), 1e-12);

    const Frame other = MakeSignal(256);
    // The count is read after the second signal is made, because MakeSignal allocates too. The
    // output already holds 256 values from the run before.
    const long before = GetAllocationCount();
    transform.Process(other, output);
    EXPECT_EQ(GetAllocationCount(), before);

    const Frame shortSignal = MakeSignal(8);
    transform.Process(shortSignal, output);
    ExpectNear(output, TransformDirectly(shortSignal, -1), 1e-12);
}

TEST(FourierTransform, FrameSizesOtherThanPowersOfTwoAreRefused)
{
    for (const std::uint64_t size : {0u, 3u, 6u, 255u})
    {
        EXPECT_THROW(Transform(size, Transform::Direction::Forward), Core::ComException) << size;
    }
    // A refused frame leaves the transform as it was.
    Transform transform(8, Transform::Direction::Forward);
    // The filler value shows whether Process wrote to the output before it refused the frame.
    Frame output(8, Complex(7.0, 7.0));
    EXPECT_THROW(transform.Process(Frame(6), output), Core::ComException);
    EXPECT_EQ(output, Frame(8, Complex(7.0, 7.0)));
    const Frame signal = MakeSignal(8);
    transform.Process(signal, output);
    ExpectNear(output, TransformDirectly(signal, -1), 1e-12);
}

} // namespace
} // namespace Orbilex::Mathematics
