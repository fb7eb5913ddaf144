/*
 * Computes the decibel curve of a two-coefficient filter by transforming its impulse response. A
 * changed coefficient runs UpdateSpectra, which refills the magnitudes and reads them at the
 * display points; a changed sampling rate runs UpdateIndices, which moves those points and then
 * calls UpdateSpectra. The setters return whether anything changed, and the curve is up to date
 * when they return.
 */
#include "DataModels/EmphasisFilterDataModel.h"

#include <algorithm>
#include <cmath>

#include "DataModels/ImageFormat.h"

namespace Velmora::Core::DataModels
{
namespace
{

// One unit of a coefficient's 14 fraction bits, negated: the filter subtracts a1·x[n−1] and a2·x[n−2].
constexpr double NegatedCoefficientUnit = -ImageFormat::FilterCoefficientUnit;
// The first display point is 10 Hz: 2560 / rate bins of rate / 256 Hz each.
constexpr double FirstPointTimesRate = 2560.0;
// Half of the 256-point frame, hence half the sampling rate and the last of the 129 magnitudes.
constexpr double LastPointBin = 128.0;
// Keeps the logarithm of a zero magnitude finite (−200 dB).
constexpr double MagnitudeFloor = 1e-10;

bool IsUsableSamplingRate(double samplingRate)
{
    // The last test catches positive rates so small that the division overflows: 2560 / 1e-306 is
    // infinite.
    return std::isfinite(samplingRate) && samplingRate > 0.0 &&
           std::isfinite(FirstPointTimesRate / samplingRate);
}

} // namespace

EmphasisFilterDataModel::EmphasisFilterDataModel()
    : impulseResponse(FrameSize), spectrum(FrameSize),
      transform(FrameSize, Orbilex::Mathematics::FourierTransform<double>::Direction::Forward),
      magnitudes(BinCount), magnitudeInterpolator(magnitudes), indices(PointCount), spectra(PointCount)
{
    UpdateIndices();
}

bool EmphasisFilterDataModel::SetCoefficient1(std::int16_t value)
{
    return SetCoefficient(coefficient1, value);
}

bool EmphasisFilterDataModel::SetCoefficient2(std::int16_t value)
{
    return SetCoefficient(coefficient2, value);
}

bool EmphasisFilterDataModel::SetSamplingRate(double value)
{
    if (value == samplingRate || !IsUsableSamplingRate(value))
    {
        return false;
    }
    samplingRate = value;
    UpdateIndices();
    return true;
}

bool EmphasisFilterDataModel::SetCoefficient(std::int16_t& coefficient, std::int16_t value)
{
    if (value == coefficient)
    {
        return false;
    }
    coefficient = value;
    UpdateSpectra();
    return true;
}

void EmphasisFilterDataModel::UpdateIndices()
{
    // At 48000 Hz a bin is 187.5 Hz wide, so the first point lies at bin 2560 / 48000 = 0.053,
    // which is 10 Hz.
    const Orbilex::Mathematics::ExponentialIndex index(PointCount, FirstPointTimesRate / samplingRate,
                                                       LastPointBin);
    for (std::size_t i = 0; i < PointCount; ++i)
    {
        indices[i] = index(i);
    }
    UpdateSpectra();
}

void EmphasisFilterDataModel::UpdateSpectra()
{
    // The response of the filter to a single 1 is 1, −a1, −a2 and then silence; a coefficient of
    // 8192 gives −0.5. The other 253 entries are not written here and are zero from construction.
    impulseResponse[0] = 1.0;
    impulseResponse[1] = coefficient1 * NegatedCoefficientUnit;
    impulseResponse[2] = coefficient2 * NegatedCoefficientUnit;
    transform.Process(impulseResponse, spectrum);

    // The transform scales by 1/√256; the magnitudes are those of the unscaled response.
    const double unscale = std::sqrt(static_cast<double>(FrameSize));
    for (std::size_t k = 0; k < BinCount; ++k)
    {
        magnitudes[k] = std::max(std::abs(spectrum[k]) * unscale, MagnitudeFloor);
    }
    for (std::size_t i = 0; i < PointCount; ++i)
    {
        // Interpolates the linear magnitudes and only then takes the logarithm. With both
        // coefficients zero each magnitude is 1 and the curve lies at 0 dB.
        spectra[i] = 20.0 * std::log10(magnitudeInterpolator(indices[i]));
    }
}

} // namespace Velmora::Core::DataModels
