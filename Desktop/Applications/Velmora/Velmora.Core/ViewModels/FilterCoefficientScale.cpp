/*
 * Converts filter coefficients between their stored integers and the real numbers shown, using one
 * shared scale factor for both directions.
 */
#include "ViewModels/FilterCoefficientScale.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::ViewModels
{
namespace
{
using DataModels::ImageFormat::FilterCoefficientScale;
using DataModels::ImageFormat::HighestStoredCoefficient;
using DataModels::ImageFormat::LowestStoredCoefficient;
} // namespace

double ToFilterCoefficient(int storedCoefficient)
{
    return storedCoefficient / FilterCoefficientScale;
}

std::int16_t ToStoredFilterCoefficient(double value)
{
    _ThrowIfFailed(std::isnan(value) ? Orbilex::Core::E_INVALIDARG : Orbilex::Core::S_OK);
    // The limit comes before the cast, since a double outside the range of int16_t has no defined
    // conversion: 2.0 scales to 32768 and is stored as 32767.
    return static_cast<std::int16_t>(std::round(
        std::clamp(value * FilterCoefficientScale, LowestStoredCoefficient, HighestStoredCoefficient)));
}

} // namespace Velmora::Core::ViewModels
