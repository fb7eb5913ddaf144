/*
 * Converts sample values to and from mu-law and sampling rates to and from pitch, each pair being
 * inverse formulas, and reads stored points through a lookup table.
 */
#include "DataModels/SampleImage.h"

#include <cmath>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

using ImageFormat::PitchUnitsPerOctave;
using ImageFormat::ReferenceSamplingRate;

} // namespace

double SampleImage::EncodeMuLaw(double mu, double value)
{
    // The negative side mirrors the positive one, so for a positive mu the logarithm's argument
    // stays at least 1; -1, 0 and 1 map to themselves.
    return value >= 0.0 ? std::log(1.0 + mu * value) / std::log(1.0 + mu)
                        : -std::log(1.0 - mu * value) / std::log(1.0 + mu);
}

double SampleImage::DecodeMuLaw(double mu, double value)
{
    return value >= 0.0 ? (std::pow(1.0 + mu, value) - 1.0) / mu : -((std::pow(1.0 + mu, -value) - 1.0) / mu);
}

double SampleImage::ConvertSamplingRateToPitch(double samplingRate)
{
    // The reference rate gives 0 and twice that rate gives PitchUnitsPerOctave; a rate of 0 has no
    // finite pitch.
    return PitchUnitsPerOctave * std::log(samplingRate / ReferenceSamplingRate) / std::log(2.0);
}

double SampleImage::ConvertPitchToSamplingRate(double pitch)
{
    return std::pow(2.0, pitch / PitchUnitsPerOctave) * ReferenceSamplingRate;
}

float SampleImage::GetLinearSampleData(std::uint32_t address) const
{
    _ThrowIfOutOfRange<std::uint32_t>(address, 0, SampleDataSize - 1);
    return linearTable[GetSampleData()[address]];
}

} // namespace Velmora::Core::DataModels
