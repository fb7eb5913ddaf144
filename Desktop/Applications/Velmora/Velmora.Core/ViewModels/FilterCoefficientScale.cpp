#include "ViewModels/FilterCoefficientScale.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::ViewModels
{
namespace
{
constexpr std::wstring_view ThisFile = L"FilterCoefficientScale.cpp";
constexpr double StoredScale = 16384.0;
constexpr double StoredMinimum = -32768.0;
constexpr double StoredMaximum = 32767.0;
} // namespace

double ToFilterCoefficient(int storedCoefficient)
{
    return storedCoefficient / StoredScale;
}

std::int16_t ToStoredFilterCoefficient(double value)
{
    _ThrowIfFailed(std::isnan(value) ? Orbilex::Core::E_INVALIDARG : Orbilex::Core::S_OK, ThisFile, __LINE__);
    return static_cast<std::int16_t>(
        std::round(std::clamp(value * StoredScale, StoredMinimum, StoredMaximum)));
}

} // namespace Velmora::Core::ViewModels
