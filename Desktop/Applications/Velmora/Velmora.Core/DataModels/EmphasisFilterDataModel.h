#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "Orbilex/Mathematics/ExponentialIndex.h"
#include "Orbilex/Mathematics/FourierTransform.h"
#include "Orbilex/Mathematics/Interpolator.h"

namespace Velmora::Core::DataModels
{

// The magnitude response in decibels of a sample's pre-emphasis filter at 256 points spaced
// logarithmically from 10 Hz to half the sampling rate, for the emphasis-filter window.
class EmphasisFilterDataModel
{
public:
    static constexpr std::size_t PointCount = 256;

    EmphasisFilterDataModel();
    EmphasisFilterDataModel(const EmphasisFilterDataModel&) = delete;
    EmphasisFilterDataModel& operator=(const EmphasisFilterDataModel&) = delete;

    std::int16_t GetCoefficient1() const { return coefficient1; }
    bool SetCoefficient1(std::int16_t value);
    std::int16_t GetCoefficient2() const { return coefficient2; }
    bool SetCoefficient2(std::int16_t value);

    double GetSamplingRate() const { return samplingRate; }
    // A rate at which the display points are undefined (zero, negative, not finite, or so small that
    // 10 Hz lies beyond every bin) keeps the previous rate and reports no change.
    bool SetSamplingRate(double value);

    const std::vector<double>& GetSpectra() const { return spectra; }

    void UpdateIndices();
    void UpdateSpectra();

private:
    static constexpr std::size_t FrameSize = 256;
    static constexpr std::size_t BinCount = FrameSize / 2 + 1;

    bool SetCoefficient(std::int16_t& coefficient, std::int16_t value);

    std::int16_t coefficient1 = 0;
    std::int16_t coefficient2 = 0;
    double samplingRate = 48000.0;
    std::vector<std::complex<double>> impulseResponse;
    std::vector<std::complex<double>> spectrum;
    Orbilex::Mathematics::FourierTransform<double> transform;
    std::vector<double> magnitudes;
    Orbilex::Mathematics::Interpolator<double> magnitudeInterpolator;
    std::vector<double> indices;
    std::vector<double> spectra;
};

} // namespace Velmora::Core::DataModels
