#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"
#include "DataModels/SignalToNoise.h"
#include "Tools/EmphasisStability.h"
#include "ViewModels/FilterCoefficientScale.h"

// The reference that the choice of emphasis coefficients is measured against, for the tests and the
// benchmark that link the library: the whole sound stored with each pair of a 33 × 33 grid.
namespace Velmora::TestSupport
{

// The signal-to-noise ratio in dB of the whole sound encoded and decoded with the pair.
inline double MeasureWhole(const Core::DataModels::SampleImage& codec, const std::vector<float>& values,
                           std::int16_t coefficient1, std::int16_t coefficient2)
{
    std::vector<std::uint8_t> bytes(values.size());
    codec.EncodeSampleData(coefficient1, coefficient2, values.begin(), values.end(), bytes.begin());
    Core::DataModels::SignalToNoise signalToNoise;
    codec.DecodeSampleData(coefficient1, coefficient2, bytes.begin(), bytes.end(),
                           signalToNoise.Measure(values));
    return signalToNoise.GetDecibels();
}

// The best ratio of the grid's pairs that decode with the margin: c1 from -2 to 2 in steps of 1/8, c2 from -1
// to 1 in steps of 1/16.
inline double MeasureBestOfGrid(const Core::DataModels::SampleImage& codec, const std::vector<float>& values)
{
    double best = -1e9;
    for (int i = 0; i <= 32; ++i)
    {
        for (int j = 0; j <= 32; ++j)
        {
            const auto c1 = Core::ViewModels::ToStoredFilterCoefficient(-2.0 + i / 8.0);
            const auto c2 = Core::ViewModels::ToStoredFilterCoefficient(-1.0 + j / 16.0);
            if (!Core::Tools::EmphasisStability::FindProblem(c1, c2))
            {
                best = std::max(best, MeasureWhole(codec, values, c1, c2));
            }
        }
    }
    return best;
}

} // namespace Velmora::TestSupport
